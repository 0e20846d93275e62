#include "sequencer/Condition.h"

#include <algorithm>
#include <utility>

namespace sequencer {

namespace {
enum Token : std::uint8_t {
    kEmpty = 0,
    kAndToken = 9,
    kOrToken = 10,
    kNotToken = 11,
    kXorToken = 12,
    kOpen = 13,
    kClose = 14,
    kAllToken = 15
};
}

class Condition::Parser {
public:
    Parser(std::vector<std::uint8_t> tokens, std::vector<Step>& out) : tokens(std::move(tokens)), out(out) {}

    void Run() { ParseOr(); }

private:
    std::uint8_t Peek() const { return pos < tokens.size() ? tokens[pos] : std::uint8_t{kEmpty}; }
    static bool StartsOperand(std::uint8_t t) { return (t >= 1 && t <= 8) || t == kNotToken || t == kOpen; }

    void ParseOr() {
        ParseXor();
        while (Peek() == kOrToken) {
            ++pos;
            ParseXor();
            out.push_back({kOr, 0});
        }
    }
    void ParseXor() {
        ParseAnd();
        while (Peek() == kXorToken) {
            ++pos;
            ParseAnd();
            out.push_back({kXor, 0});
        }
    }
    void ParseAnd() {
        ParseUnary();
        while (Peek() == kAndToken || StartsOperand(Peek())) {
            if (Peek() == kAndToken)
                ++pos;
            ParseUnary();
            out.push_back({kAnd, 0});
        }
    }
    void ParseUnary() {
        if (Peek() == kNotToken) {
            ++pos;
            ParseUnary();
            out.push_back({kNot, 0});
            return;
        }
        const std::uint8_t t = Peek();
        if (t >= 1 && t <= 8) {
            ++pos;
            out.push_back({kEvent, static_cast<std::uint8_t>(t - 1)});
        } else if (t == kOpen) {
            ++pos;
            ParseOr();
            if (Peek() == kClose)
                ++pos;
        } else {
            out.push_back({kFalse, 0}); // a missing operand; the token is left for the caller
        }
    }

    std::vector<std::uint8_t> tokens;
    std::vector<Step>& out;
    std::size_t pos = 0;
};

Condition::Condition(const std::array<std::uint8_t, 8>& bytes) {
    const bool all = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; });
    if (all) {
        program.push_back({kTrue, 0});
        return;
    }
    std::vector<std::uint8_t> tokens;
    for (int slot = 15; slot >= 0; --slot) {
        const std::uint8_t byte = bytes[static_cast<std::size_t>(slot / 2)];
        const std::uint8_t token = slot % 2 ? byte >> 4 : byte & 0x0F;
        if (token != kEmpty && token != kAllToken)
            tokens.push_back(token);
    }
    if (tokens.empty()) {
        program.push_back({kFalse, 0});
        return;
    }
    Parser(std::move(tokens), program).Run();
}

bool Condition::Evaluate(std::uint8_t events) const {
    bool stack[32];
    int top = 0;
    for (const Step& step : program) {
        switch (step.op) {
        case kFalse:
            stack[top++] = false;
            break;
        case kTrue:
            stack[top++] = true;
            break;
        case kEvent:
            stack[top++] = (events >> step.event & 1) != 0;
            break;
        case kNot:
            stack[top - 1] = !stack[top - 1];
            break;
        case kAnd:
            --top;
            stack[top - 1] = stack[top - 1] && stack[top];
            break;
        case kOr:
            --top;
            stack[top - 1] = stack[top - 1] || stack[top];
            break;
        case kXor:
            --top;
            stack[top - 1] = stack[top - 1] != stack[top];
            break;
        }
    }
    return top > 0 && stack[top - 1];
}

} // namespace sequencer
