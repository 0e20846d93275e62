#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Waits for something another thread does, in real time, with a generous bound that only matters
// when a test is already failing.
inline bool Eventually(const std::function<bool()>& done, int boundMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testsupport
