#pragma once

#include "platform/UiDispatcher.h"

namespace platform {

// Posts work to the user-interface thread as a queued call; it runs from the event loop.
class QtUiDispatcher : public UiDispatcher {
public:
    void Post(std::function<void()> work) override;
};

} // namespace platform
