#pragma once

#include "signals/SignalList.h"
#include "trace/EventExpression.h"
#include "trace/TraceLevel.h"
#include "trace/TraceSetupCodes.h"

#include <array>
#include <cstdint>
#include <string>

namespace analyzer {
class BoardCapabilities;
}
namespace platform {
class MessageSink;
}
namespace signals {
class SignalCatalogs;
}

namespace trace {

// What the analyzer is told to capture: the sample clock, the power zoom clock, where the trigger lies
// in the trace buffer, up to eight event patterns and a sequencer of levels combining them. The trace
// uses level slots 0..7 (L1..L8); the stimulus sequencer shares the type and uses slots 0..14.
//
// The events are a TracePattern signal list: bit e of a signal's Data word is the value event E(e+1)
// wants of that signal's sample bit, bit e of its Mask word whether the bit matters.
class TraceSetup {
public:
    static constexpr int kLevelSlots = 16;
    static constexpr int kTraceLevels = 8;
    static constexpr int kMaxEvents = 8;
    static constexpr int kKestrelEvents = 4;

    TraceSetup();

    // A fresh setup for the board: defaults everywhere, L1 storing every sample and triggering on the
    // first one, and the bus kind's default event list with every event a don't-care.
    void Reset(const signals::SignalCatalogs& catalogs, const analyzer::BoardCapabilities& board);
    // The same, except that the event list and the number of events are left as they are.
    void ResetValues();
    // Copies every field; the events are copied deeply.
    void CopyFrom(const TraceSetup& source) { *this = source; }

    const std::string& Name() const { return name; }
    void SetName(const std::string& text) { name = text; }
    const std::string& Description() const { return description; }
    void SetDescription(const std::string& text) { description = text; }
    int Clock() const { return clock; }
    void SetClock(int code) { clock = code; }
    int PowerZoomClock() const { return powerZoomClock; }
    void SetPowerZoomClock(int code) { powerZoomClock = code; }
    int TriggerPosition() const { return triggerPosition; }
    void SetTriggerPosition(int code) { triggerPosition = code; }

    signals::SignalList& Events() { return events; }
    const signals::SignalList& Events() const { return events; }
    // 8 events, or 4 on the Kestrel board; fixed when the setup is reset.
    int EventCount() const { return eventCount; }
    void SetEventCount(int count) { eventCount = count; }

    // Slot index 0-based. An index outside the slots gives a spare level that belongs to no slot, so a
    // bad index never reaches outside the array.
    TraceLevel& Level(int slot);
    const TraceLevel& Level(int slot) const;

    // The number of events a board's sequencer has.
    static int EventCountFor(const analyzer::BoardCapabilities& board);
    // Whether the board offers the 133 MHz (7.5 ns) sample clock.
    static bool Supports133MHzClock(const analyzer::BoardCapabilities& board);
    // Whether the power zoom clock can be chosen on the board (the field keeps its value otherwise).
    static bool CanChoosePowerZoomClock(const analyzer::BoardCapabilities& board);
    // When the clock is the 133 MHz one and the board lacks it: shows "%s model does not support 133 MHz
    // sample clock." with the model name and sets the 15 ns clock. True when the clock was changed.
    bool ApplyClockRule(const analyzer::BoardCapabilities& board, const std::string& modelName,
                        platform::MessageSink& messages);

    // Every field equal, the events compared by their record lines (names, bits, masks and flags).
    friend bool operator==(const TraceSetup& a, const TraceSetup& b);
    // The same, except for the widths and heights of the event grid's columns: whether `b` captures what
    // `a` does. Sizing a column is no edit of the setup.
    friend bool SameSetup(const TraceSetup& a, const TraceSetup& b);

private:
    std::string name;
    std::string description;
    int clock = kDefaultClock;
    int powerZoomClock = kDefaultPowerZoomClock;
    int triggerPosition = kDefaultTriggerPosition;
    signals::SignalList events{signals::ListKind::TracePattern};
    int eventCount = kMaxEvents;
    std::array<TraceLevel, kLevelSlots> levels;
    TraceLevel spare; // answers out-of-range slot indexes
};

// Why the setup dialog may not take a changed setup: "Setup of saved trace cannot be modified." for a
// document read from a file, "Setup cannot be modified while trace is in progress." during a capture;
// empty when the change may be taken.
std::string SetupChangeRefusal(bool realTimeDocument, bool captureInProgress);

} // namespace trace
