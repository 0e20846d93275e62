#pragma once

#include "exerciser/CaptureBuffer.h"
#include "exerciser/DataFile.h"
#include "exerciser/LinkSteps.h"
#include "exerciser/MasterCommand.h"
#include "exerciser/RunObserver.h"

#include <cstdint>
#include <string>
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

// Runs a master command on the analyzer, between a Master window's Go and Stop buttons (or a command
// line's run): sends the setup, attributes and control code, then each transfer of at most 32 bytes
// with its status polled and, for a read, its data captured into memory and the output file, pass after
// pass of the range. Every step is the completion of the one before, so the commands go out strictly in
// order and a transfer costs its round trips, not a fixed wait; the first poll of a transfer goes out at
// once and the 200 ms timer only repeats a poll that found the transfer still running. Destroying the
// run (the window closed) sends nothing more.
class MasterRun {
public:
    static constexpr int kPollMs = 200;

    MasterRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
              platform::UiDispatcher& dispatcher, RunTimer& timer, RunObserver& observer);
    ~MasterRun();
    MasterRun(const MasterRun&) = delete;
    MasterRun& operator=(const MasterRun&) = delete;

    // Starts a run of `command` on `board` (the board's kind as it is now). False when it did not start
    // because of a file or range problem (the message or question has been shown) or a run is under way;
    // link failures of the start come later, with their messages, and end the run.
    bool Go(const MasterCommand& command, const analyzer::BoardCapabilities& board);
    // The stop sequence: no more polls, the data file closed, the indicator IDLE, and the exerciser stop
    // command sent.
    void Stop();

    bool Running() const { return running; }
    const std::vector<std::string>& Results() const { return results; }
    const CaptureBuffer& Capture() const { return capture; }
    int TransfersDone() const { return transfersDone; }
    // Transfers whose status did not say "Pass".
    int TransfersNotPassed() const { return transfersNotPassed; }
    // A link failure ended or stopped the run.
    bool Failed() const { return failed; }

private:
    bool PrepareFile();
    void SendSetup();
    void SendControl();
    void SendGo();
    void StartPolling();
    void Poll();
    void StatusRead(std::uint8_t status);
    void DataRead(const std::vector<std::uint8_t>& bytes);
    void NextTransfer();
    void SendAddress();
    void SendTransferGo();
    void Finish();
    void Fail(const std::string& message);
    void StopSequence();
    void SetIndicator(bool active);

    analyzer::AnalyzerLink& link;
    platform::MessageSink& messages;
    RunTimer& timer;
    RunObserver& observer;
    LinkSteps steps;

    MasterCommand command;
    analyzer::BoardCapabilities board;
    bool running = false;
    bool polling = false; // a status read is in flight
    std::uint64_t current = 0;
    std::uint32_t length = 0;
    std::uint8_t code = 0;
    bool capturing = false;
    int repeat = 1;
    CaptureBuffer capture;
    DataFile output;
    std::vector<std::uint8_t> fileData;
    std::uint32_t filePosition = 0;
    std::vector<std::string> results;
    int transfersDone = 0;
    int transfersNotPassed = 0;
    bool failed = false;
};

} // namespace exerciser
