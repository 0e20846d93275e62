/*
 * Decides what a request for a new trace view ends in, leaving the window work to the caller
 * through the returned action. A demo capture is tried first, then a live view or document already
 * open, and only then is a new live document asked for.
 */
#include "app/TraceNewRules.h"

#include <filesystem>

namespace app {

std::string DemoCaptureFile(const platform::DataFolders& folders, int viewKind) {
    const char* name = viewKind == kStateView ? "Trigger2.tra" : "Trigger1.tra";
    const std::filesystem::path found = folders.FindDataFile(name);
    return (found.empty() ? folders.WorkingDirectory() / name : found).string();
}

TraceNewAction NewTraceView(AppState& state, int viewKind, const TraceNewContext& context) {
    state.newViewKind = viewKind == kStateView ? kStateView : kWaveformView;
    state.newIsRealTime = true;

    if (context.demoMode && state.sourceTraceDocument == nullptr && context.openTraceFile) {
        // Cleared before the callback so that the document being opened reads it as stored; a
        // failed open sets it back and continues with the live rules.
        state.newIsRealTime = false;
        if (context.openTraceFile(DemoCaptureFile(context.folders, state.newViewKind)))
            return TraceNewAction::OpenedDemoFile;
        state.newIsRealTime = true;
    }

    if (context.liveViewOfKindExists || context.liveDocumentExists) {
        if (state.sourceTraceDocument != nullptr) {
            state.sourceTraceDocument = nullptr;
            return TraceNewAction::RefuseSecondLiveView;
        }
        return context.liveViewOfKindExists ? TraceNewAction::BringLiveViewToFront
                                            : TraceNewAction::AddViewToLiveDocument;
    }
    return TraceNewAction::CreateLiveDocument;
}

} // namespace app
