#pragma once

#include "sim/SimBus.h"
#include "sim/SimDevice.h"
#include "sim/SimTraffic.h"

#include <optional>
#include <vector>

namespace sim {

// The clocks of one cycle the board runs as a PCI master, written with the bus signal catalog's bit map
// so that a capture running at the same time records them as the bus carried them: request and grant,
// the address phase with its command, the data phases 32 bits at a time with their byte enables, and how
// the target ended it (all data, a retry, a disconnect, or no device select and a master abort).
class SimPciMasterClocks {
public:
    // The requester of a PCI-X transaction, which its attribute phase carries after the address phase.
    struct Requester {
        int tag = 0, bus = 0, device = 0, function = 0;
    };

    SimPciMasterClocks();

    // `requester` is set on a PCI-X bus.
    std::vector<SimBus::Clock> Of(const SimCycle& cycle, SimResponse response,
                                  const std::optional<Requester>& requester = std::nullopt) const;

private:
    struct Lines {
        std::uint64_t ad = 0;
        std::uint8_t cbe = 0xFF;
        bool frame = true, irdy = true, trdy = true, devsel = true, stop = true, req = true, gnt = true;
        bool addressPhase = false, attributePhase = false;
    };
    void Emit(std::vector<SimBus::Clock>& out, const Lines& lines, bool transfer) const;

    // The PCI-X attribute-phase flag shares its sample bit with SBO of the PCI catalog.
    SignalSlot attributeFlag;
    SignalSlot ad, cbe, frame, irdy, trdy, devsel, stop, req, gnt, adrData, rst, perr, serr, intA, intB, intC,
        intD, clk;
};

} // namespace sim
