#pragma once

#include "platform/UiDispatcher.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace exerciser {

// The user-interface thread of a program without windows: functions posted from the link's threads wait
// here until the thread that drives the run takes them.
class PostQueue : public platform::UiDispatcher {
public:
    void Post(std::function<void()> work) override;
    // Runs what has been posted, including what those functions post; the number run.
    int RunPending();
    // Waits up to `boundMs` real milliseconds for something to be posted; true when something is.
    bool WaitForWork(int boundMs);

private:
    std::mutex lock;
    std::condition_variable posted;
    std::deque<std::function<void()>> work;
};

} // namespace exerciser
