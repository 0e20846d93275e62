#pragma once

#include "platform/Clock.h"

namespace platform {

// The system's clocks.
class RealClock : public Clock {
public:
    std::int64_t NowMs() const override;
    std::int64_t NowSeconds() const override;
    void SleepMs(int ms) override;
};

} // namespace platform
