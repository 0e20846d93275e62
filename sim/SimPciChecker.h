#pragma once

#include "signals/SignalCatalogs.h"
#include "sim/SimProtocolChecker.h"
#include "sim/SimTraffic.h"

namespace sim {

// The PCI and PCI-X rules that bus clocks show: the master's FRAME and IRDY handshake, commands,
// address and data parity, the grant, the target's DEVSEL, TRDY and STOP, and the warnings of target
// retries, disconnects and aborts.
class SimPciChecker : public SimProtocolChecker {
public:
    SimPciChecker();

    void Look(const std::uint8_t* record, std::vector<int>& found) override;
    std::vector<SimBus::Clock> Violation(int check) const override;
    std::vector<int> Plantable() const override;

private:
    // The lines of one clock, true where a line is asserted (driven low).
    struct Lines {
        bool frame = false, irdy = false, trdy = false, devsel = false, stop = false, gnt = false;
        std::uint32_t ad = 0;
        std::uint8_t cbe = 0;
        bool badParity = false; // PAR written wrong, for a planted parity error
    };

    Lines Read(const std::uint8_t* record) const;
    SimBus::Clock Write(const Lines& lines, bool transfer, bool address = false) const;
    bool ParityOk(const std::uint8_t* record, const Lines& lines) const;

    signals::SignalCatalogs catalogs;
    SignalSlot ad, cbe, frame, irdy, trdy, devsel, stop, gnt, req, par, adrData, rst, perr, serr, clk;
    Lines last;
    bool synced = false;
    bool dataMoved = false; // a data phase of the transaction under way completed
};

} // namespace sim
