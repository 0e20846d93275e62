#pragma once

#include <cstdint>

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class Clock;
class MessageSink;
} // namespace platform
namespace signals {
class SignalList;
}

namespace trace {

// Searches the analyzer's capture buffer for event 0 of `pattern`, from sample index `start` forward or
// backward (the samples need not have been uploaded). `before` is the number of samples before the
// trigger. Sends the search sample, the search condition, the direction and the start, each waited
// for, a failed one showing its message while the next is still sent; then
// reads the search status at 441 until it reports the end, for at most 6 seconds. Returns the index of
// the match, or -1 after showing "No match found.", "Search timeout occurred." or the read error.
std::int32_t SearchInAnalyzer(analyzer::AnalyzerLink& link, platform::Clock& clock,
                              platform::MessageSink& messages, const signals::SignalList& pattern,
                              std::int32_t start, std::int32_t before, bool forward);

} // namespace trace
