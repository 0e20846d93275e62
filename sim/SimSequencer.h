#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

class ParamMemory;

// The trace setup as the host wrote it into parameter memory: the parameter bytes at 420, the eight
// 30-byte event patterns at 20 and the eight 20-byte level entries at 260.
struct SimTraceSetup {
    static constexpr std::uint32_t kParameterAddress = 420;
    static constexpr std::uint32_t kEventAddress = 20;
    static constexpr std::uint32_t kLevelAddress = 260;

    struct Level {
        std::array<std::uint8_t, 8> ifCondition{};
        std::array<std::uint8_t, 8> storeCondition{};
        std::uint16_t occurs = 1;
        int thenGoto = 0;
        bool thenTrigger = false;
        int elseGoto = 0;
        bool elseTrigger = false;
    };

    std::uint8_t clockValue = 0;   // 0 Sync, 1 Transfer, 2 Clk, 3..15 fixed periods from 7.5 ns
    std::uint8_t triggerValue = 0; // 3 0%, 4 25%, 0 50%, 1 75%, 2 100%
    std::uint8_t zoomValue = 0;    // 0..7: 1.875 ns .. 240 ns
    std::array<std::array<std::uint8_t, 30>, 8> events{};
    std::array<Level, 8> levels{};

    static SimTraceSetup Read(const ParamMemory& memory);
};

// A condition over the events, compiled from its sixteen 4-bit tokens (the first token in the high
// half of byte 7). The board reads the tokens with the usual precedence of logic: NOT binds tightest,
// then AND, then XOR, then OR, each left to right, parentheses group, and two operands side by side are
// ANDed. A missing operand counts as false and tokens after an unmatched closing parenthesis are
// ignored. All (every token 15) is always true; None (no token) is never true.
class SimExpression {
public:
    SimExpression() = default;
    explicit SimExpression(const std::array<std::uint8_t, 8>& bytes);

    // Bit e of `events` tells whether event E(e+1) holds for the sample.
    bool Evaluate(std::uint8_t events) const;

private:
    enum Op : std::uint8_t { kFalse, kTrue, kEvent, kNot, kAnd, kOr, kXor };
    struct Step {
        Op op;
        std::uint8_t event;
    };
    class Parser;
    std::vector<Step> program;
};

// The board's sequencer: the levels of the setup over the event patterns, one sample at a time. In the
// current level the Store condition says whether the sample is kept. When the If condition holds it
// counts an occurrence, and once the Occurs count is reached the Then action runs (its goto, and the
// trigger when set) and the count starts again. When the If condition does not hold the Else action runs
// instead. The count also starts again whenever the level changes.
class SimSequencer {
public:
    SimSequencer(const SimTraceSetup& setup, int eventCount);

    struct Result {
        bool store;
        bool trigger;
    };
    Result Next(const std::uint8_t* record);

    int Level() const { return level; }
    int Occurrences() const { return occurrences; }
    // Bit e set when event E(e+1) matches the record.
    std::uint8_t Events(const std::uint8_t* record) const;

private:
    struct CareByte {
        std::uint8_t index, care, value;
    };
    struct Entry {
        SimExpression ifCondition;
        SimExpression storeCondition;
        std::uint16_t occurs;
        int thenGoto, elseGoto;
        bool thenTrigger, elseTrigger;
    };

    std::array<std::vector<CareByte>, 8> events;
    int eventCount;
    std::array<Entry, 8> levels;
    int level = 0;
    int occurrences = 0;
};

} // namespace sim
