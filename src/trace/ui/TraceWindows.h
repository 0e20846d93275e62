#pragma once

#include "trace/ui/CTraceView.h"
#include "trace/ui/TraceWindowServices.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMdiArea;
class QAction;
class QMdiSubWindow;

namespace app::ui {
class CMainFrame;
}
namespace platform {
class DocTemplateRegistry;
}

namespace trace {
class CVantorDoc;
class TraceUpload;
} // namespace trace

namespace trace::ui {

class CChildFrame;

// The trace documents of the program and their windows: the real-time document on the analyzer's
// upload (at most one), the documents read from trace data files, and the hooks through which the
// main frame's File New, Open and Save reach them.
class TraceWindows : public QObject {
    Q_OBJECT
public:
    // `services.analyzerUpload` may be null: the analyzer's upload is then made here. Registers the
    // trace block builders on the link.
    TraceWindows(const TraceWindowServices& services, QMdiArea& area);
    ~TraceWindows() override;

    // Plugs File New State / Waveform, File Open of trace files and the Save rule into the main frame.
    void Install(app::ui::CMainFrame& frame, platform::DocTemplateRegistry& templates, int traceType);

    // A window of `kind` on a new real-time document (copying the lists and setup of `source` when
    // given); null when a real-time document exists already (the message has been shown).
    CChildFrame* NewRealTimeWindow(const CVantorDoc* source = nullptr, TraceViewKind kind = TraceViewKind::State);
    // A window of `kind` on the document read from `path`; null when the file could not be read.
    CChildFrame* OpenTraceFile(const std::string& path, TraceViewKind kind = TraceViewKind::Waveform);
    // The view switch of `frame`: the document's window of the other kind comes forward, or the New
    // Trace Window dialog decides between switching this window and opening a new one.
    void SwitchView(CChildFrame* frame);
    // The power zoom window of the frame's document comes forward, or one is opened.
    CChildFrame* OpenPowerZoom(CChildFrame* frame);
    // The New Trace Window dialog's answer; tests replace it. Empty = cancelled, else true = open new.
    std::function<std::optional<bool>()> askNewTraceWindow;
    CVantorDoc* RealTimeDocument() const { return liveDoc; }
    const std::vector<CChildFrame*>& Frames() const { return frames; }
    TraceUpload& AnalyzerUpload() { return *services.analyzerUpload; }
    CChildFrame* ActiveFrame() const;
    // Enables the routed Search commands for the active trace window.
    void RefreshCommands();

private:
    CChildFrame* MakeFrame(CVantorDoc& doc, TraceViewKind kind);
    CChildFrame* Show(CChildFrame* frame);
    void FrameClosed(CChildFrame* frame);
    CChildFrame* FrameOf(const CVantorDoc* doc) const;
    CChildFrame* FrameOf(const CVantorDoc* doc, TraceViewKind kind) const;

    TraceWindowServices services;
    QMdiArea& area;
    std::unique_ptr<TraceUpload> ownUpload;
    std::vector<std::unique_ptr<CVantorDoc>> documents;
    std::vector<CChildFrame*> frames;
    CVantorDoc* liveDoc = nullptr;
    std::vector<std::pair<QAction*, CTraceView::Command>> routed;
    QTimer commandTimer;
};

} // namespace trace::ui
