#include "trace/ui/SavedTraceTools.h"

#include "trace/BusTransactions.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceDryRun.h"
#include "trace/ui/CChildFrame.h"
#include "trace/ui/CChooseTraceDialog.h"
#include "trace/ui/CCompareWindow.h"
#include "trace/ui/CDryRunWindow.h"
#include "trace/ui/TraceWindows.h"

#include <QApplication>

namespace trace::ui {

namespace {

CCompareWindow::Side SideOf(CChildFrame& frame) {
    CCompareWindow::Side side;
    side.title = frame.windowTitle();
    side.transactions = BusTransactions::Of(frame.Document());
    side.firstSampleNumber = frame.Document().FirstSampleNumber();
    return side;
}

// A trace whose every sample is in: a live capture still uploading would compare as zeros.
bool Complete(const CVantorDoc& doc) {
    return doc.SampleCount() > 0 && doc.FirstUnloaded(0, doc.SampleCount() - 1) < 0;
}

// Marks `sample` with marker `marker` in the frame's trace and moves its windows there.
void MarkAndGo(CChildFrame* frame, int marker, std::int32_t sample) {
    if (frame == nullptr || sample < 0)
        return;
    frame->Document().SetMarker(marker, sample);
    frame->Document().GoToSample(sample, false);
}

} // namespace

SavedTraceTools::SavedTraceTools(TraceWindows& traces, std::function<QWidget*()> mainWindow)
    : traces(traces), mainWindow(std::move(mainWindow)) {
    chooseTrace = [this](const QString& title, const std::vector<QString>& offered,
                         bool compare) -> std::optional<TraceChoice> {
        CChooseTraceDialog dialog(title, offered, compare, this->mainWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        TraceChoice choice{dialog.OpenTrace(), dialog.File(), {}};
        choice.options.timing = dialog.FlagTiming();
        choice.options.timingThreshold = static_cast<std::uint64_t>(dialog.TimingThreshold());
        return choice;
    };
}

CChildFrame* SavedTraceTools::Choose(const QString& title, const std::vector<CChildFrame*>& offered,
                                     bool compare, CompareOptions& options) {
    std::vector<QString> titles;
    for (CChildFrame* f : offered)
        titles.push_back(f->windowTitle());
    const std::optional<TraceChoice> choice = chooseTrace(title, titles, compare);
    if (!choice)
        return nullptr;
    options = choice->options;
    if (choice->openTrace >= 0 && choice->openTrace < static_cast<int>(offered.size()))
        return offered[static_cast<std::size_t>(choice->openTrace)];
    if (choice->file.empty())
        return nullptr;
    // A file is opened in a window of its own, so that the results can move it.
    return traces.OpenTraceFile(choice->file, TraceViewKind::State);
}

CCompareWindow* SavedTraceTools::CompareWindow() const {
    return compareWindow;
}

CDryRunWindow* SavedTraceTools::DryRunWindow() const {
    return dryRunWindow;
}

bool SavedTraceTools::CanCompare() const {
    const CChildFrame* active = traces.ActiveFrame();
    return active != nullptr && Complete(active->Document());
}

void SavedTraceTools::Compare() {
    CChildFrame* first = traces.ActiveFrame();
    if (first == nullptr || !Complete(first->Document()))
        return;
    // One window per other document with samples.
    std::vector<CChildFrame*> offered;
    for (CChildFrame* f : traces.Frames()) {
        const bool seen = std::any_of(offered.begin(), offered.end(),
                                      [f](CChildFrame* o) { return &o->Document() == &f->Document(); });
        if (&f->Document() != &first->Document() && !seen && Complete(f->Document()) &&
            f->Kind() != TraceViewKind::PowerZoom)
            offered.push_back(f);
    }
    CompareOptions options;
    QPointer<CChildFrame> second = Choose("Compare With", offered, true, options);
    QPointer<CChildFrame> a = first;
    if (!second || !a)
        return;
    auto goTo = [a, second](std::int32_t sampleA, std::int32_t sampleB) {
        MarkAndGo(a, 1, sampleA);
        MarkAndGo(second, 1, sampleB);
    };
    if (compareWindow)
        compareWindow->close();
    compareWindow = new CCompareWindow(SideOf(*a), SideOf(*second), options, goTo, mainWindow());
    compareWindow->show();
}

void SavedTraceTools::TryOnSavedTrace(CChildFrame& frame, const TraceSetup& setup) {
    QPointer<CChildFrame> target;
    if (!frame.Document().IsRealTime() && Complete(frame.Document())) {
        target = &frame;
    } else {
        std::vector<CChildFrame*> offered;
        for (CChildFrame* f : traces.Frames())
            if (!f->Document().IsRealTime() && Complete(f->Document()) &&
                f->Kind() != TraceViewKind::PowerZoom &&
                std::none_of(offered.begin(), offered.end(),
                             [f](CChildFrame* o) { return &o->Document() == &f->Document(); }))
                offered.push_back(f);
        CompareOptions unused;
        target = Choose("Try on Saved Trace", offered, false, unused);
    }
    if (!target)
        return;
    TraceDryRun run = TraceDryRun::Of(target->Document(), setup);
    // The would-be trigger is marker 1; a level entry or stored run the user goes to is marker 2.
    auto goTo = [target](std::int32_t sample, bool trigger) { MarkAndGo(target, trigger ? 1 : 2, sample); };
    if (run.trigger >= 0)
        goTo(run.trigger, true);
    // The listing marks the level entries and the stored samples while the result window is open.
    const auto marks = std::make_shared<const TraceDryRun>(run);
    target->Document().SetTryMarks(marks);
    // Opened from the modal setup dialog, the window belongs to it so that it can be used at once.
    QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : mainWindow();
    if (dryRunWindow)
        dryRunWindow->close();
    dryRunWindow = new CDryRunWindow(target->windowTitle(), std::move(run),
                                     target->Document().FirstSampleNumber(), goTo, parent);
    // Closing the window takes its marks away, unless a later try has replaced them.
    QObject::connect(dryRunWindow, &QObject::destroyed, target, [target, shown = std::weak_ptr(marks)] {
        const std::shared_ptr<const TraceDryRun> current = shown.lock();
        if (target && current && target->Document().TryMarks() == current.get())
            target->Document().SetTryMarks(nullptr);
    });
    dryRunWindow->show();
}

} // namespace trace::ui
