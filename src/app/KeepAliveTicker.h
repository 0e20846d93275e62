#pragma once

namespace app {

// The main frame's one-second tick: the first five ticks only count down, so the board is left alone
// while the program starts; every later tick sends a keep-alive.
class KeepAliveTicker {
public:
    static constexpr int kIntervalMs = 1000;

    // True when this tick sends the keep-alive.
    bool Tick() {
        if (countdown > 0) {
            --countdown;
            return false;
        }
        return true;
    }

private:
    int countdown = 5;
};

} // namespace app
