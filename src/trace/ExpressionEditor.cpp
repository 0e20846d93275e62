#include "trace/ExpressionEditor.h"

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
    return operand == OperandExpected();
}

} // namespace trace
