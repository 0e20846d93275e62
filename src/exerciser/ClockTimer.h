#pragma once

#include "exerciser/RunTimer.h"

#include <cstdint>

namespace platform {
class Clock;
}

namespace exerciser {

// A run timer on an injected clock, for the command line and the tests: whoever drives the run calls
// FireIfDue, so a test moves its fake clock instead of waiting.
class ClockTimer : public RunTimer {
public:
    explicit ClockTimer(platform::Clock& clock) : clock(clock) {}

    void Start(int ms, std::function<void()> tick) override;
    void Kill() override;
    bool Running() const override { return static_cast<bool>(pending); }

    // Runs the tick when its time has come; true when it ran.
    bool FireIfDue();
    // Milliseconds until the tick is due (0 when due, -1 when none is pending).
    std::int64_t MsUntilDue() const;

private:
    platform::Clock& clock;
    std::int64_t dueMs = 0;
    std::function<void()> pending;
};

} // namespace exerciser
