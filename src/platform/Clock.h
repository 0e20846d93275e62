#pragma once

#include <cstdint>

namespace platform {

// Time as the program sees it. Injected everywhere, so that tests can run timeouts on a fake clock.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds from an arbitrary origin.
    virtual std::int64_t NowMs() const = 0;
    // Whole seconds since the epoch, as the link's timeouts count them.
    virtual std::int64_t NowSeconds() const = 0;
    virtual void SleepMs(int ms) = 0;
};

} // namespace platform
