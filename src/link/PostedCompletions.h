#pragma once

#include "link/LinkCommand.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace analyzer {

// Completes the commands that never reach a board (no connection, demo mode, or a connection closed
// under them) with status 1, on a thread of its own and in the order they came. So a completion never
// runs inside the Submit that started it: a chain of commands (the next upload block, the next
// firmware record) submits from the completion and returns, and never nests, and completions run on a
// link thread as they do with a board. A command without a completion function is released at once.
class PostedCompletions {
public:
    PostedCompletions() = default;
    // Runs what is still posted, then ends the thread.
    ~PostedCompletions();
    PostedCompletions(const PostedCompletions&) = delete;
    PostedCompletions& operator=(const PostedCompletions&) = delete;

    void Post(std::unique_ptr<LinkCommand> command);
    // Nothing is waiting or being completed.
    bool Idle() const;
    // Runs what is still posted, including what those completions post, then ends the thread; later
    // posts start it again.
    void Drain();

private:
    void Loop();

    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<std::unique_ptr<LinkCommand>> queue;
    bool running = false; // a completion is being called
    bool stopping = false;
    std::thread thread;
};

} // namespace analyzer
