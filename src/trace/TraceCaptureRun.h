#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class Clock;
class MessageSink;
class WaitHelper;
} // namespace platform

namespace trace {

class CVantorDoc;
class TraceUpload;

// A whole capture without windows, as the command line runs it: sends the real-time document's setup,
// starts the capture, watches its counts every 200 ms until it ends (stopping it when the time limit
// passes), takes it over, waits until every sample has been uploaded and saves the trace data file.
// `progress` receives a line whenever the counts change.
class TraceCaptureRun {
public:
    TraceCaptureRun(analyzer::AnalyzerLink& link, TraceUpload& upload, CVantorDoc& doc,
                    platform::Clock& clock, platform::WaitHelper& waiter, platform::MessageSink& messages,
                    std::function<void(const std::string&)> progress);

    // True when the file was written.
    bool Run(const std::filesystem::path& out, int timeoutSeconds);

private:
    analyzer::AnalyzerLink& link;
    TraceUpload& upload;
    CVantorDoc& doc;
    platform::Clock& clock;
    platform::WaitHelper& waiter;
    platform::MessageSink& messages;
    std::function<void(const std::string&)> progress;
};

} // namespace trace
