/*
 * Edits the target level and trigger flag of one action on the dialog's own copies, which accept()
 * updates and the caller reads back afterwards.
 */
#include "trace/ui/CTraceConditionDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace trace::ui {

CTraceConditionDialog::CTraceConditionDialog(std::int32_t gotoLevel, std::int32_t trigger, QWidget* parent)
    : QDialog(parent), gotoLevel(gotoLevel), trigger(trigger), levels(new QListWidget(this)),
      triggerBox(new QCheckBox("&Trigger", this)) {
    setWindowTitle("Trace Condition");
    auto* layout = new QVBoxLayout(this);
    for (int i = 1; i <= 8; ++i)
        levels->addItem(QString("Goto L%1").arg(i));
    // Levels count from 0 but are labelled from 1, so level 2 selects "Goto L3". A level outside 0
    // to 7 selects no row.
    if (gotoLevel >= 0 && gotoLevel < 8)
        levels->setCurrentRow(gotoLevel);
    triggerBox->setChecked(trigger != 0);
    layout->addWidget(levels);
    layout->addWidget(triggerBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTraceConditionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Without a current row currentRow() is -1 and the level passed in is kept. The trigger is stored
// as 0 or 1, so a 5 passed in comes back as 1 if still ticked.
void CTraceConditionDialog::accept() {
    if (levels->currentRow() >= 0)
        gotoLevel = levels->currentRow();
    trigger = triggerBox->isChecked() ? 1 : 0;
    QDialog::accept();
}

} // namespace trace::ui
