#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class Clock;
class MessageSink;
} // namespace platform

namespace stimulus {

class CStimulusDoc;

// Sends a stimulus program to the analyzer, starts and stops it, and follows it through its status byte
// at 929 (bit 7 set while the program runs; the board keeps the level it is in, 0-based, 15 for STOP, in
// the low half). Every command is waited for; a failed one shows its message, topmost.
//
// Idle -> (Start succeeded) running -> (the status shows the end, Stop, or a status read failed) idle.
// The caller owns the timer: it calls Tick every kPollMs while Running().
class StimulusRun {
public:
    static constexpr std::uint32_t kStatusAddress = 929;
    static constexpr int kPollMs = 400;
    static constexpr std::uint8_t kRunningBit = 0x80;

    StimulusRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages);

    // Sends the events, the patterns and the levels (a failure shows its message and the next block is
    // sent all the same), then the start command. True when the start command succeeded: the run is
    // then running.
    bool Start(const CStimulusDoc& doc);
    // One status read. A failed read shows "Error reading stimulus status from analyzer." and stops the
    // stimulus; a status without the running bit ends the run. True while the run goes on.
    bool Tick();
    // Sends the stop command (its message on failure) and goes idle.
    void Stop();

    bool Running() const { return running; }
    // The status byte last read; 0 before the first read.
    std::uint8_t Status() const { return status; }
    // Whether the last Tick's read failed.
    bool ReadFailed() const { return readFailed; }

    // Called whenever the run changes between idle and running.
    void SetStateListener(std::function<void(bool running)> listener) { onState = std::move(listener); }

private:
    void SetRunning(bool on);

    analyzer::AnalyzerLink& link;
    platform::MessageSink& messages;
    bool running = false;
    std::uint8_t status = 0;
    bool readFailed = false;
    std::function<void(bool)> onState;
};

// The level the status byte shows: "SL%d" while running, "STOP" when the program ended at STOP, "idle"
// otherwise.
std::string StimulusStatusText(std::uint8_t status);

// A whole run without windows, as the command line does it: sends and starts the program, reads the
// status every 400 ms on `clock`, reports every change of what the status shows to `progress`, and stops
// the stimulus when `timeoutSeconds` pass first. 0 when the program ended by itself, 1 when a command
// failed, 2 on the time limit.
int RunStimulusProgram(analyzer::AnalyzerLink& link, platform::MessageSink& messages, const CStimulusDoc& doc,
                       platform::Clock& clock, int timeoutSeconds,
                       const std::function<void(const std::string&)>& progress);

} // namespace stimulus
