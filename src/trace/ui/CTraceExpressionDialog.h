#pragma once

#include "trace/ExpressionEditor.h"

#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

namespace trace::ui {

// "Trace Expression": builds a sequencer condition from event and operator buttons. OK is offered only
// while the parentheses balance.
class CTraceExpressionDialog : public QDialog {
    Q_OBJECT
public:
    explicit CTraceExpressionDialog(const EventExpression& start, QWidget* parent = nullptr);

    EventExpression Value() const { return editor.Value(); }
    QString Text() const { return edit->text(); }
    // The button of a token code (1..8, kTokenAnd .. kTokenClose), or of "clear", "backspace", "none",
    // "all" by object name.
    QPushButton* TokenButton(int token) const { return tokenButtons.value(token); }
    QPushButton* Button(const QString& name) const;
    QPushButton* OkButton() const { return okButton; }

    // Refused while the parentheses do not balance.
    void accept() override;

private:
    void Refresh();

    ExpressionEditor editor;
    QLineEdit* edit;
    QMap<int, QPushButton*> tokenButtons;
    QPushButton* okButton = nullptr;
};

} // namespace trace::ui
