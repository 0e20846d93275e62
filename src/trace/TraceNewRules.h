#pragma once

#include "platform/DataFolders.h"
#include "trace/TraceWindowRules.h"

#include <functional>
#include <string>

namespace trace {

class CVantorDoc;

// What File > New State or Waveform ends in. There is at most one live trace document, with at most
// one state view and one waveform view.
enum class TraceNewAction {
    OpenedDemoFile,       // demo mode: the stored capture was opened
    RefuseSecondLiveView, // show kLiveViewExistsMessage; sourceTraceDocument has been cleared
    BringLiveViewToFront,
    AddViewToLiveDocument, // a new child window on the live document, with a view of the asked kind
    CreateLiveDocument,
};

// The notes of the trace type between a File > New and the document it creates.
struct TraceNewState {
    TraceViewKind newViewKind = TraceViewKind::Waveform; // of the last File > New: waveform or state
    bool newIsRealTime = false;                          // the trace document being created is the live one
    const CVantorDoc* sourceTraceDocument = nullptr; // a saved trace from which a live window was asked for

    // Cleared before a trace file is opened.
    void ClearForOpen() {
        newViewKind = TraceViewKind::Waveform;
        newIsRealTime = false;
    }
};

struct TraceNewContext {
    bool demoMode = false;
    bool liveViewOfKindExists = false;
    bool liveDocumentExists = false;
    // Where the stored captures of demo mode are found.
    platform::DataFolders folders;
    // Opens a stored trace file as a document; false when it could not be opened.
    std::function<bool(const std::string& path)> openTraceFile;
};

inline constexpr const char* kLiveViewExistsMessage =
    "A real-time view already exists. Close the real-time view before creating a new one.";

// The stored capture shown in demo mode: Trigger2.tra for the state view, Trigger1.tra for waveforms,
// from the working directory or the program's data folders. When no folder holds it, the name in the
// working directory, so that the failed open names where it was looked for first.
std::string DemoCaptureFile(const platform::DataFolders& folders, TraceViewKind kind);

// Applies the File New rules for a trace view of `kind` (State or Waveform), updating the notes as the
// new document will read them.
TraceNewAction NewTraceView(TraceNewState& state, TraceViewKind kind, const TraceNewContext& context);

} // namespace trace
