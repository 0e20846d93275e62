#pragma once

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class MessageSink;
} // namespace platform

namespace trace {

class TraceSetup;

// Sends a real-time document's setup to the analyzer: the trace parameters, the event patterns
// (`eventCount` events: the view's count, 8 or 4 on the Kestrel board) and the sequencer levels. Each
// command is waited for before the next is submitted; a failed one shows its own message and the next
// is sent all the same. True when all three arrived: a capture must not start on a setup the analyzer
// does not hold.
bool SendTraceSetup(analyzer::AnalyzerLink& link, platform::MessageSink& messages, const TraceSetup& setup,
                    int eventCount);

} // namespace trace
