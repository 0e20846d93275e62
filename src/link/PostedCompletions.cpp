#include "link/PostedCompletions.h"

namespace analyzer {

PostedCompletions::~PostedCompletions() {
    Drain();
}

void PostedCompletions::Post(std::unique_ptr<LinkCommand> command) {
    if (!command->callback)
        return;
    command->status = kSuccess;
    std::lock_guard guard(lock);
    queue.push_back(std::move(command));
    // While a drain runs, its loop takes what is posted meanwhile.
    if (!thread.joinable() && !stopping)
        thread = std::thread([this] { Loop(); });
    wake.notify_one();
}

bool PostedCompletions::Idle() const {
    std::lock_guard guard(lock);
    return queue.empty() && !running;
}

void PostedCompletions::Drain() {
    std::thread ending;
    {
        std::lock_guard guard(lock);
        if (!thread.joinable())
            return;
        stopping = true;
        ending = std::move(thread);
    }
    wake.notify_one();
    if (ending.get_id() == std::this_thread::get_id()) {
        // Drained from one of its own completions: the loop ends once that returns.
        ending.detach();
        return;
    }
    ending.join();
    std::lock_guard guard(lock);
    stopping = false;
    if (!queue.empty())
        thread = std::thread([this] { Loop(); }); // posted from another thread as the drain ended
}

void PostedCompletions::Loop() {
    std::unique_lock guard(lock);
    while (true) {
        wake.wait(guard, [this] { return stopping || !queue.empty(); });
        if (queue.empty())
            return; // stopping, and nothing is left
        std::unique_ptr<LinkCommand> command = std::move(queue.front());
        queue.pop_front();
        running = true;
        guard.unlock();
        Completion callback = command->callback;
        callback(std::move(command));
        guard.lock();
        running = false;
    }
}

} // namespace analyzer
