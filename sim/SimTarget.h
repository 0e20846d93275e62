#pragma once

#include "sim/SimFunction.h"

#include <cstdint>
#include <vector>

namespace sim {

class SimBoard;
class SimWindowDevice;

// Makes the simulated board a bus target: the target setup the host writes at 1490 opens (or, with the
// enable bit clear, closes) a window of bus addresses onto the board's target memory, from the bus start
// address over the window length, in the address space chosen (memory on the VME family), answering
// with retries or disconnects as the response says. What the host fills into the target memory with
// the target memory functions is what a master on the bus reads there, and what it writes there the
// host reads back.
class SimTarget : public SimFunction {
public:
    static constexpr std::uint32_t kSetup = 1490;
    static constexpr std::uint32_t kDataHeader = 1503;

    explicit SimTarget(SimBoard& board);

    std::vector<analyzer::BoardFunction> Codes() const override { return {}; }
    std::vector<SimRegion> Regions() const override;
    void AfterWrite(std::uint32_t address, std::uint32_t count) override;

    // The window as last set up, for tests.
    bool Enabled();
    std::uint64_t Base();
    std::uint64_t Size();

private:
    SimBoard& board;
    SimWindowDevice& window;
};

} // namespace sim
