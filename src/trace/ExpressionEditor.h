#pragma once

#include "trace/EventExpression.h"

#include <string>

namespace trace {

// The editing rules of the Trace Expression dialog over one expression: tokens are added from slot 15
// downward, All is emptied before a token goes in, a full expression takes no more, and the buttons
// offer an operand or an operator by the last token. ")" is offered only while a "(" is open, and only
// an expression whose parentheses balance is taken: the analyzer has no answer for "E1)".
class ExpressionEditor {
public:
    explicit ExpressionEditor(const EventExpression& start = {}) : value(start) {}

    const EventExpression& Value() const { return value; }
    std::string Text() const { return ExpressionText(value); }

    // The number of tokens present (0 for All and None).
    int TokenCount() const;
    // Adds a token (1..8 events, kTokenAnd .. kTokenClose); ignored when 16 tokens are present.
    void Add(int token);
    // Removes the last token; on All the expression becomes empty.
    void Backspace();
    void Clear() { value = EventExpression::None(); }
    void SetAll() { value = EventExpression::All(); }

    // An operand (event, NOT or "(") is expected: the expression is empty or ends in an operator or "(".
    bool OperandExpected() const;
    // Whether the button of `token` is enabled.
    bool TokenEnabled(int token) const;
    // Clear and Backspace need a token (All counts as full).
    bool ClearEnabled() const { return value.IsAll() || TokenCount() > 0; }
    // OK takes the expression: every ")" closes an earlier "(" and none is left open.
    bool CanAccept() const;

private:
    int LastToken() const;
    // The "(" still open at the end, and the lowest running count (below 0 once a ")" came too early).
    struct Balance {
        int open = 0;
        int lowest = 0;
    };
    Balance Parentheses() const;

    EventExpression value;
};

} // namespace trace
