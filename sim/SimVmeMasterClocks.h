#pragma once

#include "signals/BusKind.h"
#include "sim/SimBus.h"
#include "sim/SimDevice.h"
#include "sim/SimTraffic.h"

#include <vector>

namespace sim {

// The clocks of one cycle the board runs as a VME master, written with the bit map of the board's VME
// catalog (the VME kind or the Kestrel's) so that a capture running at the same time records them: bus
// ownership, the address with its modifier and the address strobe, then per 32-bit beat the data
// strobes and the slave's DTACK, or BERR when no slave answers.
class SimVmeMasterClocks {
public:
    explicit SimVmeMasterClocks(signals::BusKind kind);

    std::vector<SimBus::Clock> Of(const SimCycle& cycle, SimResponse response, std::uint8_t modifier) const;

private:
    struct Lines {
        std::uint32_t address = 0, data = 0;
        std::uint8_t am = 0, ds = 3;
        bool as = true, write = true, lword = true, dtack = true, berr = true, bbsy = true;
    };
    void Emit(std::vector<SimBus::Clock>& out, const Lines& lines, bool transfer) const;

    SignalSlot ad, am, as, ds, lword, dtack, berr, write, iack, iacki, irq, br, bg, bbsy, bclr, sysreset,
        retry, resp, fail, acfail, clk;
};

} // namespace sim
