#pragma once

#include <functional>

namespace platform {

// The one way the program waits for the analyzer: a module that submitted a link command polls its
// busy flag through this helper. The windows' form keeps painting but holds user input back, so a
// command is never re-entered; the plain form sleeps.
class WaitHelper {
public:
    virtual ~WaitHelper() = default;

    // Checks `done` every `stepMs` for at most `maxSteps` steps (no limit when negative); returns
    // whether it became true.
    virtual bool WaitUntil(const std::function<bool()>& done, int stepMs = 100, int maxSteps = -1) = 0;
    // Lets `ms` pass.
    virtual void Pause(int ms) = 0;
};

} // namespace platform
