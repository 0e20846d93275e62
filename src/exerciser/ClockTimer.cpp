#include "exerciser/ClockTimer.h"

#include "platform/Clock.h"

#include <algorithm>

namespace exerciser {

void ClockTimer::Start(int ms, std::function<void()> tick) {
    dueMs = clock.NowMs() + ms;
    pending = std::move(tick);
}

void ClockTimer::Kill() {
    pending = nullptr;
}

bool ClockTimer::FireIfDue() {
    if (!pending || clock.NowMs() < dueMs)
        return false;
    auto tick = std::move(pending);
    pending = nullptr;
    tick();
    return true;
}

std::int64_t ClockTimer::MsUntilDue() const {
    if (!pending)
        return -1;
    return std::max<std::int64_t>(0, dueMs - clock.NowMs());
}

} // namespace exerciser
