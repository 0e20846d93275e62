#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class Clock;

// A periodic timer on a thread of its own, for work that must keep a steady pace (the performance
// readings, down to one a millisecond). Tick k is due at start + k * period, counted from the start and
// never from the tick before, so the pace does not drift however long each tick takes. A tick that runs
// past the next one's time delays that one: ticks never overlap, and the late ones follow at once until
// the timer is back on time. After a long stall (the process stopped for a while) it does not fire a
// burst of missed ticks: the schedule starts again from now.
class PeriodicTimer {
public:
    using Tick = std::function<void()>;

    explicit PeriodicTimer(Clock& clock);
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    // Starts calling `tick` every `periodMs` (at least 1) on the timer's thread; the first call is one
    // period after the start. False when the period is not positive or the timer already runs.
    bool Start(int periodMs, Tick tick);
    // Stops and waits for a tick under way. Not to be called from the tick itself.
    void Stop();
    bool Running() const { return running.load(); }

    // Ticks run since the start, and those that began after the time the next was due.
    std::int64_t Ticks() const { return ticks.load(); }
    std::int64_t LateTicks() const { return late.load(); }

    // Behind by more than this many periods, the schedule starts again from now.
    static constexpr int kMaxBacklogPeriods = 1000;

private:
    void Loop(int periodMs);

    Clock& clock;
    Tick tick;
    std::thread thread;
    std::mutex startStop;
    std::atomic<bool> running{false};
    std::atomic<bool> stopFlag{false};
    std::atomic<std::int64_t> ticks{0};
    std::atomic<std::int64_t> late{0};
};

} // namespace platform
