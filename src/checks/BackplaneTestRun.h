#pragma once

#include "checks/CheckCommands.h"

#include <cstdint>
#include <string>

namespace platform {
class MessageSink;
}

namespace checks {

class CBackplaneTestDoc;

// How strongly the analyzer senses a line: what a marginal short shows depends on it.
enum class BackplaneSensitivity : int { Normal = 0, High = 1, Low = 2 };
// "normal", "high" or "low"; false for anything else.
bool ParseSensitivity(const std::string& text, BackplaneSensitivity& value);

// One backplane test: the ticked signals one after the other, each driven alone (sensitivity, drive
// block, start), its status polled until the analyzer is done, then its sense block read and turned
// into result lines. Each step waits for its command; the window's timer calls Tick, so tests call it
// directly.
//
// The status is polled once at once after each start, before the first results period: a board that
// is already done saves the period, and the order on the wire (start, then status) stays as it was.
class BackplaneTestRun {
public:
    static constexpr std::uint32_t kStatusAddress = 1551;
    static constexpr std::uint32_t kSenseAddress = 1552;
    static constexpr std::uint8_t kBusy = 0x80;
    static constexpr int kResultsPeriodMs = 100;
    // What Tick returns when no further tick is wanted.
    static constexpr int kNoTick = -1;

    BackplaneTestRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages, CBackplaneTestDoc& doc);

    BackplaneSensitivity Sensitivity() const { return sensitivity; }
    void SetSensitivity(BackplaneSensitivity value) { sensitivity = value; }

    // Stops a test under way and starts one on the first ticked signal; false (with "One or more
    // signals must be selected to test.") when none is ticked, and then nothing is sent.
    bool Start();
    // One results tick: the milliseconds until the next one is due (0 when the next signal's status
    // was done at once), or kNoTick once the last signal was evaluated and the test stopped.
    int Tick();
    void Stop();
    // What to wait before the first tick after Start: nothing when the first signal was done at once.
    int FirstWaitMs() const { return finished ? 0 : kResultsPeriodMs; }
    bool Running() const { return currentEntry >= 0; }
    // The entry index of the signal under test, -1 when none.
    int CurrentEntry() const { return currentEntry; }

private:
    void TestSignal(int entry);
    // Reads the status; true when the current signal's test is finished.
    bool PollStatus(bool& failed);
    void Evaluate();

    CheckCommands commands;
    platform::MessageSink& messages;
    CBackplaneTestDoc& doc;
    BackplaneSensitivity sensitivity = BackplaneSensitivity::Normal;
    int currentEntry = -1;
    bool finished = false; // the poll at the start found the signal done
};

} // namespace checks
