#pragma once

#include "exerciser/TransferRange.h"

#include <cstdint>
#include <string>
#include <vector>

namespace exerciser {

// What a master or target run tells its window (or the command line) as it goes. Every call comes on
// the user-interface thread.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // The results list is emptied (a new master run).
    virtual void ResultsCleared() {}
    // A master transfer ended with `status`; `lines` were appended to the results list (the last one is
    // to be selected).
    virtual void TransferDone(const Transfer& transfer, std::uint8_t status,
                              const std::vector<std::string>& lines) {
        (void)transfer, (void)status, (void)lines;
    }
    // The run indicator: ACTIVE or IDLE.
    virtual void IndicatorChanged(bool active) { (void)active; }
    // A read run starts a new capture whose first byte has address `origin`.
    virtual void CaptureStarted(std::uint32_t origin) { (void)origin; }
    // The capture holds more bytes.
    virtual void CaptureGrew() {}
};

} // namespace exerciser
