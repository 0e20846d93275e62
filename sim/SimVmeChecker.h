#pragma once

#include "signals/SignalCatalogs.h"
#include "sim/SimProtocolChecker.h"
#include "sim/SimTraffic.h"

namespace sim {

// The VME rules that bus clocks show: reserved address modifiers, data strobes asserted before the
// address strobe or while the last acknowledge is still low, released before the acknowledge, an
// acknowledge released before the strobes, and DTACK and BERR asserted together.
class SimVmeChecker : public SimProtocolChecker {
public:
    explicit SimVmeChecker(signals::BusKind kind);

    void Look(const std::uint8_t* record, std::vector<int>& found) override;
    std::vector<SimBus::Clock> Violation(int check) const override;
    std::vector<int> Plantable() const override;

private:
    // The lines of one clock at their electrical levels (the strobes are active low).
    struct Lines {
        bool as = true, dtack = true, berr = true, write = true, bbsy = true;
        std::uint8_t ds = 3;
        std::uint8_t am = 0x09;
        std::uint32_t address = 0;
    };

    Lines Read(const std::uint8_t* record) const;
    SimBus::Clock Write(const Lines& lines, bool transfer) const;

    signals::SignalCatalogs catalogs;
    SignalSlot ad, am, as, ds, lword, dtack, berr, write, iack, iacki, irq, bbsy, bclr, sysreset, retry, resp,
        fail, acfail, clk;
    Lines last;
    bool synced = false;
    bool acknowledged = false; // the slave answered the data strobes asserted now
};

} // namespace sim
