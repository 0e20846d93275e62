/*
 * Edits an expression as a stack of tokens growing down from slot 15. The token count is derived
 * from the slots at each call, and Add, Backspace and LastToken find their slot from it. All has
 * no tokens to count, so the methods that edit test for it first.
 */
#include "trace/ExpressionEditor.h"

#include <algorithm>

namespace trace {

int ExpressionEditor::TokenCount() const {
    if (value.IsAll())
        return 0;
    int count = 0;
    for (int slot = EventExpression::kSlots - 1; slot >= 0 && value.Token(slot) != kTokenEmpty; --slot)
        ++count;
    return count;
}

int ExpressionEditor::LastToken() const {
    const int count = TokenCount();
    // With three tokens in slots 15, 14 and 13, the last is in slot 16 − 3 = 13; the next free one
    // is 12.
    return count == 0 ? kTokenEmpty : value.Token(EventExpression::kSlots - count);
}

void ExpressionEditor::Add(int token) {
    if (token < 1 || token > kTokenClose)
        return;
    if (value.IsAll())
        value = EventExpression::None();
    const int count = TokenCount();
    if (count >= EventExpression::kSlots)
        return;
    value.SetToken(EventExpression::kSlots - 1 - count, token);
}

void ExpressionEditor::Backspace() {
    if (value.IsAll()) {
        value = EventExpression::None();
        return;
    }
    const int count = TokenCount();
    if (count > 0)
        value.SetToken(EventExpression::kSlots - count, kTokenEmpty);
}

bool ExpressionEditor::OperandExpected() const {
    // A token on All starts a new expression.
    if (value.IsAll())
        return true;
    const int last = LastToken();
    return last == kTokenEmpty || (last >= kTokenAnd && last <= kTokenOpen);
}

bool ExpressionEditor::TokenEnabled(int token) const {
    const bool operand = (token >= 1 && token <= 8) || token == kTokenNot || token == kTokenOpen;
    // Operands and operators exclude each other: after "E1" an operator or ")" may follow, after
    // "E1." only an event, NOT or "(".
    if (operand != OperandExpected())
        return false;
    const Balance balance = Parentheses();
    return token != kTokenClose || (balance.open > 0 && balance.lowest >= 0);
}

ExpressionEditor::Balance ExpressionEditor::Parentheses() const {
    Balance balance;
    const int count = TokenCount();
    for (int k = 0; k < count; ++k) {
        const int token = value.Token(EventExpression::kSlots - 1 - k);
        balance.open += token == kTokenOpen ? 1 : token == kTokenClose ? -1 : 0;
        // The final count alone is not enough: "E1)(E2" ends at 0 but drops to −1 on the way,
        // which CanAccept refuses.
        balance.lowest = std::min(balance.lowest, balance.open);
    }
    return balance;
}

// None and All pass, since neither has a token to unbalance the count.
bool ExpressionEditor::CanAccept() const {
    const Balance balance = Parentheses();
    return balance.open == 0 && balance.lowest >= 0;
}

} // namespace trace
