#pragma once

#include "sim/ParamMemory.h"
#include "sim/SimDevice.h"

#include <cstdint>
#include <memory>

namespace sim {

// A window of bus addresses backed by a byte memory, answering as a target that can be told to retry
// or to disconnect: the board's own target window onto its target memory, and the regions of a test
// bus that keep what is written but answer slowly or never. Cycles outside the window, in another
// space, or while it is disabled are not claimed.
class SimWindowDevice : public SimDevice {
public:
    struct Setup {
        SimSpace space = SimSpace::Memory;
        std::uint64_t base = 0;
        std::uint64_t size = 0;
        bool enabled = true;
        // Retries before each cycle's data move; negative: retries every time (the target never gets
        // ready).
        int retries = 0;
        // Bytes a cycle moves before the target disconnects; 0: never disconnects.
        std::size_t disconnectAfter = 0;
    };

    // `memory` holds the window's bytes from its offset 0 (not owned; it outlives the device).
    SimWindowDevice(const Setup& setup, ParamMemory& memory);
    // A window with a memory of its own.
    explicit SimWindowDevice(const Setup& setup);

    bool Answer(SimCycle& cycle) override;
    void Configure(const Setup& value);
    const Setup& Current() const { return setup; }
    // Cycles claimed (retried ones included), for tests.
    int Claimed() const { return claimed; }

private:
    Setup setup;
    std::unique_ptr<ParamMemory> own;
    ParamMemory& memory;
    int retriesLeft = 0;
    int claimed = 0;
};

} // namespace sim
