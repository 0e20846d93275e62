#include "checks/ui/CAnomalyDetectionView.h"

#include "platform/MessageSink.h"
#include "platform/ui/DocumentFrame.h"
#include "platform/ui/WindowManager.h"
#include "shell/ui/HelpPages.h"

#include <QVBoxLayout>

namespace checks::ui {

namespace {

const QString kHelpPage = "anomaly-detection.html";

} // namespace

CAnomalyDetectionView::CAnomalyDetectionView(CAnomalyDetectionDoc& doc, const ChecksWindowServices& services,
                                             platform::ui::DocumentFrame& frame, QWidget* parent)
    : QWidget(parent), doc(doc), services(services), frame(frame), run(services.link, services.messages, doc),
      panel(new CChecklistPanel("Anomaly Checklist", this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    std::vector<CChecklistPanel::Line> lines;
    for (const ChecklistEntry& entry : doc.List().Entries())
        lines.push_back({entry.level, QString::fromUtf8(entry.text)});
    panel->Fill(lines);
    panel->SetBoxes(doc.Enabled());
    shell::ui::InstallHelpKey(this, kHelpPage);
    doc.AddView(*this);

    results.setInterval(AnomalyDetectionRun::kResultsPeriodMs);
    connect(&results, &QTimer::timeout, this, &CAnomalyDetectionView::ResultsTick);
    connect(panel, &CChecklistPanel::BoxesEdited, this, [this] {
        if (this->doc.ReadBackBoxes(panel->Boxes()))
            run.SendChecklist();
        else
            panel->SetBoxes(this->doc.Enabled());
    });
    connect(panel, &CChecklistPanel::Clicked, this, &CAnomalyDetectionView::OnButton);
    // The analyzer hears the checklist the window opens with.
    run.SendChecklist();
}

CAnomalyDetectionView::~CAnomalyDetectionView() {
    results.stop();
    run.Stop();
}

void CAnomalyDetectionView::StartDetection() {
    results.stop();
    run.Start();
    results.start();
    Q_EMIT RunningChanged(true);
}

void CAnomalyDetectionView::StopDetection() {
    if (!run.Running())
        return;
    results.stop();
    run.Stop();
    Q_EMIT RunningChanged(false);
}

void CAnomalyDetectionView::ResultsTick() {
    run.Tick();
}

void CAnomalyDetectionView::OnUpdate(platform::View*, AnomalyHint hint, const AnomalyChange& change) {
    switch (hint) {
    case AnomalyHint::ChecklistChanged:
        panel->SetBoxes(doc.Enabled());
        break;
    case AnomalyHint::ViolationAdded:
        panel->AddResult(QString::fromStdString(doc.List().CheckText(change.check)));
        break;
    case AnomalyHint::ViolationsCleared:
        panel->ClearResults();
        break;
    }
}

void CAnomalyDetectionView::LoadFile() {
    platform::ui::WindowManager* windows = frame.Manager();
    if (!windows || !windows->askOpenPath)
        return;
    const QString path = windows->askOpenPath("Open", QString(), "Anomaly Detection(*.adt)");
    if (path.isEmpty())
        return;
    if (doc.Load(path.toStdString(), services.messages))
        run.SendChecklist();
}

void CAnomalyDetectionView::OnButton(CChecklistPanel::Button button) {
    switch (button) {
    case CChecklistPanel::Load:
        LoadFile();
        break;
    case CChecklistPanel::Save:
        if (platform::ui::WindowManager* windows = frame.Manager())
            windows->SaveFrame(frame, true);
        break;
    case CChecklistPanel::ClearAll:
    case CChecklistPanel::SetAll:
        doc.SetAll(button == CChecklistPanel::SetAll);
        run.SendChecklist();
        break;
    case CChecklistPanel::Options:
        services.messages.Show("No options are available.");
        break;
    case CChecklistPanel::Help:
        shell::ui::ShowHelp(kHelpPage);
        break;
    case CChecklistPanel::Close:
        frame.close();
        break;
    }
}

} // namespace checks::ui
