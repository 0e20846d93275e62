#pragma once

#include <functional>

namespace exerciser {

// The window timer of a run (the master's status poll, the target's transfer tick): one tick after
// `ms`, on the user-interface thread, unless killed first. Starting it again replaces the tick.
class RunTimer {
public:
    virtual ~RunTimer() = default;
    virtual void Start(int ms, std::function<void()> tick) = 0;
    virtual void Kill() = 0;
    virtual bool Running() const = 0;
};

} // namespace exerciser
