#include "trace/ui/CDryRunWindow.h"

#include "shell/ui/HelpPages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace trace::ui {

namespace {
constexpr int kSampleRole = Qt::UserRole;
}

CDryRunWindow::CDryRunWindow(const QString& traceTitle, TraceDryRun result, std::int32_t firstSampleNumber,
                             std::function<void(std::int32_t, bool)> goTo, QWidget* parent)
    : QWidget(parent, Qt::Window), run(std::move(result)), goTo(std::move(goTo)) {
    setWindowTitle("Try on Saved Trace");
    setAttribute(Qt::WA_DeleteOnClose);
    shell::ui::InstallHelpKey(this, "trace-compare.html");
    auto* layout = new QVBoxLayout(this);
    QString text = QString("The setup over %1:\n").arg(traceTitle);
    text += run.trigger >= 0 ? QString("The trigger falls on sample %1.").arg(run.trigger + firstSampleNumber)
                             : QString("The trigger never fires.");
    text +=
        QString(" The Store conditions keep %1 of %2 samples.").arg(run.storedCount).arg(run.stored.size());
    summary = new QLabel(text, this);
    summary->setWordWrap(true);
    layout->addWidget(summary);

    marks = new QListWidget(this);
    auto add = [this](const QString& line, std::int32_t sample) {
        auto* item = new QListWidgetItem(line, marks);
        item->setData(kSampleRole, sample);
    };
    for (const TraceDryRun::LevelEntry& entry : run.entries)
        add(QString("L%1 entered at sample %2").arg(entry.level + 1).arg(entry.sample + firstSampleNumber),
            entry.sample);
    if (run.entriesCut)
        add(QString("... more level changes"), -1);
    if (run.trigger >= 0)
        add(QString("Trigger at sample %1").arg(run.trigger + firstSampleNumber), run.trigger);
    const auto stored = run.StoredRuns(kMaxStoredRuns);
    for (const auto& [first, last] : stored)
        add(first == last ? QString("Stored: sample %1").arg(first + firstSampleNumber)
                          : QString("Stored: samples %1 .. %2")
                                .arg(first + firstSampleNumber)
                                .arg(last + firstSampleNumber),
            first);
    if (stored.size() == kMaxStoredRuns)
        add(QString("... more stored runs"), -1);
    layout->addWidget(marks, 1);
    connect(marks, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const std::int32_t sample = item->data(kSampleRole).toInt();
        if (sample >= 0 && this->goTo)
            this->goTo(sample, sample == run.trigger);
    });

    auto* buttons = new QHBoxLayout;
    triggerButton = new QPushButton("&Go to Trigger Point", this);
    triggerButton->setEnabled(run.trigger >= 0);
    buttons->addWidget(triggerButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(triggerButton, &QPushButton::clicked, this, &CDryRunWindow::GoToTriggerPoint);
    resize(460, 380);
}

void CDryRunWindow::GoToTriggerPoint() {
    if (run.trigger >= 0 && goTo)
        goTo(run.trigger, true);
}

} // namespace trace::ui
