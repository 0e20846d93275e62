#include "checks/ui/CBackplaneOptionsDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace checks::ui {

CBackplaneOptionsDialog::CBackplaneOptionsDialog(int sensitivity, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Backplane Options");
    auto* group = new QGroupBox("Sensitivity", this);
    auto* column = new QVBoxLayout(group);
    const char* const names[] = {"Normal", "High", "Low"};
    for (int i = 0; i < 3; ++i) {
        choices[i] = new QRadioButton(names[i], group);
        column->addWidget(choices[i]);
    }
    choices[sensitivity >= 0 && sensitivity < 3 ? sensitivity : 0]->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

int CBackplaneOptionsDialog::Sensitivity() const {
    for (int i = 0; i < 3; ++i)
        if (choices[i]->isChecked())
            return i;
    return 0;
}

} // namespace checks::ui
