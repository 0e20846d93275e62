#pragma once

#include "trace/EventPattern.h"

#include <cstdint>
#include <vector>

namespace analyzer {
class AnalyzerLink;
}
namespace signals {
class SignalList;
}

namespace trace {

class TraceSetup;

// The analyzer blocks that hold a trace setup, and the builders that turn the parameters of the link
// commands into them:
//   command 8, trace parameters, 3 bytes at 420: param[0] Clock code, param[1] TriggerPosition code,
//              param[2] PowerZoomClock code;
//   command 7, trace events, 240 bytes at 20: `data` the event list (const signals::SignalList*),
//              param[3] the number of events;
//   command 6, trace levels, 160 bytes at 260: `data` the setup (const TraceSetup*);
//   command 13, search condition, 30 bytes at 445: `data` the search pattern list (event 0).
// `data` must stay valid until the command completes (a retry builds the block again).
class TraceBlocks {
public:
    static constexpr std::uint32_t kLevelCommand = 6;
    static constexpr std::uint32_t kEventCommand = 7;
    static constexpr std::uint32_t kParameterCommand = 8;
    static constexpr std::uint32_t kSearchConditionCommand = 13;

    static constexpr int kParameterBytes = 3;
    static constexpr int kEventBlockBytes = 240;
    static constexpr int kLevelBlockBytes = 160;
    static constexpr int kLevelEntryBytes = 20;
    // Where the analyzer keeps the blocks.
    static constexpr int kEventAddress = 20;
    static constexpr int kLevelAddress = 260;
    static constexpr int kParameterAddress = 420;
    static constexpr int kSearchConditionAddress = 445;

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

    // Registers the builders of commands 6, 7, 8 and 13 with the link.
    static void RegisterBuilders(analyzer::AnalyzerLink& link);
};

} // namespace trace
