#pragma once

#include "platform/UiDispatcher.h"

namespace platform {

// Runs the function at once on the calling thread: for tests and command-line tools.
class ImmediateDispatcher : public UiDispatcher {
public:
    void Post(std::function<void()> work) override { work(); }
};

} // namespace platform
