#pragma once

#include <functional>

namespace platform {

// Runs a function on the user-interface thread. Worker threads use it for everything that touches
// a window.
class UiDispatcher {
public:
    virtual ~UiDispatcher() = default;
    virtual void Post(std::function<void()> work) = 0;
};

} // namespace platform
