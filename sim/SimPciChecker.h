#pragma once

#include "signals/SignalCatalogs.h"
#include "sim/SimProtocolChecker.h"
#include "sim/SimTraffic.h"

namespace sim {

// The PCI and PCI-X rules that bus clocks show: the master's FRAME and IRDY handshake, commands,
// address and data parity (PAR and PAR64), PERR where it has no place, the grant, the target's DEVSEL,
// TRDY and STOP, and the warnings of target
// retries, disconnects and aborts. Rules that count clocks (a wait for IRDY, FRAME held after STOP) count
// bus clocks, so they hold whatever the clock period.
class SimPciChecker : public SimProtocolChecker {
public:
    SimPciChecker();

    void Look(const std::uint8_t* record, std::vector<int>& found) override;
    std::vector<SimBus::Clock> Violation(int check) const override;
    std::vector<int> Plantable() const override;

private:
    // The lines of one clock, true where a line is asserted (driven low).
    struct Lines {
        bool frame = false, irdy = false, trdy = false, devsel = false, stop = false, gnt = false,
             perr = false;
        std::uint32_t ad = 0;
        std::uint8_t cbe = 0;
        bool req64 = false, ack64 = false;
        std::uint32_t adHigh = 0; // AD[63:32]
        bool badParity = false;   // PAR written wrong, for a planted parity error
        bool badParity64 = false; // PAR64 likewise
    };

    Lines Read(const std::uint8_t* record) const;
    std::vector<SimBus::Clock> MoreViolations(int check) const;
    SimBus::Clock Write(const Lines& lines, bool transfer, bool address = false) const;
    bool ParityOk(const std::uint8_t* record, const Lines& lines) const;
    bool Parity64Ok(const std::uint8_t* record, const Lines& lines) const;
    void LookAtAddress(const std::uint8_t* record, const Lines& c, std::vector<int>& found) const;
    void LookAtInitiator(const Lines& c, std::vector<int>& found);
    void LookAtTarget(const Lines& c, std::vector<int>& found);
    // The initiator was ready on its last data phase and the target ended it.
    static bool LastPhaseDone(const Lines& l);

    signals::SignalCatalogs catalogs;
    SignalSlot ad, cbe, frame, irdy, trdy, devsel, stop, gnt, req, par, par64, req64, ack64, adrData, rst,
        perr, serr, clk;
    Lines last;
    bool synced = false;
    bool dataMoved = false;  // a data phase of the transaction under way completed
    bool irdySeen = false;   // the initiator has been ready in the transaction under way
    bool devselSeen = false; // a target claimed the transaction under way
    std::uint8_t command = 0;
    int sinceAddress = 0;  // clocks since the address phase
    int irdyWait = 0;      // clocks FRAME has waited for the first IRDY
    int stopWithFrame = 0; // clocks STOP has waited for FRAME to go
};

} // namespace sim
