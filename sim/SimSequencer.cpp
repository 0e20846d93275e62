/*
 * Runs a trace setup against a stream of records and tells for each one whether to store it and
 * whether to trigger. SimTraceSetup::Read unpacks the setup from parameter memory, and the
 * SimSequencer constructor turns its events into byte comparisons and its conditions into small
 * postfix programs. For each record Next computes the matching events, evaluates the current
 * level's programs and moves to another level if needed. The level and its occurrence count
 * persist between calls, so records must arrive in order.
 */
#include "sim/SimSequencer.h"

#include "sim/ParamMemory.h"

#include <algorithm>

namespace sim {

SimTraceSetup SimTraceSetup::Read(const ParamMemory& memory) {
    SimTraceSetup setup;
    std::uint8_t parameters[3];
    memory.Read(kParameterAddress, parameters, 3);
    setup.clockValue = parameters[0];
    setup.triggerValue = parameters[1];
    setup.zoomValue = parameters[2];
    for (int e = 0; e < 8; ++e)
        memory.Read(kEventAddress + 30 * e, setup.events[e].data(), 30);
    for (int i = 0; i < 8; ++i) {
        std::uint8_t entry[20];
        memory.Read(kLevelAddress + 20 * i, entry, 20);
        Level& level = setup.levels[i];
        std::copy(entry, entry + 8, level.ifCondition.begin());
        std::copy(entry + 8, entry + 16, level.storeCondition.begin());
        // The count is stored low byte first: 0x2C, 0x01 means 300.
        level.occurs = static_cast<std::uint16_t>(entry[16] | entry[17] << 8);
        // The low three bits are the target level, which keeps it within the eight levels; bit 3
        // is the trigger flag. 0x0A means go to level 2 and trigger.
        level.thenGoto = entry[18] & 7;
        level.thenTrigger = (entry[18] & 8) != 0;
        level.elseGoto = entry[19] & 7;
        level.elseTrigger = (entry[19] & 8) != 0;
    }
    return setup;
}

// ---- Expressions ----------------------------------------------------------------------------------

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

// A recursive descent parser that emits postfix steps. OR binds loosest, then XOR, then AND, then
// NOT. The tokens 1, 10, 2, 9, 3 become event 0, event 1, event 2, AND, OR.
class SimExpression::Parser {
public:
    Parser(std::vector<std::uint8_t> tokens, std::vector<Step>& out) : tokens(std::move(tokens)), out(out) {}

    void Run() { ParseOr(); }

private:
    // Past the end this returns kEmpty, which no loop accepts, so parsing stops there without
    // separate length checks.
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
        // Two operands side by side mean AND, so the tokens 1, 2 give the same steps as 1, 9, 2.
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
            // A closing parenthesis missing at the end is tolerated.
            if (Peek() == kClose)
                ++pos;
        } else {
            // Pushing false keeps the stack balanced, since the operator that follows expects a
            // value: the tokens 1, 9 become event 0, false, AND.
            out.push_back({kFalse, 0}); // a missing operand; the token is left for the caller
        }
    }

    std::vector<std::uint8_t> tokens;
    std::vector<Step>& out;
    std::size_t pos = 0;
};

SimExpression::SimExpression(const std::array<std::uint8_t, 8>& bytes) {
    // This test has to come first: 15 is dropped as a token below, so all ones would otherwise
    // look empty and give false.
    const bool all = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; });
    if (all) {
        program.push_back({kTrue, 0});
        return;
    }
    std::vector<std::uint8_t> tokens;
    // The expression reads from the high nibble of the last byte down to the low nibble of the
    // first. Bytes 0xA2, 0x01 followed by zeros give the tokens 1, 10, 2.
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

bool SimExpression::Evaluate(std::uint8_t events) const {
    // Sixteen slots produce at most 17 pushed values, even with missing operands, so 32 entries
    // are enough.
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

// ---- The sequencer --------------------------------------------------------------------------------

SimSequencer::SimSequencer(const SimTraceSetup& setup, int eventCount)
    : eventCount(std::clamp(eventCount, 0, 8)) {
    // The member holds the count clamped to 0..8; the parameter of the same name hides it, hence
    // this->.
    for (int e = 0; e < this->eventCount; ++e) {
        for (int k = 0; k < 15; ++k) {
            // Each event is 15 pairs of value and care mask. Bytes with an empty mask are left
            // out, so an event without any care bits matches every record.
            const std::uint8_t care = setup.events[e][2 * k + 1];
            // The value is masked in advance so that Events can compare directly: value 0x5F with
            // care 0xF0 is kept as 0x50 and matches 0x5A.
            if (care)
                events[e].push_back({static_cast<std::uint8_t>(k), care,
                                     static_cast<std::uint8_t>(setup.events[e][2 * k] & care)});
        }
    }
    for (int i = 0; i < 8; ++i) {
        const SimTraceSetup::Level& l = setup.levels[i];
        levels[i] = {SimExpression(l.ifCondition),
                     SimExpression(l.storeCondition),
                     l.occurs,
                     l.thenGoto,
                     l.elseGoto,
                     l.thenTrigger,
                     l.elseTrigger};
    }
}

std::uint8_t SimSequencer::Events(const std::uint8_t* record) const {
    std::uint8_t bits = 0;
    for (int e = 0; e < eventCount; ++e) {
        bool match = true;
        for (const CareByte& c : events[e]) {
            if ((record[c.index] & c.care) != c.value) {
                match = false;
                break;
            }
        }
        if (match)
            bits |= static_cast<std::uint8_t>(1u << e);
    }
    return bits;
}

SimSequencer::Result SimSequencer::Next(const std::uint8_t* record) {
    const std::uint8_t bits = Events(record);
    const Entry& entry = levels[static_cast<std::size_t>(level)];
    // The store decision belongs to the level in force when the record arrives, before any move.
    Result result{entry.storeCondition.Evaluate(bits), false};
    int next = level;
    if (entry.ifCondition.Evaluate(bits)) {
        // An occurrence count of 0 acts as 1. Matches need not be consecutive: a failing record
        // whose else branch stays on this level leaves the count as it is.
        if (++occurrences >= std::max<int>(1, entry.occurs)) {
            result.trigger = entry.thenTrigger;
            next = entry.thenGoto;
            // Needed when the then branch returns to the same level, which the check below does
            // not see as a change.
            occurrences = 0;
        }
    } else {
        result.trigger = entry.elseTrigger;
        next = entry.elseGoto;
    }
    if (next != level)
        occurrences = 0;
    level = next;
    return result;
}

} // namespace sim
