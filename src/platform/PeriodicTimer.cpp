#include "platform/PeriodicTimer.h"

#include "platform/Clock.h"

#include <algorithm>

namespace platform {

namespace {

// How long the thread sleeps at most before it looks at the stop flag again.
constexpr int kSliceMs = 10;

} // namespace

PeriodicTimer::PeriodicTimer(Clock& clock) : clock(clock) {}

PeriodicTimer::~PeriodicTimer() {
    Stop();
}

bool PeriodicTimer::Start(int periodMs, Tick work) {
    std::lock_guard guard(startStop);
    if (periodMs < 1 || running.load() || !work)
        return false;
    tick = std::move(work);
    ticks = 0;
    late = 0;
    stopFlag = false;
    running = true;
    thread = std::thread([this, periodMs] { Loop(periodMs); });
    return true;
}

void PeriodicTimer::Stop() {
    std::lock_guard guard(startStop);
    stopFlag = true;
    if (thread.joinable())
        thread.join();
    running = false;
}

void PeriodicTimer::Loop(int periodMs) {
    std::int64_t start = clock.NowMs();
    std::int64_t index = 1;
    while (!stopFlag.load()) {
        const std::int64_t due = start + index * periodMs;
        std::int64_t now = clock.NowMs();
        if (now < due) {
            clock.SleepMs(static_cast<int>(std::min<std::int64_t>(due - now, kSliceMs)));
            continue;
        }
        if (now - due >= static_cast<std::int64_t>(kMaxBacklogPeriods) * periodMs) {
            // A stall: begin a fresh schedule rather than catch up with a burst.
            start = now - periodMs;
            index = 1;
        } else if (now >= due + periodMs) {
            ++late;
        }
        tick();
        ++ticks;
        ++index;
    }
}

} // namespace platform
