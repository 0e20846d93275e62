#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform {
class Clock;
class RealClock;
} // namespace platform

namespace sim {

// The simulated board's own time. Its functions pace their work on it (the capture's sampling, a
// status that stays busy for a while) and catch up lazily when the host looks, so nothing needs a
// thread of its own. It runs on a platform clock: the system's, or a test's fake one so that the
// board and the link move together; AdvanceMs moves the board ahead of that clock, for a test or
// tool that wants to move the board alone.
class SimClock {
public:
    // `source` is not owned; null runs the board on the system's clock.
    explicit SimClock(platform::Clock* source = nullptr);
    ~SimClock();
    SimClock(const SimClock&) = delete;
    SimClock& operator=(const SimClock&) = delete;

    std::int64_t NowMs() const;
    void AdvanceMs(std::int64_t ms) { offsetMs += ms; }

private:
    std::unique_ptr<platform::RealClock> own;
    platform::Clock* source;
    std::atomic<std::int64_t> offsetMs{0};
};

} // namespace sim
