#pragma once

#include "platform/Clock.h"
#include "platform/WaitHelper.h"

namespace platform {

// Waiting on the user-interface thread: the windows keep painting and posted work keeps running, but
// user input is held back, so no command is started twice. On other threads it sleeps.
class QtWaitHelper : public WaitHelper {
public:
    explicit QtWaitHelper(Clock& clock) : clock(clock) {}

    bool WaitUntil(const std::function<bool()>& done, int stepMs = 100, int maxSteps = -1) override;
    void Pause(int ms) override;

private:
    // Runs events (no user input) until `ms` have passed or `done` holds.
    bool Spin(int ms, const std::function<bool()>& done);

    Clock& clock;
};

} // namespace platform
