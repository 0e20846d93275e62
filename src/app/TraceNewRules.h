#pragma once

#include "app/AppState.h"
#include "platform/DataFolders.h"

#include <functional>
#include <string>

namespace app {

// What File > New State or Waveform ends in. There is at most one live trace document, with at most
// one state view and one waveform view.
enum class TraceNewAction {
    OpenedDemoFile,       // demo mode: the stored capture was opened
    RefuseSecondLiveView, // show kLiveViewExistsMessage; sourceTraceDocument has been cleared
    BringLiveViewToFront,
    AddViewToLiveDocument, // a new child window on the live document, with a view of the asked kind
    CreateLiveDocument,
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
std::string DemoCaptureFile(const platform::DataFolders& folders, int viewKind);

// Applies the File New rules for a trace view of `viewKind` (kStateView or kWaveformView), updating the
// application's notes as the new document will read them.
TraceNewAction NewTraceView(AppState& state, int viewKind, const TraceNewContext& context);

} // namespace app
