#pragma once

#include "link/LinkCommand.h"
#include "trace/EventPattern.h"
#include "trace/TraceLevel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace signals {
class SignalList;
}

namespace trace {

class TraceSetup;

// The analyzer blocks that hold a trace setup, and the builders that the link commands carry to make
// them (a retry makes the block again):
//   WriteTraceParameters, 3 bytes: param[0] Clock code, param[1] TriggerPosition code,
//                         param[2] PowerZoomClock code;
//   WriteTraceEvents, 240 bytes: the event patterns of the setup's event list;
//   WriteTraceLevels, 160 bytes: the sequencer levels;
//   WriteSearchCondition, 30 bytes: event 0 of the search pattern list.
// Each builder holds its own copy of what it packs, so the setup may change while the command runs.
class TraceBlocks {
public:
    static constexpr int kParameterBytes = 3;
    static constexpr int kEventBlockBytes = 240;
    static constexpr int kLevelBlockBytes = 160;
    static constexpr int kLevelEntryBytes = 20;

    // The analyzer's values of the setup codes (0 for codes it does not know).
    static std::uint8_t ClockValue(int clockCode);
    static std::uint8_t TriggerPositionValue(int triggerPositionCode);
    static std::uint8_t PowerZoomClockValue(int powerZoomClockCode);

    static std::vector<std::uint8_t> ParameterBlock(int clockCode, int triggerPositionCode,
                                                    int powerZoomClockCode);
    // Events 0 .. eventCount-1 (at most 8) packed; the patterns beyond them stay zero.
    static std::vector<std::uint8_t> EventBlock(const signals::SignalList& events, int eventCount);
    // Levels L1..L8: If and Store conditions as stored, Occurs low byte first, goto level in bits 0..2 and
    // the trigger flag in bit 3 of the Then and Else bytes.
    static std::vector<std::uint8_t> LevelBlock(const TraceSetup& setup);
    // Event 0 of the search pattern list, 30 bytes.
    static std::vector<std::uint8_t> SearchConditionBlock(const signals::SignalList& pattern);

    static analyzer::BlockBuilder ParameterBuilder();
    // Events 0 .. eventCount-1 of the list.
    static analyzer::BlockBuilder EventBuilder(const signals::SignalList& events, int eventCount);
    static analyzer::BlockBuilder LevelBuilder(const TraceSetup& setup);
    static analyzer::BlockBuilder SearchConditionBuilder(const signals::SignalList& pattern);

private:
    using Levels = std::array<TraceLevel, 8>;
    static std::vector<std::uint8_t> PackEvents(const std::vector<EventPattern>& patterns);
    static Levels LevelsOf(const TraceSetup& setup);
    static std::vector<std::uint8_t> PackLevels(const Levels& levels);
    static std::vector<EventPattern> Patterns(const signals::SignalList& events, int eventCount);
};

} // namespace trace
