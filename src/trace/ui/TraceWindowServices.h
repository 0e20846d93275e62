#pragma once

#include "trace/TraceWindowRules.h"

#include <string>

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class Clock;
class MessageSink;
class Profile;
class WaitHelper;
} // namespace platform
namespace signals {
class SignalCatalogs;
}

namespace trace {
class CVantorDoc;
class TraceSetup;
} // namespace trace

namespace trace::ui {

class CChildFrame;

// What the trace windows work with; everything is owned by the program.
struct TraceWindowServices {
    analyzer::AnalyzerLink& link;
    platform::Profile& profile;
    platform::MessageSink& messages;
    platform::WaitHelper& waiter;
    platform::Clock& clock;
    signals::SignalCatalogs& catalogs;
};

// What a trace window asks of the trace windows around it (TraceWindows).
class TraceFrameHost {
public:
    // Start in a saved trace: a real-time window of the same kind whose document copies `source`.
    virtual void NewRealTimeFrom(const CVantorDoc& source, TraceViewKind kind) = 0;
    // The frame's view switch (waveform and state) and its power zoom button.
    virtual void SwitchView(CChildFrame& frame) = 0;
    virtual void OpenPowerZoom(CChildFrame& frame) = 0;
    // The main status bar's prompt: what a capture or an upload is doing; empty clears it.
    virtual void ShowPrompt(const std::string& text) = 0;
    // Try on Saved Trace from the frame's setup dialog: `setup` run over the frame's own trace when it is
    // a saved one, else over one the user chooses, with the result in a window of its own.
    virtual void TryOnSavedTrace(CChildFrame& frame, const TraceSetup& setup) = 0;

protected:
    ~TraceFrameHost() = default;
};

} // namespace trace::ui
