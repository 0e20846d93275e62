/*
 * Builds an expression by button clicks only; the text box is read-only. Each click changes the
 * editor and then calls Refresh(), which shows the new text and enables just the buttons the
 * editor allows next. The caller takes the result with Value() after the dialog was accepted.
 */
#include "trace/ui/CTraceExpressionDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace trace::ui {

CTraceExpressionDialog::CTraceExpressionDialog(const EventExpression& start, QWidget* parent)
    : QDialog(parent), editor(start), edit(new QLineEdit(this)) {
    setWindowTitle("Trace Expression");
    edit->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Events fill grid rows 0 and 1, four to a row: event 6 sits in row 1, column 1. The operators
    // follow from row 2 and the commands take row 4. Events and operators share one map keyed by
    // token code, so one loop can connect them all.
    for (int e = 1; e <= 8; ++e) {
        auto* b = new QPushButton(QString("E&%1").arg(e), this);
        tokenButtons.insert(e, b);
        grid->addWidget(b, (e - 1) / 4, (e - 1) % 4);
    }
    const std::pair<int, const char*> operators[] = {{kTokenAnd, ". (AND)"}, {kTokenOr, "+ (OR)"},
                                                     {kTokenNot, "~ (NOT)"}, {kTokenXor, "x (XOR)"},
                                                     {kTokenOpen, "("},      {kTokenClose, ")"}};
    int i = 0;
    for (const auto& [token, text] : operators) {
        auto* b = new QPushButton(text, this);
        tokenButtons.insert(token, b);
        grid->addWidget(b, 2 + i / 4, i % 4);
        ++i;
    }
    for (auto it = tokenButtons.begin(); it != tokenButtons.end(); ++it) {
        // The token is copied for each button because the lambda runs long after the loop and its
        // iterator are gone.
        const int token = it.key();
        connect(it.value(), &QPushButton::clicked, this, [this, token] {
            editor.Add(token);
            Refresh();
        });
    }
    const std::pair<const char*, const char*> commands[] = {
        {"backspace", "&Backspace"}, {"clear", "&Clear"}, {"none", "&NONE"}, {"all", "&ALL"}};
    i = 0;
    for (const auto& [name, text] : commands) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        grid->addWidget(b, 4, i++);
    }
    connect(Button("backspace"), &QPushButton::clicked, this, [this] { editor.Backspace(), Refresh(); });
    connect(Button("clear"), &QPushButton::clicked, this, [this] { editor.Clear(), Refresh(); });
    connect(Button("none"), &QPushButton::clicked, this, [this] { editor.Clear(), Refresh(); });
    connect(Button("all"), &QPushButton::clicked, this, [this] { editor.SetAll(), Refresh(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Must be set before the first Refresh(), which uses okButton without a null check.
    okButton = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTraceExpressionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    Refresh();
}

// Finds the button by its object name among the dialog's children and returns null for an unknown
// name. Refresh() relies on "clear" and "backspace" being named before it runs.
QPushButton* CTraceExpressionDialog::Button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

void CTraceExpressionDialog::Refresh() {
    edit->setText(QString::fromStdString(editor.Text()));
    for (auto it = tokenButtons.begin(); it != tokenButtons.end(); ++it)
        it.value()->setEnabled(editor.TokenEnabled(it.key()));
    Button("clear")->setEnabled(editor.ClearEnabled());
    // Backspace and Clear share one condition, as both need something to remove.
    Button("backspace")->setEnabled(editor.ClearEnabled());
    okButton->setEnabled(editor.CanAccept());
}

// The check is repeated here because accept() is public and can be called without the OK button,
// whose disabled state would not stop that.
void CTraceExpressionDialog::accept() {
    if (editor.CanAccept())
        QDialog::accept();
}

} // namespace trace::ui
