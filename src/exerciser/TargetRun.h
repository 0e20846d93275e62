#pragma once

#include "exerciser/CaptureBuffer.h"
#include "exerciser/DataFile.h"
#include "exerciser/LinkSteps.h"
#include "exerciser/RunObserver.h"
#include "exerciser/TargetSetup.h"

#include <cstdint>
#include <vector>

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class MessageSink;
class UiDispatcher;
} // namespace platform

namespace exerciser {

class RunTimer;

// Runs a Target window's Go: sends the target setup (which claims the window on the bus), then moves the
// target memory range start..end in blocks of at most 248 bytes, one block per tick of the 50 ms
// transfer timer: filled from the value or the data file, or read back into the capture buffer and the
// output file. Stopping sends nothing: the target stays as last set up until the setup is sent again.
class TargetRun {
public:
    static constexpr int kTransferMs = 50;

    TargetRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
              platform::UiDispatcher& dispatcher, RunTimer& timer, RunObserver& observer);
    ~TargetRun();
    TargetRun(const TargetRun&) = delete;
    TargetRun& operator=(const TargetRun&) = delete;

    // False when it did not start for a file problem (message shown) or a run is under way.
    bool Go(const TargetSetup& setup, const analyzer::BoardCapabilities& board);
    // The stop sequence: no more ticks, the data file closed, the indicator IDLE; nothing is sent.
    void Stop();
    // Sends the setup block at once (the Enable Target box was clicked).
    void SendSetup(const TargetSetup& setup, const analyzer::BoardCapabilities& board);

    // A run is under way, from Go (its setup and first block included) to its end.
    bool Running() const { return running || starting; }
    const CaptureBuffer& Capture() const { return capture; }
    int TransfersDone() const { return transfersDone; }
    bool Failed() const { return failed; }

private:
    bool PrepareFile();
    void SendData();
    void Started();
    void Tick();
    void Advance();
    void SendWriteBlock(bool first);
    void EndWithMessage(const char* message);
    void SetIndicator(bool active);

    analyzer::AnalyzerLink& link;
    platform::MessageSink& messages;
    RunTimer& timer;
    RunObserver& observer;
    LinkSteps steps;

    TargetSetup setup;
    analyzer::BoardCapabilities board;
    bool running = false;
    bool starting = false;
    bool reading = false;
    std::uint64_t current = 0;
    std::uint32_t length = 0;
    CaptureBuffer capture;
    DataFile output;
    std::vector<std::uint8_t> fileData;
    std::uint32_t filePosition = 0;
    int transfersDone = 0;
    bool failed = false;
};

} // namespace exerciser
