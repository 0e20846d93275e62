/*
 * Takes the board's identity from the link once, while the dialog is built, and shows it in
 * read-only fields. Later changes on the link do not reach an open dialog. FieldText reads the
 * widgets back by position.
 */
#include "app/ui/CBoardInfoDialog.h"

#include "app/BoardInfoFields.h"
#include "shell/ui/HelpPages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace app::ui {

CBoardInfoDialog::CBoardInfoDialog(const analyzer::AnalyzerLink& link, QWidget* parent) : QDialog(parent) {
    setWindowTitle(" Board Info");
    const BoardInfoFields info = BoardInfoFields::Of(link);
    // Values, captions and the order FieldText promises share one index, so reorder them together.
    const std::string values[5] = {info.model, info.serialNumber, info.bufferSize, info.firmwareVersion,
                                   info.hardwareVersion};
    const char* captions[5] = {"Model", "Serial Number", "Buffer Size", "Firmware Version",
                               "Hardware Version"};
    auto* form = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        fields[i] = new QLineEdit(QString::fromStdString(values[i]), this);
        fields[i]->setReadOnly(true);
        fields[i]->setObjectName(captions[i]);
        form->addRow(captions[i], fields[i]);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton("Close", QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    shell::ui::InstallHelpKey(this, shell::ui::help::kBoardInfo);
}

// An index outside 0 to 4, such as 5, gives a null QString instead of reading past the array.
QString CBoardInfoDialog::FieldText(int index) const {
    return index >= 0 && index < 5 ? fields[index]->text() : QString();
}

} // namespace app::ui
