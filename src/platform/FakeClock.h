#pragma once

#include "platform/Clock.h"

#include <atomic>

namespace platform {

// A clock that tests move by hand. Sleeping advances it at once; the sleeper still yields for at
// most one real millisecond, so that other threads waited on (a link worker, a simulated board) get
// to run while a poll loop counts its steps.
class FakeClock : public Clock {
public:
    explicit FakeClock(std::int64_t startSeconds = 1'000'000) : nowMs(startSeconds * 1000) {}

    std::int64_t NowMs() const override { return nowMs.load(); }
    std::int64_t NowSeconds() const override { return nowMs.load() / 1000; }
    void SleepMs(int ms) override;

    void AdvanceMs(std::int64_t ms) { nowMs += ms; }
    void AdvanceSeconds(std::int64_t s) { nowMs += s * 1000; }

private:
    std::atomic<std::int64_t> nowMs;
};

} // namespace platform
