#pragma once

#include <functional>

namespace platform {
class Profile;
class WaitHelper;
} // namespace platform

namespace analyzer {
class AnalyzerLink;
}

namespace app {

// Connecting to the analyzer, as the program does at start-up and after a new board setup: open the
// link, identify the board, move the board to the configured rate when it answered at another one and
// then let it settle, and load the bus configuration. The windows add the status bar and the signal
// catalogs through `afterConnect`; `afterIdentify` runs as soon as the board has answered (or demo
// mode was entered), before the board settles, so that the model shows without waiting for the rest.
class ConnectSequence {
public:
    // How long a board that changed its rate is left alone.
    static constexpr int kSettleMs = 2000;

    ConnectSequence(analyzer::AnalyzerLink& link, platform::Profile& profile, platform::WaitHelper& waiter)
        : link(link), profile(profile), waiter(waiter) {}

    void Run(const std::function<void()>& afterConnect = {}, const std::function<void()>& afterIdentify = {});

private:
    analyzer::AnalyzerLink& link;
    platform::Profile& profile;
    platform::WaitHelper& waiter;
};

} // namespace app
