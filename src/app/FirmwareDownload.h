#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class MessageSink;
class UiDispatcher;
} // namespace platform

namespace analyzer {
class AnalyzerLink;
}

namespace app {

// Sends an Intel HEX file to the analyzer, one data record per firmware record command, each only after
// the previous one was acknowledged. A record's completion (on a link thread) walks on to the next
// record and submits it; the chain never nests however many records the file holds, as the link
// never completes a command inside its Submit. Progress, messages and the end are posted to the
// user-interface thread.
class FirmwareDownload {
public:
    struct Listener {
        std::function<void(std::uint32_t total)> started;
        std::function<void(std::uint32_t recordNumber)> progress;
        // The download ended; `complete` when every record went out (the dialog then closes).
        std::function<void(bool complete)> ended;
    };

    FirmwareDownload(analyzer::AnalyzerLink& link, platform::UiDispatcher& ui,
                     platform::MessageSink& messages, Listener listener);
    ~FirmwareDownload();

    // Reads the file and sends its first record; false (with its message shown) when no file was chosen
    // or it cannot be read.
    bool Start(const std::string& path);
    // The dialog is closing: no further record is sent and no listener is called.
    void Cancel();
    bool Running() const;

private:
    struct Run;
    static void HandleNext(const std::shared_ptr<Run>& run);

    analyzer::AnalyzerLink& link;
    platform::UiDispatcher& ui;
    platform::MessageSink& messages;
    Listener listener;
    std::shared_ptr<Run> current;
};

inline constexpr const char* kNoFirmwareFileMessage =
    "No firmware file was chosen. Choose an Intel HEX file with Browse.";

// The progress label: the share of the file's records handled so far, "0%" .. "100%".
std::string FirmwarePercentText(std::uint32_t recordNumber, std::uint32_t recordTotal);

} // namespace app
