/*
 * Packs event expressions into nibbles and converts them to and from text. Token and SetToken hold
 * the slot layout that both directions rely on. ExpressionText and ParseExpression walk the slots
 * from 15 down, so text made from a gap-free expression reads back to the same bytes.
 */
#include "trace/EventExpression.h"

namespace trace {

EventExpression EventExpression::All() {
    EventExpression e;
    e.bytes.fill(0xFF);
    return e;
}

int EventExpression::Token(int slot) const {
    // A slot outside 0..15 reads as empty, so callers may probe past either end without touching
    // memory beyond the array.
    if (slot < 0 || slot >= kSlots)
        return kTokenEmpty;
    const std::uint8_t byte = bytes[slot / 2];
    return (slot % 2 != 0) ? byte >> 4 : byte & 0x0F;
}

void EventExpression::SetToken(int slot, int code) {
    if (slot < 0 || slot >= kSlots)
        return;
    std::uint8_t& byte = bytes[slot / 2];
    const std::uint8_t nibble = static_cast<std::uint8_t>(code & 0x0F);
    // Two tokens share a byte, so only the addressed half is replaced. Setting slot 15 to 9
    // changes the high half of byte 7 and leaves slot 14 in its low half.
    if (slot % 2 != 0)
        byte = static_cast<std::uint8_t>((byte & 0x0F) | (nibble << 4));
    else
        byte = static_cast<std::uint8_t>((byte & 0xF0) | nibble);
}

bool EventExpression::IsAll() const {
    for (std::uint8_t b : bytes)
        if (b != 0xFF)
            return false;
    return true;
}

bool EventExpression::IsNone() const {
    for (std::uint8_t b : bytes)
        if (b != 0)
            return false;
    return true;
}

std::string ExpressionText(const EventExpression& expression) {
    if (expression.IsAll())
        return "All";
    std::string text;
    for (int slot = EventExpression::kSlots - 1; slot >= 0; --slot) {
        const int code = expression.Token(slot);
        switch (code) {
        case kTokenAnd:
            text += '.';
            break;
        case kTokenOr:
            text += '+';
            break;
        case kTokenNot:
            text += '~';
            break;
        case kTokenXor:
            text += 'x';
            break;
        case kTokenOpen:
            text += '(';
            break;
        case kTokenClose:
            text += ')';
            break;
        // Empty slots and a 15 outside the All value add no text.
        default:
            if (code >= 1 && code <= 8) {
                text += 'E';
                text += static_cast<char>('0' + code);
            }
            break;
        }
    }
    return text.empty() ? "None" : text;
}

EventExpression ParseExpression(const std::string& text) {
    // Without this test the letters of "All" would be skipped one by one and the result would be
    // None.
    if (text == "All")
        return EventExpression::All();
    EventExpression expression;
    if (text == "None")
        return expression;
    // "E1.E2" puts 1 in slot 15, 9 in slot 14 and 2 in slot 13.
    int next = EventExpression::kSlots - 1;
    for (std::size_t i = 0; i < text.size() && next >= 0; ++i) {
        int code = kTokenEmpty;
        switch (text[i]) {
        case '(':
            code = kTokenOpen;
            break;
        case ')':
            code = kTokenClose;
            break;
        case '+':
            code = kTokenOr;
            break;
        case '.':
            code = kTokenAnd;
            break;
        case 'x':
            code = kTokenXor;
            break;
        case '~':
            code = kTokenNot;
            break;
        case 'E':
            // The digit is left for the next turn of the loop, where it adds nothing.
            if (i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '8')
                code = text[i + 1] - '0';
            break;
        default:
            break;
        }
        // The slot moves on only when a token is stored, so skipped characters leave no gap.
        // ExpressionEditor counts tokens up to the first empty slot and would miss those behind a
        // gap.
        if (code != kTokenEmpty)
            expression.SetToken(next--, code);
    }
    return expression;
}

} // namespace trace
