#pragma once

#include "sequencer/Sequencer.h"
#include "sequencer/SequencerProgram.h"

#include <cstdint>

namespace sim {

class ParamMemory;

// The trace setup as the host wrote it into parameter memory: the parameter bytes at 420, the eight
// 30-byte event patterns at 20 and the eight 20-byte level entries at 260.
struct SimTraceSetup : sequencer::SequencerProgram {
    static constexpr std::uint32_t kParameterAddress = 420;
    static constexpr std::uint32_t kEventAddress = 20;
    static constexpr std::uint32_t kLevelAddress = 260;

    using Level = sequencer::LevelEntry;

    std::uint8_t clockValue = 0;   // 0 Sync, 1 Transfer, 2 Clk, 3..15 fixed periods from 7.5 ns
    std::uint8_t triggerValue = 0; // 3 0%, 4 25%, 0 50%, 1 75%, 2 100%
    std::uint8_t zoomValue = 0;    // 0..7: 1.875 ns .. 240 ns

    static SimTraceSetup Read(const ParamMemory& memory);
};

// The board runs the program's own sequencer, so that a dry run over a saved trace fires where the
// board would have.
using SimExpression = sequencer::Condition;
using SimSequencer = sequencer::Sequencer;

} // namespace sim
