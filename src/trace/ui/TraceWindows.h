#pragma once

#include "platform/DataFolders.h"
#include "shell/CommandTable.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceNewRules.h"
#include "trace/TraceUpload.h"
#include "trace/ui/CTraceView.h"
#include "trace/ui/SavedTraceTools.h"
#include "trace/ui/TraceWindowServices.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class WindowManager;
}
namespace shell::ui {
class Shell;
}

namespace trace::ui {

class CChildFrame;

// The window half of the trace type: it gives the shell's window manager the trace documents and
// their windows, and keeps the trace type's rules: at most one real-time document on the analyzer's
// upload, with at most one state and one waveform window, the stored captures of demo mode, the view
// switch and the power zoom window. The documents and windows themselves belong to the window manager.
// Registers the trace block builders on the link and the program-wide trace commands (the waveform
// ruler, Define Signals) with the shell; goes before the shell does.
class TraceWindows : public QObject, public TraceFrameHost {
    Q_OBJECT
public:
    TraceWindows(const TraceWindowServices& services, shell::ui::Shell& shell,
                 const platform::DataFolders& folders, int traceType);
    ~TraceWindows() override;

    // File New State or Waveform: the trace File New rules. The window shown or brought forward; null
    // when there is none (the message has been shown where one is due).
    CChildFrame* New(TraceViewKind kind);
    // A window of `kind` on a new real-time document (copying the lists and setup of `source` when
    // given); null when a real-time document exists already (the message has been shown).
    CChildFrame* NewRealTimeWindow(const CVantorDoc* source = nullptr,
                                   TraceViewKind kind = TraceViewKind::State);
    // A window of `kind` on the document read from `path`; null when the file could not be read.
    CChildFrame* OpenTraceFile(const std::string& path, TraceViewKind kind = TraceViewKind::Waveform);

    // TraceFrameHost. The view switch: the document's window of the other kind comes forward, or the
    // New Trace Window dialog decides between switching this window and opening a new one. The power
    // zoom window of the frame's document comes forward, or one is opened.
    void NewRealTimeFrom(const CVantorDoc& source, TraceViewKind kind) override;
    void SwitchView(CChildFrame& frame) override;
    void OpenPowerZoom(CChildFrame& frame) override;
    void ShowPrompt(const std::string& text) override;
    void TryOnSavedTrace(CChildFrame& frame, const TraceSetup& setup) override;
    // View > Compare and Try on Saved Trace.
    SavedTraceTools& SavedTraces() { return savedTraces; }

    // The New Trace Window dialog's answer; tests replace it. Empty = cancelled, else true = open new.
    std::function<std::optional<bool>()> askNewTraceWindow;

    CVantorDoc* RealTimeDocument() const;
    // The trace windows, in the order they were shown.
    std::vector<CChildFrame*> Frames() const;
    CChildFrame* ActiveFrame() const;
    TraceUpload& AnalyzerUpload() { return analyzerUpload; }

private:
    void Register();
    TraceDocContext Context(bool realTime);
    std::unique_ptr<CVantorDoc> ReadTraceFile(const std::string& path);
    CChildFrame* MakeFrame(CVantorDoc& doc, TraceViewKind kind);
    CChildFrame* Show(CChildFrame* frame);
    CChildFrame* FrameOf(const CVantorDoc* doc, TraceViewKind kind) const;

    TraceWindowServices services;
    // Should the shell go first, its window manager has taken the trace windows with it.
    QPointer<shell::ui::Shell> commandShell;
    platform::ui::WindowManager& windows;
    platform::DataFolders folders;
    const int traceType;
    TraceUpload analyzerUpload;
    TraceNewState newState;
    // The waveform ruler and Define Signals: they need no trace window.
    shell::CommandTable commands;
    SavedTraceTools savedTraces;
};

} // namespace trace::ui
