/*
 * Passes a wake-up between threads through a flag under a mutex; a Set before the wait is kept,
 * and repeated Sets merge into one.
 */
#include "platform/Event.h"

#include <chrono>

namespace platform {

void Event::Set() {
    {
        std::lock_guard guard(lock);
        set = true;
    }
    signal.notify_one();
}

void Event::Wait() {
    std::unique_lock guard(lock);
    signal.wait(guard, [this] { return set; });
    set = false;
}

bool Event::WaitFor(int ms) {
    std::unique_lock guard(lock);
    if (!signal.wait_for(guard, std::chrono::milliseconds(ms), [this] { return set; }))
        return false;
    set = false;
    return true;
}

} // namespace platform
