#include "trace/ui/TraceWindows.h"

#include "app/AppState.h"
#include "app/TraceNewRules.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CNewTraceWindowDialog.h"
#include "display/ui/WaveformPane.h"
#include "link/AnalyzerLink.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "platform/ui/DocTemplate.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceDataFile.h"
#include "trace/TraceUpload.h"
#include "trace/ui/CChildFrame.h"

#include "display/ui/CDefineSignalDialog.h"
#include "trace/ui/CTraceView.h"

#include <QAction>
#include <QMdiArea>
#include <QTimer>

#include <algorithm>

namespace trace::ui {

namespace {

// The main frame's view kinds (0 waveform, 1 state) as window kinds.
TraceViewKind KindOf(int viewKind) {
    return viewKind == app::kStateView ? TraceViewKind::State : TraceViewKind::Waveform;
}

} // namespace

TraceWindows::TraceWindows(const TraceWindowServices& base, QMdiArea& area) : services(base), area(area) {
    if (!services.analyzerUpload && services.link && services.messages && services.clock && services.waiter) {
        ownUpload = std::make_unique<TraceUpload>(*services.link, *services.messages, *services.clock,
                                                  *services.waiter);
        services.analyzerUpload = ownUpload.get();
    }
    services.newRealTimeFrom = [this](const CVantorDoc& source, TraceViewKind kind) {
        NewRealTimeWindow(&source, kind);
    };
    services.switchView = [this](CChildFrame* frame) { SwitchView(frame); };
    services.openPowerZoom = [this](CChildFrame* frame) { OpenPowerZoom(frame); };
    askNewTraceWindow = [this]() -> std::optional<bool> {
        if (!services.profile)
            return false;
        app::ui::CNewTraceWindowDialog dialog(*services.profile, this->area.window());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.OpenNew()->isChecked();
    };
    services.frameClosed = [this](CChildFrame* frame) { FrameClosed(frame); };
}

TraceWindows::~TraceWindows() {
    // Windows still open go first: their views let go of the documents.
    const std::vector<CChildFrame*> open = frames;
    for (CChildFrame* frame : open)
        delete frame;
    documents.clear();
}

void TraceWindows::Install(app::ui::CMainFrame& frame, platform::DocTemplateRegistry& templates,
                           int traceType) {
    app::ui::TraceWindowHooks hooks;
    hooks.liveViewExists = [this](int viewKind) { return FrameOf(liveDoc, KindOf(viewKind)) != nullptr; };
    hooks.liveDocumentExists = [this] { return liveDoc != nullptr; };
    hooks.bringLiveViewToFront = [this](int viewKind) {
        if (CChildFrame* f = FrameOf(liveDoc, KindOf(viewKind)))
            this->area.setActiveSubWindow(f);
    };
    hooks.addViewToLiveDocument = [this](int viewKind) {
        if (liveDoc)
            Show(MakeFrame(*liveDoc, KindOf(viewKind)));
    };
    hooks.createLiveDocument = [this](int viewKind) { NewRealTimeWindow(nullptr, KindOf(viewKind)); };
    hooks.openTraceFile = [this](const std::string& path, int viewKind) {
        return OpenTraceFile(path, KindOf(viewKind)) != nullptr;
    };
    hooks.defineSignals = [this](int) {
        if (!services.catalogs)
            return;
        display::ui::CDefineSignalDialog dialog(*services.catalogs, this->area.window());
        dialog.exec();
    };
    hooks.activeViewIsLiveTrace = [this] {
        auto* f = dynamic_cast<CChildFrame*>(this->area.activeSubWindow());
        return f != nullptr && f->Document().IsRealTime();
    };
    frame.SetTraceHooks(hooks);
    // The trace windows made from now on tell the main frame's prompt pane what a capture is doing.
    services.showPrompt = [&frame](const std::string& text) { frame.ShowPrompt(QString::fromStdString(text)); };

    // The Search menu's commands and Edit > Copy go to the active trace view; their enabling follows it.
    using Command = CTraceView::Command;
    const std::pair<const char*, Command> commands[] = {
        {"goTrigger", Command::Trigger},
        {"goMarker1", Command::Marker1},
        {"goMarker2", Command::Marker2},
        {"goStart", Command::Start},
        {"goEnd", Command::End},
        {"goSample", Command::SampleNumber},
        {"findPattern", Command::FindPattern},
        {"findNext", Command::FindNext},
        {"findPrevious", Command::FindPrevious},
        {"filter", Command::Filter},
        {"zoomIn", Command::ZoomIn},
        {"zoomOut", Command::ZoomOut},
        {"zoomFit", Command::ZoomFit},
        {"editCopy", Command::Copy},
    };
    routed.clear();
    for (const auto& [name, command] : commands) {
        QAction* action = frame.Action(name);
        if (!action)
            continue;
        action->setProperty("routed", true);
        const Command c = command;
        connect(action, &QAction::triggered, this, [this, c] {
            if (CChildFrame* f = ActiveFrame(); f && f->View())
                f->View()->Run(c);
            RefreshCommands();
        });
        routed.push_back({action, command});
    }
    // The waveform ruler's choice of times or sample numbers is kept in the settings for every window.
    if (QAction* ruler = frame.Action("rulerSamples"); ruler && services.profile) {
        ruler->setCheckable(true);
        ruler->setChecked(
            services.profile->GetInt(platform::keys::kDisplay, platform::keys::kRulerSampleNumbers, 0) != 0);
        connect(ruler, &QAction::toggled, this, [this](bool on) {
            services.profile->SetInt(platform::keys::kDisplay, platform::keys::kRulerSampleNumbers,
                                     on ? 1 : 0);
            for (CChildFrame* f : frames)
                if (f->View() && f->View()->Waveform())
                    f->View()->Waveform()->Redraw();
        });
    }
    connect(&area, &QMdiArea::subWindowActivated, this, [this] { RefreshCommands(); });
    commandTimer.setInterval(250);
    connect(&commandTimer, &QTimer::timeout, this, [this] { RefreshCommands(); });
    commandTimer.start();
    RefreshCommands();
    // A file opened from File Open shows its waveform (variant 0); a new document the kind asked for.
    templates.SetFactory(traceType, [this](const std::string& path, int variant) -> QMdiSubWindow* {
        if (path.empty()) {
            if (liveDoc) {
                services.messages->Show(app::kLiveViewExistsMessage);
                return nullptr;
            }
            auto* doc = new CVantorDoc(
                {services.catalogs,
                 services.link ? services.link->Capabilities() : analyzer::BoardCapabilities{},
                 services.messages, services.link, services.analyzerUpload, services.clock, services.waiter},
                true);
            documents.emplace_back(doc);
            liveDoc = doc;
            return MakeFrame(*doc, KindOf(variant));
        }
        auto doc = std::make_unique<CVantorDoc>(
            TraceDocContext{services.catalogs,
                            services.link ? services.link->Capabilities() : analyzer::BoardCapabilities{},
                            services.messages, nullptr, nullptr, services.clock, services.waiter},
            false);
        if (!TraceDataFile::Read(*doc, path, *services.messages))
            return nullptr;
        CVantorDoc& ref = *doc;
        documents.push_back(std::move(doc));
        return MakeFrame(ref, KindOf(variant));
    });
}

CChildFrame* TraceWindows::MakeFrame(CVantorDoc& doc, TraceViewKind kind) {
    auto* frame = new CChildFrame(doc, services, kind);
    frames.push_back(frame);
    return frame;
}

CChildFrame* TraceWindows::Show(CChildFrame* frame) {
    if (!frame)
        return nullptr;
    area.addSubWindow(frame);
    // The frame's own width, at most the width of the main window's client area.
    frame->resize(std::min(frame->width(), std::max(200, area.viewport()->width())), frame->height());
    frame->show();
    area.setActiveSubWindow(frame);
    return frame;
}

CChildFrame* TraceWindows::NewRealTimeWindow(const CVantorDoc* source, TraceViewKind kind) {
    if (liveDoc) {
        if (services.messages)
            services.messages->Show(app::kLiveViewExistsMessage);
        return nullptr;
    }
    TraceDocContext context{services.catalogs,
                            services.link ? services.link->Capabilities() : analyzer::BoardCapabilities{},
                            services.messages,
                            services.link,
                            services.analyzerUpload,
                            services.clock,
                            services.waiter};
    documents.push_back(std::make_unique<CVantorDoc>(context, true, source));
    liveDoc = documents.back().get();
    return Show(MakeFrame(*liveDoc, kind));
}

CChildFrame* TraceWindows::OpenTraceFile(const std::string& path, TraceViewKind kind) {
    if (!services.messages)
        return nullptr;
    TraceDocContext context{
        services.catalogs, services.link ? services.link->Capabilities() : analyzer::BoardCapabilities{},
        services.messages, nullptr,
        nullptr,           services.clock,
        services.waiter};
    auto doc = std::make_unique<CVantorDoc>(context, false);
    if (!TraceDataFile::Read(*doc, path, *services.messages))
        return nullptr;
    documents.push_back(std::move(doc));
    return Show(MakeFrame(*documents.back(), kind));
}

void TraceWindows::SwitchView(CChildFrame* frame) {
    if (!frame || frame->Kind() == TraceViewKind::PowerZoom)
        return;
    const TraceViewKind other =
        frame->Kind() == TraceViewKind::State ? TraceViewKind::Waveform : TraceViewKind::State;
    if (CChildFrame* shown = FrameOf(&frame->Document(), other)) {
        area.setActiveSubWindow(shown);
        return;
    }
    const std::optional<bool> openNew = askNewTraceWindow ? askNewTraceWindow() : std::optional<bool>(false);
    if (!openNew)
        return;
    if (*openNew) {
        CChildFrame* made = Show(MakeFrame(frame->Document(), other));
        if (made && made->View())
            made->View()->CenterOn(frame->View()->MiddleSample());
    } else {
        frame->ChangeKind(other);
    }
}

CChildFrame* TraceWindows::OpenPowerZoom(CChildFrame* frame) {
    if (!frame)
        return nullptr;
    if (CChildFrame* shown = FrameOf(&frame->Document(), TraceViewKind::PowerZoom)) {
        area.setActiveSubWindow(shown);
        return shown;
    }
    return Show(MakeFrame(frame->Document(), TraceViewKind::PowerZoom));
}

CChildFrame* TraceWindows::ActiveFrame() const {
    return dynamic_cast<CChildFrame*>(area.activeSubWindow());
}

void TraceWindows::RefreshCommands() {
    CChildFrame* f = ActiveFrame();
    for (const auto& [action, command] : routed)
        action->setEnabled(f != nullptr && f->View() != nullptr && f->View()->CanRun(command));
}

CChildFrame* TraceWindows::FrameOf(const CVantorDoc* doc) const {
    for (CChildFrame* f : frames)
        if (&f->Document() == doc)
            return f;
    return nullptr;
}

CChildFrame* TraceWindows::FrameOf(const CVantorDoc* doc, TraceViewKind kind) const {
    for (CChildFrame* f : frames)
        if (&f->Document() == doc && f->Kind() == kind)
            return f;
    return nullptr;
}

void TraceWindows::FrameClosed(CChildFrame* frame) {
    frames.erase(std::remove(frames.begin(), frames.end(), frame), frames.end());
    CVantorDoc* doc = &frame->Document();
    if (FrameOf(doc))
        return;
    if (doc == liveDoc)
        liveDoc = nullptr;
    documents.erase(std::remove_if(documents.begin(), documents.end(),
                                   [doc](const std::unique_ptr<CVantorDoc>& d) { return d.get() == doc; }),
                    documents.end());
}

} // namespace trace::ui
