#pragma once

#include "sim/SimBus.h"
#include "sim/SimDevice.h"
#include "sim/SimTraffic.h"

#include <vector>

namespace sim {

// The clocks of one cycle the board runs as a VSB master, written with the VSB catalog's bit map so that
// a capture running at the same time records them: bus ownership by BUSY, the address strobe PAS with
// the space (system for memory, I/O, alternate for the third space), the direction and the address on
// AD[31:0], the slave's ASACK, then per 32-bit beat the data strobe with the data on AD[63:32] and the
// slave's ACK, or ERR when no slave answers.
class SimVsbMasterClocks {
public:
    SimVsbMasterClocks();

    std::vector<SimBus::Clock> Of(const SimCycle& cycle, SimResponse response) const;

private:
    struct Lines {
        std::uint32_t address = 0, data = 0;
        std::uint8_t space = 3, asack = 3;
        bool write = true, pas = true, ds = true, ack = true, err = true, busy = true;
        bool addressPhase = false;
    };
    void Emit(std::vector<SimBus::Clock>& out, const Lines& lines, bool transfer) const;

    SignalSlot ad, space, size, wr, lock, wait, ac, pas, asack, ack, err, cache, irq, ds, breq, bgin, bgout,
        busy, ga, clk, exp, adrData;
};

} // namespace sim
