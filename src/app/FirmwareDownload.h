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

// Sends an Intel HEX file to the analyzer, one data record per link command 1, each only after the
// previous one was acknowledged. Every step runs on the user-interface thread: a record's completion
// (on the link's worker) posts the next step instead of calling it, so the chain never nests however
// many records the file holds.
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

inline constexpr std::uint32_t kFirmwareRecordCommand = 1;
inline constexpr const char* kNoFirmwareFileMessage =
    "No firmware file was chosen. Choose an Intel HEX file with Browse.";

// The progress label: the share of the file's records handled so far, "0%" .. "100%".
std::string FirmwarePercentText(std::uint32_t recordNumber, std::uint32_t recordTotal);

} // namespace app
