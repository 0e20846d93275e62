#pragma once

#include "config/ComplianceChecklist.h"
#include "config/ComplianceResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace analyzer {
class AnalyzerLink;
struct LinkCommand;
} // namespace analyzer
namespace platform {
class MessageSink;
}

namespace config {

class CComplianceDoc;

// What the operator answers to a test's instruction.
enum class InstructionAnswer { Continue, Skip, Stop };
// The run indicator of the Compliance Tests window.
enum class RunIndicator { Idle, Testing, Saved };

// What a run asks of the window around it: the instruction dialog, the indicator, and the 200 ms
// status timer (started and killed by the run, ticking Tick()).
struct ComplianceRunHost {
    std::function<InstructionAnswer(const std::string& instruction)> askInstruction;
    std::function<void(RunIndicator)> setIndicator;
    std::function<void(bool on)> setTimer;
    // A line of the results list was added (index) or its result changed.
    std::function<void(int line)> lineChanged;
};

// Runs the checked tests of the checklist one after the other: sends each test's identifier and
// control, starts it, shows the operator its instruction first where it has one, polls its status on
// the status timer, and records passed, failed with its code, or skipped, until no checked test is
// left or the operator or a failure stops the run.
class ComplianceRun {
public:
    static constexpr std::uint32_t kStatusAddress = 1517;
    static constexpr int kTimerMs = 200;

    ComplianceRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages, CComplianceDoc& doc,
                  ComplianceRunHost host);

    // Go: checks that a device was found (`findFirst` after a file was read), finds the first checked
    // test and runs it. False when nothing was started (the message has been shown).
    bool Go(bool deviceFound, bool findFirst);
    // One tick of the status timer.
    void Tick();
    // The stop sequence: the timer killed, the stop command sent, the indicator idle.
    void Stop();

    bool Running() const { return running; }
    bool TimerOn() const { return timerOn; }
    // The results list: one line per test started; the last one has no result while it runs.
    const std::vector<ComplianceResult>& Lines() const { return lines; }
    // Replaces the list with results read from a file.
    void ShowLoaded(const std::vector<ComplianceResult>& results);
    // Takes a new checklist (the tree was rebuilt).
    void SetChecklist(const ComplianceChecklist& list) { checklist = list; }
    const ComplianceChecklist& Checklist() const { return checklist; }

private:
    void RunNext(int after);
    void RunTest(int entry);
    void Finish(const ComplianceResult& result);
    bool Send(std::unique_ptr<analyzer::LinkCommand> command);
    void SendControl(std::uint8_t value);
    void SetTimer(bool on);

    analyzer::AnalyzerLink& link;
    platform::MessageSink& messages;
    CComplianceDoc& doc;
    ComplianceRunHost host;
    ComplianceChecklist checklist;
    std::vector<ComplianceResult> lines;
    bool running = false;
    bool timerOn = false;
    int current = -1; // the entry of the test under way
};

} // namespace config
