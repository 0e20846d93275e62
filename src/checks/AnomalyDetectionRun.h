#pragma once

#include "checks/CheckCommands.h"

#include <cstdint>
#include <functional>

namespace platform {
class MessageSink;
}

namespace checks {

class CAnomalyDetectionDoc;

// One anomaly detection on the analyzer: the checklist sent as the disable mask, the start, a read of
// the last violation found once a results period, and the stop. Each step waits for its command; the
// window's timer calls Tick, so tests call it directly. In demo mode the violations are made up.
class AnomalyDetectionRun {
public:
    static constexpr std::uint32_t kChecklistAddress = 1532;
    static constexpr std::uint32_t kResultAddress = 1548;
    static constexpr int kResultsPeriodMs = 1000;

    // `random` gives numbers 0..32767 for demo mode (std::rand when empty).
    AnomalyDetectionRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                        CAnomalyDetectionDoc& doc, std::function<int()> random = {});
    ~AnomalyDetectionRun();

    // Sends the document's checklist: shown on failure.
    bool SendChecklist();
    // Stops a run under way, clears the violations, sends the checklist and starts the detection. The
    // run counts as started even when the start command failed (its message was shown): results are
    // read and the stop is sent.
    void Start();
    // One results read: the check found (0 for none, or when the read failed), added to the document.
    int Tick();
    // Only while running: the stop command.
    void Stop();
    bool Running() const { return running; }

private:
    int DemoResult();

    CheckCommands commands;
    platform::MessageSink& messages;
    CAnomalyDetectionDoc& doc;
    std::function<int()> random;
    bool running = false;
};

} // namespace checks
