#include "checks/ui/CBackplaneTestView.h"

#include "checks/ui/CBackplaneOptionsDialog.h"
#include "platform/MessageSink.h"
#include "platform/ui/DocumentFrame.h"
#include "platform/ui/WindowManager.h"
#include "shell/ui/HelpPages.h"

#include <QVBoxLayout>

namespace checks::ui {

namespace {

const QString kHelpPage = "backplane-test.html";

} // namespace

CBackplaneTestView::CBackplaneTestView(CBackplaneTestDoc& doc, const ChecksWindowServices& services,
                                       platform::ui::DocumentFrame& frame, QWidget* parent)
    : QWidget(parent), doc(doc), services(services), frame(frame), run(services.link, services.messages, doc),
      panel(new CChecklistPanel("Backplane Test Checklist", this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    std::vector<CChecklistPanel::Line> lines;
    for (const BackplaneEntry& entry : doc.List().Entries())
        lines.push_back({entry.level, QString::fromUtf8(entry.name)});
    panel->Fill(lines);
    panel->SetBoxes(doc.Enabled());
    RefillResults();
    shell::ui::InstallHelpKey(this, kHelpPage);
    doc.AddView(*this);

    askOptions = [this](int current) {
        CBackplaneOptionsDialog dialog(current, this);
        return dialog.exec() == QDialog::Accepted ? dialog.Sensitivity() : -1;
    };
    results.setSingleShot(true);
    connect(&results, &QTimer::timeout, this, &CBackplaneTestView::ResultsTick);
    connect(panel, &CChecklistPanel::BoxesEdited, this, [this] {
        if (!this->doc.ReadBackBoxes(panel->Boxes()))
            panel->SetBoxes(this->doc.Enabled());
    });
    connect(panel, &CChecklistPanel::Clicked, this, &CBackplaneTestView::OnButton);
}

CBackplaneTestView::~CBackplaneTestView() {
    results.stop();
    if (run.Running())
        run.Stop();
}

void CBackplaneTestView::StartTest() {
    results.stop();
    if (!run.Start())
        return;
    Q_EMIT RunningChanged(true);
    results.start(run.FirstWaitMs());
}

void CBackplaneTestView::StopTest() {
    results.stop();
    run.Stop();
    Q_EMIT RunningChanged(false);
}

void CBackplaneTestView::ResultsTick() {
    const int next = run.Tick();
    if (next == BackplaneTestRun::kNoTick) {
        results.stop();
        Q_EMIT RunningChanged(false);
        return;
    }
    results.start(next);
}

void CBackplaneTestView::RefillResults() {
    panel->ClearResults();
    for (const std::string& line : doc.ResultLines())
        panel->AddResult(QString::fromStdString(line));
    panel->SelectResult(0);
}

void CBackplaneTestView::OnUpdate(platform::View*, BackplaneHint hint, const BackplaneChange& change) {
    switch (hint) {
    case BackplaneHint::ChecklistChanged:
        panel->SetBoxes(doc.Enabled());
        break;
    case BackplaneHint::ResultAdded:
        panel->AddResult(QString::fromStdString(doc.ResultLines()[static_cast<std::size_t>(change.line)]),
                         true);
        break;
    case BackplaneHint::ResultsCleared:
        panel->ClearResults();
        break;
    case BackplaneHint::Loaded:
        panel->SetBoxes(doc.Enabled());
        RefillResults();
        break;
    }
}

void CBackplaneTestView::LoadFile() {
    platform::ui::WindowManager* windows = frame.Manager();
    if (!windows || !windows->askOpenPath)
        return;
    const QString path = windows->askOpenPath("Open", QString(), "Backplane Test(*.bpt)");
    if (!path.isEmpty())
        doc.Load(path.toStdString(), services.messages);
}

void CBackplaneTestView::OnButton(CChecklistPanel::Button button) {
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
        break;
    case CChecklistPanel::Options:
        if (const int chosen = askOptions(Sensitivity()); chosen >= 0)
            run.SetSensitivity(static_cast<BackplaneSensitivity>(chosen));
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
