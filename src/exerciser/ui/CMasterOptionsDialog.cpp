#include "exerciser/ui/CMasterOptionsDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace exerciser::ui {

CMasterOptionsDialog::CMasterOptionsDialog(int selection, QWidget* parent)
    : QDialog(parent), levels(new QComboBox(this)) {
    setWindowTitle("Master Options");
    for (int level = 0; level < 4; ++level)
        levels->addItem(QString::asprintf("Level %d", level));
    levels->setCurrentIndex(selection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("Bus Request Level", this));
    column->addWidget(levels);
    column->addWidget(buttons);
}

std::optional<int> CMasterOptionsDialog::Ask(int selection, QWidget* parent) {
    CMasterOptionsDialog dialog(selection, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Levels()->currentIndex();
}

} // namespace exerciser::ui
