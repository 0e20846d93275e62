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
}

namespace stimulus {

// The analyzer blocks that hold a stimulus program, and the builders their link commands carry:
//   WriteStimulusEvents, 240 bytes: the events E1..E8 as event patterns, those beyond the count zero;
//   WriteStimulusPatterns, 480 bytes: sixteen pattern slots, Sn in slot n-1, the value bytes the levels
//                          to drive and the care bytes the bits to drive; slot 15 zero;
//   WriteStimulusLevels, 80 bytes: fifteen 5-byte level entries SL1..SL15, then five zero bytes.
// A level entry: the stimulus number in the high half of byte 0 and the If condition's first token in
// its low half (0 None, 1..8 E1..E8, 15 All); the Else goto level in the high half of byte 1 and the
// Then goto level in its low half; the Occurs count (256 as 0), the Then duration and the Then wait,
// each its low 8 bits. The Else action's duration and wait are not sent.
// Each builder holds a copy of what it packs, so the document may change while the command runs.
class StimulusBlocks {
public:
    static constexpr int kEventBlockBytes = 240;
    static constexpr int kPatternBlockBytes = 480;
    static constexpr int kLevelBlockBytes = 80;
    static constexpr int kLevelEntryBytes = 5;
    static constexpr int kPatternSlots = 16;

    static std::vector<std::uint8_t> EventBlock(const signals::SignalList& events, int eventCount);
    static std::vector<std::uint8_t> PatternBlock(const signals::SignalList& patterns);
    static std::vector<std::uint8_t> LevelBlock(const trace::TraceSetup& sequencer);
    static std::array<std::uint8_t, kLevelEntryBytes> LevelEntry(const trace::TraceLevel& level);

    static analyzer::BlockBuilder EventBuilder(const signals::SignalList& events, int eventCount);
    static analyzer::BlockBuilder PatternBuilder(const signals::SignalList& patterns);
    static analyzer::BlockBuilder LevelBuilder(const trace::TraceSetup& sequencer);
};

} // namespace stimulus
