/*
 * Reads the steady clock for milliseconds and the system clock for seconds, and sleeps on the
 * calling thread.
 */
#include "platform/RealClock.h"

#include <chrono>
#include <thread>

namespace platform {

// The steady clock never goes back but starts at an arbitrary point, so only the difference
// between two readings has a meaning.
std::int64_t RealClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t RealClock::NowSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void RealClock::SleepMs(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace platform
