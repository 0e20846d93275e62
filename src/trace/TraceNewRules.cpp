/*
 * Decides what a request for a new state or waveform view leads to, leaving notes in the shared
 * TraceNewState for the document that follows. Demo mode first tries a stored capture. Without
 * one, the live rules choose between refusing, raising a view, adding one and creating a document.
 */
#include "trace/TraceNewRules.h"

#include <filesystem>

namespace trace {

std::string DemoCaptureFile(const platform::DataFolders& folders, TraceViewKind kind) {
    const char* name = kind == TraceViewKind::State ? "Trigger2.tra" : "Trigger1.tra";
    const std::filesystem::path found = folders.FindDataFile(name);
    return (found.empty() ? folders.WorkingDirectory() / name : found).string();
}

TraceNewAction NewTraceView(TraceNewState& state, TraceViewKind kind, const TraceNewContext& context) {
    state.newViewKind = kind == TraceViewKind::State ? TraceViewKind::State : TraceViewKind::Waveform;
    state.newIsRealTime = true;

    if (context.demoMode && state.sourceTraceDocument == nullptr && context.openTraceFile) {
        // Must be cleared before the open, because the document created there reads it; a failed
        // open sets it again for the live path.
        state.newIsRealTime = false;
        if (context.openTraceFile(DemoCaptureFile(context.folders, state.newViewKind)))
            return TraceNewAction::OpenedDemoFile;
        state.newIsRealTime = true;
    }

    if (context.liveViewOfKindExists || context.liveDocumentExists) {
        if (state.sourceTraceDocument != nullptr) {
            // Cleared with the refusal, so a repeated request is not refused for the same source.
            state.sourceTraceDocument = nullptr;
            return TraceNewAction::RefuseSecondLiveView;
        }
        return context.liveViewOfKindExists ? TraceNewAction::BringLiveViewToFront
                                            : TraceNewAction::AddViewToLiveDocument;
    }
    return TraceNewAction::CreateLiveDocument;
}

} // namespace trace
