#pragma once

#include "trace/TraceWindowRules.h"

#include <functional>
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
class TraceUpload;
} // namespace trace

namespace trace::ui {

class CChildFrame;

// What the trace windows work with; everything is owned by the application.
struct TraceWindowServices {
    analyzer::AnalyzerLink* link = nullptr;
    platform::Profile* profile = nullptr;
    platform::MessageSink* messages = nullptr;
    platform::WaitHelper* waiter = nullptr;
    platform::Clock* clock = nullptr;
    signals::SignalCatalogs* catalogs = nullptr;
    TraceUpload* analyzerUpload = nullptr;
    // Start in a saved trace asks for a real-time window of the same kind whose document copies `source`.
    std::function<void(const CVantorDoc& source, TraceViewKind kind)> newRealTimeFrom;
    // The frame's view switch (waveform and state) and its power zoom button.
    std::function<void(CChildFrame* frame)> switchView;
    std::function<void(CChildFrame* frame)> openPowerZoom;
    // A frame closes: the owner lets go of the document when it was the last frame on it.
    std::function<void(CChildFrame* frame)> frameClosed;
    // The main status bar's prompt: what a capture or an upload is doing; empty clears it.
    std::function<void(const std::string& text)> showPrompt;
};

} // namespace trace::ui
