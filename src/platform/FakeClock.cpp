/*
 * Sleeping advances the fake time, then briefly yields; non-positive sleeps do neither.
 */
#include "platform/FakeClock.h"

#include <chrono>
#include <thread>

namespace platform {

void FakeClock::SleepMs(int ms) {
    if (ms <= 0)
        return;
    nowMs += ms;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace platform
