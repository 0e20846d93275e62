#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace trace {

// Token codes of an event expression.
enum ExpressionToken : int {
    kTokenEmpty = 0,
    // 1..8: events E1..E8
    kTokenAnd = 9,
    kTokenOr = 10,
    kTokenNot = 11,
    kTokenXor = 12,
    kTokenOpen = 13,
    kTokenClose = 14,
    kTokenAllFill = 15, // only in the All value
};

// A sequencer condition over the events: 8 bytes holding sixteen 4-bit tokens, passed to the analyzer
// unchanged. Token slot n is the high half of byte n/2 when n is odd and its low half when n is even.
// The first token of an expression sits in slot 15, the next in slot 14, and so on; unused slots are 0.
// All bytes 0xFF is All (every sample meets it); all bytes 0 is None.
struct EventExpression {
    static constexpr int kSlots = 16;

    std::array<std::uint8_t, 8> bytes{};

    static EventExpression All();
    static EventExpression None() { return {}; }

    int Token(int slot) const;
    void SetToken(int slot, int code);
    bool IsAll() const;
    bool IsNone() const;

    friend bool operator==(const EventExpression&, const EventExpression&) = default;
};

// The text form the dialogs show and the files store: the tokens from slot 15 down, without blanks
// ("E1.E2+~E3"); "All" when every slot holds 15, "None" when the text would be empty.
std::string ExpressionText(const EventExpression& expression);

// Reads a text form. "All" and "None" (exact) give those values; otherwise each of ( ) + . x ~ and
// "E" followed by 1..8 becomes a token in the next slot from 15 down, tokens past the sixteenth are
// dropped and every other character is skipped.
EventExpression ParseExpression(const std::string& text);

} // namespace trace
