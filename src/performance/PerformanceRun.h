#pragma once

#include "link/LinkCommandId.h"
#include "performance/PerformanceResults.h"
#include "platform/PeriodicTimer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class Clock;
class MessageSink;
} // namespace platform

namespace performance {

class CPerformanceDoc;

// A performance measurement of one document: sends the setup and the start, then reads one reading
// of the eight items from the analyzer every update interval on a periodic timer of its own and
// appends it to the document's store, until it is stopped. Without a board (demo mode) the readings
// wander from 0 by random steps of at most 10, never below 0.
class PerformanceRun {
public:
    static constexpr std::uint32_t kReadingAddress = 748;
    static constexpr std::uint32_t kReadingBytes = 32;

    // `clock` paces the timer; none is owned.
    PerformanceRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages, platform::Clock& clock,
                   CPerformanceDoc& doc);
    // Stops a run under way, without waiting for the board's answer.
    ~PerformanceRun();
    PerformanceRun(const PerformanceRun&) = delete;
    PerformanceRun& operator=(const PerformanceRun&) = delete;

    // StartMeasurement: stops a run under way, empties the store, sends the document's setup and the
    // start, and starts the timer at the update interval. Each failure shows its message and the run
    // goes on.
    void Start();
    // StopMeasurement, when running: stops the timer (a tick under way ends first) and sends the stop.
    void Stop();
    bool Running() const { return running.load(); }
    // The board's line went away during the run: its failure was shown once and nothing more is read.
    bool LineLost() const { return lineLost.load(); }

    // One tick of the timer: reads one reading and appends it. Public so that a test can tick by hand.
    void Tick();

    // Called on the thread that starts, once the store is empty and before the setup goes out.
    std::function<void()> onStarting;
    // Called on the timer's thread after each reading was appended: its number and values.
    std::function<void(std::int64_t, const PerformanceResults::Reading&)> onReading;
    // Called on the starting or stopping thread when the run starts or stops.
    std::function<void(bool running)> onRunningChanged;

    // The demo readings' random numbers start again from `seed`.
    void SetRandomSeed(std::uint32_t seed) { randomState = seed; }
    const platform::PeriodicTimer& Timer() const { return timer; }

private:
    // 0..32767, as the demo readings step by.
    int NextRandom();
    // Sends a command without a data block; with `wait`, returns once it has completed. Its failure
    // shows its message either way.
    void Send(analyzer::LinkCommandId command, bool wait);

    analyzer::AnalyzerLink& link;
    platform::MessageSink& messages;
    CPerformanceDoc& doc;
    platform::PeriodicTimer timer;
    std::atomic<bool> running{false};
    std::atomic<bool> lineLost{false};
    PerformanceResults::Reading buffer{};
    std::uint32_t randomState = 1;
};

} // namespace performance
