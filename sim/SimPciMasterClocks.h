#pragma once

#include "sim/SimBus.h"
#include "sim/SimDevice.h"
#include "sim/SimTraffic.h"

#include <vector>

namespace sim {

// The clocks of one cycle the board runs as a PCI master, written with the bus signal catalog's bit map
// so that a capture running at the same time records them as the bus carried them: request and grant,
// the address phase with its command, the data phases 32 bits at a time with their byte enables, and how
// the target ended it (all data, a retry, a disconnect, or no device select and a master abort).
class SimPciMasterClocks {
public:
    SimPciMasterClocks();

    std::vector<SimBus::Clock> Of(const SimCycle& cycle, SimResponse response) const;

private:
    struct Lines {
        std::uint64_t ad = 0;
        std::uint8_t cbe = 0xFF;
        bool frame = true, irdy = true, trdy = true, devsel = true, stop = true, req = true, gnt = true;
        bool addressPhase = false;
    };
    void Emit(std::vector<SimBus::Clock>& out, const Lines& lines, bool transfer) const;

    SignalSlot ad, cbe, frame, irdy, trdy, devsel, stop, req, gnt, adrData, rst, perr, serr, intA, intB, intC,
        intD, clk;
};

} // namespace sim
