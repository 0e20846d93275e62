#pragma once

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class MessageSink;
class WaitHelper;
} // namespace platform

namespace trace {

class TraceSetup;

// Sends a real-time document's setup to the analyzer: the trace parameters (command 8), the event
// patterns (command 7, `eventCount` events: the view's count, 8 or 4 on the Kestrel board) and the
// sequencer levels (command 6). Each command is waited for before the next is submitted; a failed one
// shows its own message and the next is sent all the same. The builders must have been registered
// (TraceBlocks::RegisterBuilders). `owner` becomes the commands' owner. True when all three arrived:
// a capture must not start on a setup the analyzer does not hold.
bool SendTraceSetup(analyzer::AnalyzerLink& link, platform::WaitHelper& waiter,
                    platform::MessageSink& messages, const TraceSetup& setup, int eventCount,
                    void* owner = nullptr);

} // namespace trace
