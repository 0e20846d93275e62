/*
 * Hands finished link commands from the thread that completes them to a waiting test, through a
 * queue under one mutex that gives them out in order of arrival.
 */
#pragma once

#include "link/LinkCommand.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace testsupport {

// Collects finished commands handed to their callbacks.
class Completions {
public:
    // The callback holds a bare pointer to this object, which must outlive every command that can
    // still finish.
    analyzer::Completion Callback() {
        return [this](std::unique_ptr<analyzer::LinkCommand> done) {
            std::lock_guard guard(lock);
            finished.push_back(std::move(done));
            signal.notify_all();
        };
    }
    // The next finished command, or null when none arrives.
    std::unique_ptr<analyzer::LinkCommand> Next(int boundMs = 20000) {
        std::unique_lock guard(lock);
        // The queue is checked before any waiting, so a command that finished before the call is
        // returned at once.
        signal.wait_for(guard, std::chrono::milliseconds(boundMs), [this] { return !finished.empty(); });
        if (finished.empty())
            return nullptr;
        auto first = std::move(finished.front());
        finished.erase(finished.begin());
        return first;
    }
    size_t Count() {
        std::lock_guard guard(lock);
        return finished.size();
    }

private:
    std::mutex lock;
    std::condition_variable signal;
    std::vector<std::unique_ptr<analyzer::LinkCommand>> finished;
};

} // namespace testsupport
