#include "config/ui/CComplianceInstructionsDialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace config::ui {

CComplianceInstructionsDialog::CComplianceInstructionsDialog(const QString& instruction, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Compliance Test Instructions");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(instruction);
    text->setReadOnly(true);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    auto add = [&](const char* caption, InstructionAnswer value) {
        auto* button = new QPushButton(caption);
        connect(button, &QPushButton::clicked, this, [this, value] {
            answer = value;
            accept();
        });
        row->addWidget(button);
        return button;
    };
    add("&Stop Test", InstructionAnswer::Stop);
    add("S&kip Test", InstructionAnswer::Skip);
    add("Continue", InstructionAnswer::Continue)->setDefault(true);
    layout->addLayout(row);
    resize(420, 200);
}

} // namespace config::ui
