/*
 * Asks for a signed sample number in a one-line dialog that starts at 0; the caller runs it and
 * then reads Number().
 */
#include "trace/ui/CGoToSampleDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>

#include <limits>

namespace trace::ui {

CGoToSampleDialog::CGoToSampleDialog(QWidget* parent) : QDialog(parent), edit(new QLineEdit("0", this)) {
    setWindowTitle("Go to Sample");
    edit->setValidator(
        new QIntValidator(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), edit));
    auto* form = new QFormLayout(this);
    form->addRow("Sample", edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// Parses the text at each call. Text that is no int, such as an empty box or a lone "-", gives 0.
std::int32_t CGoToSampleDialog::Number() const {
    return edit->text().toInt();
}

} // namespace trace::ui
