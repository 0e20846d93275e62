#pragma once

#include "platform/Clock.h"
#include "platform/WaitHelper.h"

namespace platform {

// The wait helper for threads without windows. Each step is slept in slices of a millisecond, so the
// wait ends soon after its condition holds while its limit stays that of whole steps.
class PollingWaitHelper : public WaitHelper {
public:
    explicit PollingWaitHelper(Clock& clock) : clock(clock) {}

    bool WaitUntil(const std::function<bool()>& done, int stepMs = 100, int maxSteps = -1) override;
    void Pause(int ms) override { clock.SleepMs(ms); }

private:
    Clock& clock;
};

} // namespace platform
