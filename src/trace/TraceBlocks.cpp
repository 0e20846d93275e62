/*
 * Packs the trace setup into byte blocks for the analyzer link: parameters, event patterns, trace
 * levels and a search condition. Each block can be made at once or through a builder that the link
 * calls with a command. The event, level and search builders take their data when they are
 * created, so later edits of the setup do not reach them, while the parameter builder reads its
 * codes from the command.
 */
#include "trace/TraceBlocks.h"

#include "signals/SignalList.h"
#include "trace/TraceSetup.h"

#include <algorithm>

namespace trace {

std::uint8_t TraceBlocks::ClockValue(int clockCode) {
    switch (clockCode) {
    case kClockClk:
        return 2;
    case kClockSync:
        return 0;
    case kClockTransfer:
        return 1;
    default:
        // The fixed sampling periods 7.5 ns .. 30.72 us.
        if (clockCode >= kClock7_5ns && clockCode < kClockCodeCount)
            return static_cast<std::uint8_t>(clockCode - 1);
        // Codes outside the known range give 0, the same value as kClockSync.
        return 0;
    }
}

std::uint8_t TraceBlocks::TriggerPositionValue(int triggerPositionCode) {
    switch (triggerPositionCode) {
    case 1:
        return 3; // 0%
    case 2:
        return 4; // 25%
    case 3:
        return 0; // 50%
    case 4:
        return 1; // 75%
    case 5:
        return 2; // 100%
    default:
        // An unknown code is sent as 50%, the position whose value is 0.
        return 0;
    }
}

std::uint8_t TraceBlocks::PowerZoomClockValue(int powerZoomClockCode) {
    // Codes count from 1 and values from 0, so code 1 gives 0; code 0 and codes past the end give
    // 0 as well.
    if (powerZoomClockCode >= 1 && powerZoomClockCode < kPowerZoomClockCodeCount)
        return static_cast<std::uint8_t>(powerZoomClockCode - 1);
    return 0;
}

std::vector<std::uint8_t> TraceBlocks::ParameterBlock(int clockCode, int triggerPositionCode,
                                                      int powerZoomClockCode) {
    // The byte order matches param[0] to param[2] as ParameterBuilder passes them.
    return {ClockValue(clockCode), TriggerPositionValue(triggerPositionCode),
            PowerZoomClockValue(powerZoomClockCode)};
}

std::vector<EventPattern> TraceBlocks::Patterns(const signals::SignalList& events, int eventCount) {
    std::vector<EventPattern> patterns;
    // PackEvents copies without a bounds check, so this clamp is what limits the number of
    // patterns. A negative count gives none.
    const int count = std::clamp(eventCount, 0, TraceSetup::kMaxEvents);
    for (int e = 0; e < count; ++e)
        patterns.push_back(EventPattern::FromList(events, e));
    return patterns;
}

std::vector<std::uint8_t> TraceBlocks::PackEvents(const std::vector<EventPattern>& patterns) {
    // The block has its full size whatever the number of patterns; the entries of unused events
    // stay zero.
    std::vector<std::uint8_t> block(kEventBlockBytes, 0);
    for (std::size_t e = 0; e < patterns.size(); ++e)
        std::copy(patterns[e].bytes.begin(), patterns[e].bytes.end(),
                  block.begin() + static_cast<std::ptrdiff_t>(e * EventPattern::kBytes));
    return block;
}

std::vector<std::uint8_t> TraceBlocks::EventBlock(const signals::SignalList& events, int eventCount) {
    return PackEvents(Patterns(events, eventCount));
}

TraceBlocks::Levels TraceBlocks::LevelsOf(const TraceSetup& setup) {
    // Stops the build if the array and the setup ever disagree on the number of levels.
    static_assert(std::tuple_size_v<Levels> == TraceSetup::kTraceLevels);
    Levels levels;
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = setup.Level(static_cast<int>(i));
    return levels;
}

std::vector<std::uint8_t> TraceBlocks::PackLevels(const Levels& levels) {
    std::vector<std::uint8_t> block(kLevelBlockBytes, 0);
    auto actionByte = [](std::int32_t gotoLevel, std::int32_t trigger) {
        // Bits 0 to 2 hold the level to go to and bit 3 the trigger flag: level 5 with a trigger
        // gives 0x0D. Higher bits of the level are dropped, so 8 would become 0.
        return static_cast<std::uint8_t>((gotoLevel & 0x07) | (trigger != 0 ? 0x08 : 0));
    };
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const TraceLevel& level = levels[i];
        // An entry holds the if condition from byte 0, the store condition from byte 8, the count
        // in bytes 16 and 17, then the two action bytes.
        std::uint8_t* entry = block.data() + i * kLevelEntryBytes;
        std::copy(level.ifCondition.bytes.begin(), level.ifCondition.bytes.end(), entry);
        std::copy(level.storeCondition.bytes.begin(), level.storeCondition.bytes.end(), entry + 8);
        // Low byte first: a count of 300 (0x012C) is stored as 2C 01, and bits above the 16th are
        // lost.
        entry[16] = static_cast<std::uint8_t>(level.occurs & 0xFF);
        entry[17] = static_cast<std::uint8_t>((level.occurs >> 8) & 0xFF);
        entry[18] = actionByte(level.thenGoto, level.thenTrigger);
        entry[19] = actionByte(level.elseGoto, level.elseTrigger);
    }
    return block;
}

std::vector<std::uint8_t> TraceBlocks::LevelBlock(const TraceSetup& setup) {
    return PackLevels(LevelsOf(setup));
}

std::vector<std::uint8_t> TraceBlocks::SearchConditionBlock(const signals::SignalList& pattern) {
    // The search pattern is read as event 0 of its list.
    const EventPattern packed = EventPattern::FromList(pattern, 0);
    return {packed.bytes.begin(), packed.bytes.end()};
}

analyzer::BlockBuilder TraceBlocks::ParameterBuilder() {
    return [](const analyzer::LinkCommand& c) {
        return ParameterBlock(static_cast<int>(c.param[0]), static_cast<int>(c.param[1]),
                              static_cast<int>(c.param[2]));
    };
}

analyzer::BlockBuilder TraceBlocks::EventBuilder(const signals::SignalList& events, int eventCount) {
    // Captures the patterns by value, so the signal list may change or go away before the builder
    // runs.
    return [patterns = Patterns(events, eventCount)](const analyzer::LinkCommand&) {
        return PackEvents(patterns);
    };
}

analyzer::BlockBuilder TraceBlocks::LevelBuilder(const TraceSetup& setup) {
    // Holds its own copy of the levels, not a reference to the setup.
    return [levels = LevelsOf(setup)](const analyzer::LinkCommand&) { return PackLevels(levels); };
}

analyzer::BlockBuilder TraceBlocks::SearchConditionBuilder(const signals::SignalList& pattern) {
    // Packs the pattern now; the later call only copies the bytes out.
    return [packed = EventPattern::FromList(pattern, 0)](const analyzer::LinkCommand&) {
        return std::vector<std::uint8_t>(packed.bytes.begin(), packed.bytes.end());
    };
}

} // namespace trace
