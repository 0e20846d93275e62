#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace platform {
class Profile;
class WaitHelper;
} // namespace platform

namespace analyzer {
class AnalyzerLink;
}

namespace app {

// The connect sequence on a thread of its own, so that the windows stay usable while the link waits
// for the board: a file opens at once, and what other threads send to the board is held by the link
// until the sequence has ended. The sequence, its wire order and its pauses are those of
// ConnectSequence. What belongs to the windows is handed to `post`, which runs it on the
// user-interface thread; work posted for an owner that has gone must be dropped (a queued call with
// the owning window as its context is).
class BackgroundConnect {
public:
    using Post = std::function<void(std::function<void()>)>;

    struct Steps {
        // On the user-interface thread as soon as the board has answered (or demo mode was entered).
        std::function<void()> identified;
        // On the sequence's thread once the bus configuration is loaded: the last link work of the
        // sequence, still ahead of what the link holds.
        std::function<void()> linkWorkAtEnd;
        // On the user-interface thread when everything above has run.
        std::function<void()> finished;
    };

    BackgroundConnect(analyzer::AnalyzerLink& link, platform::Profile& profile, platform::WaitHelper& waiter,
                      Post post)
        : link(link), profile(profile), waiter(waiter), post(std::move(post)) {}
    // Waits for a sequence still running; its `finished` step is then dropped.
    ~BackgroundConnect();
    BackgroundConnect(const BackgroundConnect&) = delete;
    BackgroundConnect& operator=(const BackgroundConnect&) = delete;

    // Starts the sequence; one still running is waited for first. Called on the user-interface thread.
    void Start(Steps steps);
    // From Start until the `finished` step has run.
    bool Running() const { return static_cast<bool>(finishing); }
    // Waits (through the wait helper) until the sequence's thread is done, then runs `finished` now if
    // it has not run yet: for work that needs the board connected before it starts.
    void Wait();

private:
    void Finish();
    void Join();

    analyzer::AnalyzerLink& link;
    platform::Profile& profile;
    platform::WaitHelper& waiter;
    Post post;
    std::thread thread;
    std::atomic<bool> threadDone{true};
    // The `finished` step still to run; touched on the user-interface thread only.
    std::function<void()> finishing;
};

} // namespace app
