#include "trace/ui/TraceWindows.h"

#include "display/ui/CDefineSignalDialog.h"
#include "display/ui/WaveformPane.h"
#include "link/AnalyzerLink.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "platform/ui/WindowManager.h"
#include "shell/ui/CNewTraceWindowDialog.h"
#include "shell/ui/Shell.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceDataFile.h"
#include "trace/ui/CChildFrame.h"
#include "trace/ui/CTraceView.h"

#include <QMdiArea>

#include <algorithm>

namespace trace::ui {

namespace {

// The New items' variants (1 state, 0 waveform) as window kinds.
TraceViewKind KindOf(int variant) {
    // Any number other than 1 gives a waveform; no variant yields the power zoom kind.
    return variant == 1 ? TraceViewKind::State : TraceViewKind::Waveform;
}

} // namespace

TraceWindows::TraceWindows(const TraceWindowServices& base, shell::ui::Shell& shell,
                           const platform::DataFolders& folders, int traceType)
    : services(base), commandShell(&shell), windows(shell.Windows()), folders(folders), traceType(traceType),
      analyzerUpload(base.link, base.messages, base.clock, base.waiter),
      savedTraces(*this, [this] { return windows.Area().window(); }) {
    askNewTraceWindow = [this]() -> std::optional<bool> {
        shell::ui::CNewTraceWindowDialog dialog(services.profile, windows.Area().window());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.OpenNew()->isChecked();
    };
    Register();
}

TraceWindows::~TraceWindows() {
    // The window manager reference came from the shell, so with the shell gone neither may be
    // touched.
    if (!commandShell)
        return;
    // The registered callbacks capture this object, so they are withdrawn before anything is torn
    // down. Frames() returns its own vector, which keeps the loop below valid while windows are
    // deleted.
    commandShell->RemoveTarget(commands);
    windows.RemoveType(traceType);
    // The trace windows go while the analyzer's upload is still here; their documents go with them.
    for (CChildFrame* frame : Frames())
        delete frame;
}

void TraceWindows::Register() {
    platform::ui::DocumentKind<CVantorDoc> kind;
    kind.create = [this](int) { return std::make_unique<CVantorDoc>(Context(true), true); };
    kind.open = [this](const std::string& path) {
        newState.ClearForOpen();
        return ReadTraceFile(path);
    };
    // A file opened from File Open shows its waveform (variant 0); a new document the kind asked for.
    kind.frame = [this](CVantorDoc& doc, int variant) -> platform::ui::DocumentFrame* {
        return MakeFrame(doc, KindOf(variant));
    };
    kind.newWindow = [this](int variant) -> platform::ui::DocumentFrame* { return New(KindOf(variant)); };
    // State and Waveform are offered while the live trace has no window of their kind.
    kind.canNew = [this](int variant) { return FrameOf(RealTimeDocument(), KindOf(variant)) == nullptr; };
    windows.RegisterType(traceType, std::move(kind));

    namespace keys = platform::keys;
    // The waveform ruler's choice of times or sample numbers is kept in the settings for every window.
    commands.Add(
        shell::CommandId::RulerSampleNumbers,
        [this] {
            const bool on = services.profile.GetInt(keys::kDisplay, keys::kRulerSampleNumbers, 0) == 0;
            services.profile.SetInt(keys::kDisplay, keys::kRulerSampleNumbers, on ? 1 : 0);
            for (CChildFrame* f : Frames())
                if (f->View() && f->View()->Waveform())
                    f->View()->Waveform()->Redraw();
        },
        {}, [this] { return services.profile.GetInt(keys::kDisplay, keys::kRulerSampleNumbers, 0) != 0; });
    commands.Add(shell::CommandId::DefineSignals, [this] {
        display::ui::CDefineSignalDialog dialog(services.catalogs, windows.Area().window());
        dialog.exec();
    });
    commands.Add(
        shell::CommandId::Compare, [this] { savedTraces.Compare(); },
        [this] { return savedTraces.CanCompare(); });
    commandShell->AddTarget(commands);
}

// Only a real-time document receives the analyzer link and the shared upload. One read from a file
// gets null for both, but still gets the link's capabilities.
TraceDocContext TraceWindows::Context(bool realTime) {
    return {&services.catalogs,
            services.link.Capabilities(),
            &services.messages,
            realTime ? &services.link : nullptr,
            realTime ? &analyzerUpload : nullptr,
            &services.clock,
            &services.waiter};
}

std::unique_ptr<CVantorDoc> TraceWindows::ReadTraceFile(const std::string& path) {
    // Built as a document that is not real-time; if the read fails it is destroyed here and the
    // caller gets null.
    auto doc = std::make_unique<CVantorDoc>(Context(false), false);
    if (!TraceDataFile::Read(*doc, path, services.messages))
        return nullptr;
    return doc;
}

CChildFrame* TraceWindows::New(TraceViewKind kind) {
    CVantorDoc* live = RealTimeDocument();
    TraceNewContext context;
    context.demoMode = services.link.IsDemoMode();
    context.liveViewOfKindExists = FrameOf(live, kind) != nullptr;
    context.liveDocumentExists = live != nullptr;
    context.folders = folders;
    CChildFrame* opened = nullptr;
    // Hands NewTraceView a way to open a stored capture without knowing about windows. The frame
    // comes back through the local `opened`, captured by reference, so the callback must not be
    // kept beyond this call.
    context.openTraceFile = [this, kind, &opened](const std::string& path) {
        opened = OpenTraceFile(path, kind);
        return opened != nullptr;
    };
    switch (NewTraceView(newState, kind, context)) {
    case TraceNewAction::OpenedDemoFile:
        return opened;
    case TraceNewAction::RefuseSecondLiveView:
        services.messages.Show(kLiveViewExistsMessage);
        return nullptr;
    case TraceNewAction::BringLiveViewToFront: {
        CChildFrame* shown = FrameOf(live, kind);
        windows.Activate(shown);
        return shown;
    }
    case TraceNewAction::AddViewToLiveDocument:
        return Show(MakeFrame(*live, kind));
    case TraceNewAction::CreateLiveDocument: {
        // Taken and cleared before use, so that the next new document does not copy the same
        // source again.
        const CVantorDoc* source = newState.sourceTraceDocument;
        newState.sourceTraceDocument = nullptr;
        return NewRealTimeWindow(source, kind);
    }
    }
    return nullptr;
}

void TraceWindows::NewRealTimeFrom(const CVantorDoc& source, TraceViewKind kind) {
    // The source travels through newState so that the request still passes the rules in New, which
    // may choose something other than creating a document.
    newState.sourceTraceDocument = &source;
    New(kind);
}

CChildFrame* TraceWindows::NewRealTimeWindow(const CVantorDoc* source, TraceViewKind kind) {
    // Checked here as well as in New's rules, because this method can be called directly.
    if (RealTimeDocument()) {
        services.messages.Show(kLiveViewExistsMessage);
        return nullptr;
    }
    // The manager takes ownership first, and the frame is then built on the reference it returns.
    CVantorDoc& doc = windows.Adopt(std::make_unique<CVantorDoc>(Context(true), true, source), traceType);
    return Show(MakeFrame(doc, kind));
}

CChildFrame* TraceWindows::OpenTraceFile(const std::string& path, TraceViewKind kind) {
    // Reading comes before adoption, so a file that cannot be read leaves neither a document nor a
    // window behind.
    std::unique_ptr<CVantorDoc> read = ReadTraceFile(path);
    if (!read)
        return nullptr;
    CVantorDoc& doc = windows.Adopt(std::move(read), traceType);
    return Show(MakeFrame(doc, kind));
}

CChildFrame* TraceWindows::MakeFrame(CVantorDoc& doc, TraceViewKind kind) {
    // Created without a parent; Show places it in the MDI area.
    return new CChildFrame(doc, services, *this, kind);
}

CChildFrame* TraceWindows::Show(CChildFrame* frame) {
    QMdiArea& area = windows.Area();
    // Added and sized before being shown. The width limit never drops below 200: a 1500 wide frame
    // becomes 1200 in a 1200 wide viewport, but 200 in a 150 wide one.
    area.addSubWindow(frame);
    // The frame's own width, at most the width of the main window's client area.
    frame->resize(std::min(frame->width(), std::max(200, area.viewport()->width())), frame->height());
    windows.Show(frame);
    return frame;
}

void TraceWindows::SwitchView(CChildFrame& frame) {
    // A power zoom window has no counterpart to switch to.
    if (frame.Kind() == TraceViewKind::PowerZoom)
        return;
    const TraceViewKind other =
        frame.Kind() == TraceViewKind::State ? TraceViewKind::Waveform : TraceViewKind::State;
    if (CChildFrame* shown = FrameOf(&frame.Document(), other)) {
        windows.Activate(shown);
        return;
    }
    const std::optional<bool> openNew = askNewTraceWindow();
    if (!openNew)
        return;
    if (*openNew) {
        // The new window opens at the sample in the middle of the old one, so the user keeps their
        // place. Centring follows Show, once the frame has been given its size.
        CChildFrame* made = Show(MakeFrame(frame.Document(), other));
        if (made->View())
            made->View()->CenterOn(frame.View()->MiddleSample());
    } else {
        // Reuses the same frame, so no second window appears.
        frame.ChangeKind(other);
    }
}

void TraceWindows::OpenPowerZoom(CChildFrame& frame) {
    // Matched by document, so each trace can have its own power zoom window while a repeated
    // request reuses the existing one.
    if (CChildFrame* shown = FrameOf(&frame.Document(), TraceViewKind::PowerZoom)) {
        windows.Activate(shown);
        return;
    }
    Show(MakeFrame(frame.Document(), TraceViewKind::PowerZoom));
}

void TraceWindows::TryOnSavedTrace(CChildFrame& frame, const TraceSetup& setup) {
    savedTraces.TryOnSavedTrace(frame, setup);
}

void TraceWindows::ShowPrompt(const std::string& text) {
    windows.ShowPrompt(text);
}

std::vector<CChildFrame*> TraceWindows::Frames() const {
    std::vector<CChildFrame*> frames;
    // The cast drops windows of other document types, so callers see trace windows only.
    for (platform::ui::DocumentFrame* f : windows.Frames())
        if (auto* trace = qobject_cast<CChildFrame*>(f))
            frames.push_back(trace);
    return frames;
}

CChildFrame* TraceWindows::ActiveFrame() const {
    // Null when no window is active or the active one is not a trace window.
    return qobject_cast<CChildFrame*>(windows.ActiveFrame());
}

CVantorDoc* TraceWindows::RealTimeDocument() const {
    // Found through its windows, so a live document counts only while a trace window shows it;
    // between Adopt and Show it is not yet visible here.
    for (CChildFrame* f : Frames())
        if (f->Document().IsRealTime())
            return &f->Document();
    return nullptr;
}

CChildFrame* TraceWindows::FrameOf(const CVantorDoc* doc, TraceViewKind kind) const {
    // Accepting null lets callers pass RealTimeDocument() straight in: without a live document no
    // window matches, and New State and New Waveform are both offered.
    if (!doc)
        return nullptr;
    for (CChildFrame* f : Frames())
        if (&f->Document() == doc && f->Kind() == kind)
            return f;
    return nullptr;
}

} // namespace trace::ui
