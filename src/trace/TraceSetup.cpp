/*
 * Holds the rules that keep a trace setup consistent: its defaults, what each board allows, how
 * two setups compare and when a change is refused. Values and events are reset separately, so a
 * file reader can restore the values and fill the event list itself. Board limits come from the
 * capabilities passed in; the setup stores the event count but not the board.
 */
#include "trace/TraceSetup.h"

#include "link/BoardCapabilities.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalRecords.h"

namespace trace {

TraceSetup::TraceSetup() {
    ResetValues();
}

void TraceSetup::ResetValues() {
    name.clear();
    description.clear();
    clock = kDefaultClock;
    powerZoomClock = kDefaultPowerZoomClock;
    triggerPosition = kDefaultTriggerPosition;
    // Covers all 16 slots, including those past L8 that the trace does not use.
    levels.fill(TraceLevel{});
    // L1 stores every sample and triggers at once.
    TraceLevel& first = levels[0];
    // With the default occurs of 1, a condition that holds for every sample makes the first sample
    // fire the trigger.
    first.ifCondition = EventExpression::All();
    first.storeCondition = EventExpression::All();
    first.thenTrigger = 1;
    first.stimulusNumber = 1;
}

void TraceSetup::Reset(const signals::SignalCatalogs& catalogs, const analyzer::BoardCapabilities& board) {
    ResetValues();
    // Set before the list is built, because the same count is passed on to size the patterns: 4 on
    // a Kestrel board, otherwise 8.
    eventCount = EventCountFor(board);
    events.Clear();
    // Pattern lists come with a zero Mask on every signal: each event matches every sample.
    signals::BuildDefault(events, catalogs, board, static_cast<std::uint32_t>(eventCount),
                          signals::ListKind::TracePattern);
}

TraceLevel& TraceSetup::Level(int slot) {
    if (slot < 0 || slot >= kLevelSlots) {
        // Wiped on each bad index, so values written through an earlier bad index do not show up.
        // Those callers share one object, so a reference kept from before is reset too.
        spare = TraceLevel{};
        return spare;
    }
    return levels[slot];
}

const TraceLevel& TraceSetup::Level(int slot) const {
    // A const call cannot wipe the spare, so it answers with a constant that nobody can have
    // changed.
    static const TraceLevel kDefaultLevel{};
    return (slot < 0 || slot >= kLevelSlots) ? kDefaultLevel : levels[slot];
}

int TraceSetup::EventCountFor(const analyzer::BoardCapabilities& board) {
    return board.IsKestrel() ? kKestrelEvents : kMaxEvents;
}

bool TraceSetup::Supports133MHzClock(const analyzer::BoardCapabilities& board) {
    return !board.IsMerlinClass();
}

bool TraceSetup::CanChoosePowerZoomClock(const analyzer::BoardCapabilities& board) {
    return !board.IsMerlinClass() && !board.IsKestrel();
}

bool TraceSetup::ApplyClockRule(const analyzer::BoardCapabilities& board, const std::string& modelName,
                                platform::MessageSink& messages) {
    // Acts on one case only: code 4 on a Merlin-class board becomes code 5. Other clocks pass
    // through without a message.
    if (clock != kClock7_5ns || Supports133MHzClock(board))
        return false;
    messages.Show(platform::Format("%s model does not support 133 MHz sample clock.", modelName.c_str()));
    clock = kClock15ns;
    return true;
}

// Compares all 16 level slots but leaves out the spare, which belongs to no slot. The kind is
// compared separately from the record lines.
bool operator==(const TraceSetup& a, const TraceSetup& b) {
    return a.name == b.name && a.description == b.description && a.clock == b.clock &&
           a.powerZoomClock == b.powerZoomClock && a.triggerPosition == b.triggerPosition &&
           a.eventCount == b.eventCount && a.levels == b.levels && a.events.Kind() == b.events.Kind() &&
           signals::ListRecords(a.events, true) == signals::ListRecords(b.events, true);
}

namespace {

// The record lines of the events without the fields that only size the grid.
std::vector<std::vector<std::string>> EventContent(const signals::SignalList& events) {
    // Positions count the keyword as field 0, so a "Signal" record needs at least 11 fields before
    // both can be blanked. They must follow the field order that ListRecords produces.
    constexpr std::size_t kHeightField = 9;
    constexpr std::size_t kWidthField = 10;
    std::vector<std::vector<std::string>> records = signals::ListRecords(events, true);
    // Blanking the fields rather than erasing them keeps the others in place. Two records that
    // differ only in a width of 40 against 60 then compare equal.
    for (auto& record : records)
        if (record.size() > kWidthField && record[0] == "Signal")
            record[kHeightField].clear(), record[kWidthField].clear();
    return records;
}

} // namespace

bool SameSetup(const TraceSetup& a, const TraceSetup& b) {
    return a.name == b.name && a.description == b.description && a.clock == b.clock &&
           a.powerZoomClock == b.powerZoomClock && a.triggerPosition == b.triggerPosition &&
           a.eventCount == b.eventCount && a.levels == b.levels && a.events.Kind() == b.events.Kind() &&
           EventContent(a.events) == EventContent(b.events);
}

// The saved-trace reason is tested first, so it wins when both apply.
std::string SetupChangeRefusal(bool realTimeDocument, bool captureInProgress) {
    if (!realTimeDocument)
        return "Setup of saved trace cannot be modified.";
    if (captureInProgress)
        return "Setup cannot be modified while trace is in progress.";
    return {};
}

} // namespace trace
