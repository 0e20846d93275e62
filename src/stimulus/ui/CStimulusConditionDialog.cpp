#include "stimulus/ui/CStimulusConditionDialog.h"

#include "platform/MessageSink.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace stimulus::ui {

CStimulusConditionDialog::CStimulusConditionDialog(const StimulusAction& current, platform::MessageSink& sink,
                                                   QWidget* parent)
    : QDialog(parent), action(current), messages(sink), gotoList(new QListWidget(this)),
      durationEdit(new QLineEdit(QString::number(current.duration), this)),
      waitEdit(new QLineEdit(QString::number(current.wait), this)) {
    setWindowTitle("Stimulus Condition");
    auto* layout = new QVBoxLayout(this);
    for (int level = 0; level < kStimulusLevels; ++level)
        gotoList->addItem(QString("Goto SL%1").arg(level + 1));
    gotoList->addItem("STOP");
    gotoList->setCurrentRow(std::clamp(current.gotoLevel, 0, kStopLevel));
    layout->addWidget(gotoList);
    auto* form = new QFormLayout;
    form->addRow("Duration", durationEdit);
    form->addRow("Wait", waitEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CStimulusConditionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(gotoList, &QListWidget::itemDoubleClicked, this, &CStimulusConditionDialog::accept);
    layout->addWidget(buttons);
}

void CStimulusConditionDialog::accept() {
    bool durationOk = false;
    bool waitOk = false;
    const long long duration = durationEdit->text().trimmed().toLongLong(&durationOk);
    const long long wait = waitEdit->text().trimmed().toLongLong(&waitOk);
    const std::string error = StimulusActionError(durationOk ? duration : 0, waitOk ? wait : 0);
    if (!error.empty()) {
        messages.Show(error);
        return;
    }
    action.gotoLevel = std::max(0, gotoList->currentRow());
    action.duration = static_cast<std::int32_t>(duration);
    action.wait = static_cast<std::int32_t>(wait);
    QDialog::accept();
}

} // namespace stimulus::ui
