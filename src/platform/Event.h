#pragma once

#include <condition_variable>
#include <mutex>

namespace platform {

// An auto-reset event: Set wakes one waiter (or the next one to wait) and resets itself.
class Event {
public:
    void Set();
    void Wait();
    // Returns true when the event was set within the time.
    bool WaitFor(int ms);

private:
    std::mutex lock;
    std::condition_variable signal;
    bool set = false;
};

} // namespace platform
