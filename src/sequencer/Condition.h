#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sequencer {

// A condition over the events, compiled from its sixteen 4-bit tokens (the first token in the high
// half of byte 7). The tokens are read with the usual precedence of logic: NOT binds tightest, then AND,
// then XOR, then OR, each left to right, parentheses group, and two operands side by side are ANDed. A
// missing operand counts as false and tokens after an unmatched closing parenthesis are ignored. All
// (every token 15) is always true; None (no token) is never true.
class Condition {
public:
    Condition() = default;
    explicit Condition(const std::array<std::uint8_t, 8>& bytes);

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

} // namespace sequencer
