/*
 * Polls a condition on the calling thread, sleeping a millisecond of the given clock between
 * checks.
 */
#include "platform/PollingWaitHelper.h"

namespace platform {

bool PollingWaitHelper::WaitUntil(const std::function<bool()>& done, int stepMs, int maxSteps) {
    for (int step = 0; maxSteps < 0 || step < maxSteps; ++step) {
        for (int slice = 0; slice < stepMs; ++slice) {
            if (done())
                return true;
            clock.SleepMs(1);
        }
    }
    // The condition may have come true during the last sleep, so it gets one more check.
    return done();
}

} // namespace platform
