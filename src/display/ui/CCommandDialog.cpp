/*
 * Offers the commands of a decoded signal and turns the pick, together with the DAC tick, into a
 * pattern index. The signal is held by reference and must outlive the dialog.
 */
#include "display/ui/CCommandDialog.h"

#include "display/CommandChoice.h"
#include "signals/CatalogTypes.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace display::ui {

CCommandDialog::CCommandDialog(const signals::DecodedSignal& entry, const std::string& currentName,
                               bool vmeBoard, QWidget* parent)
    : QDialog(parent), entry(entry), offered(CommandChoice::Offered(entry)), commands(new QComboBox(this)),
      dac(new QCheckBox("DAC", this)), vme(vmeBoard) {
    setWindowTitle("Command");
    auto* layout = new QVBoxLayout(this);
    // Each item carries its pattern index as data, because a row number need not equal that index.
    for (int i : offered)
        commands->addItem(QString::fromStdString(entry.patterns[static_cast<std::size_t>(i)].name), i);
    layout->addWidget(commands);
    layout->addWidget(dac);
    dac->setVisible(!vmeBoard);
    bool ticked = false;
    const int initial = CommandChoice::Initial(entry, currentName, vmeBoard, &ticked);
    // If the initial pattern is not among the items, findData gives -1, no row is selected and
    // Result returns -1.
    commands->setCurrentIndex(commands->findData(initial));
    dac->setChecked(ticked);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CCommandDialog::Result() const {
    if (commands->currentIndex() < 0)
        return -1;
    // The box is hidden on VME boards, so its tick is ignored there.
    return CommandChoice::Result(entry, commands->currentData().toInt(), !vme && dac->isChecked());
}

} // namespace display::ui
