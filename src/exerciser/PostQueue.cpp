#include "exerciser/PostQueue.h"

#include <chrono>

namespace exerciser {

void PostQueue::Post(std::function<void()> function) {
    {
        std::lock_guard guard(lock);
        work.push_back(std::move(function));
    }
    posted.notify_all();
}

int PostQueue::RunPending() {
    int ran = 0;
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard guard(lock);
            if (work.empty())
                return ran;
            next = std::move(work.front());
            work.pop_front();
        }
        next();
        ++ran;
    }
}

bool PostQueue::WaitForWork(int boundMs) {
    std::unique_lock guard(lock);
    return posted.wait_for(guard, std::chrono::milliseconds(boundMs), [this] { return !work.empty(); });
}

} // namespace exerciser
