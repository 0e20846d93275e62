#pragma once

#include "signals/SignalCatalogs.h"
#include "sim/PlannedTraffic.h"

namespace sim {

// VME traffic (the VME bus kind and the Kestrel's own bit map, both taken from the catalog): cycles with
// address modifiers of A16, A24 and A32 single and block transfers, the address on AD[31:0] (as wide as
// the modifier says) and the data on AD[63:32], the handshake of AS, DS1/DS0, DTACK and WRITE, bus
// ownership by BBSY, now and then an interrupt acknowledge cycle and a bus error with its
// protocol-check code. Every 40th cycle is an A32 write to kMailboxAddress.
class SimVmeTraffic : public PlannedTraffic {
public:
    static constexpr std::uint32_t kMailboxAddress = 0x08001000;

    explicit SimVmeTraffic(const TrafficOptions& options);
    // With a load, the idle clocks after each cycle make its busy clocks (the address strobe asserted)
    // that share of all clocks, in place of the generator's own idle times.
    void SetLoad(int percent) override { loadPercent = percent; }
    void SetVariation(int percent) override { variation = percent; }

private:
    struct Lines {
        std::uint32_t address = 0;
        std::uint32_t data = 0;
        std::uint8_t am = 0x09;
        bool as = true, write = true, lword = true, dtack = true, berr = true, iack = true, bbsy = true;
        std::uint8_t ds = 3;
        std::uint8_t br = 0xF; // with variation: the waiting master's request
        std::uint8_t irq = 0x7F;
        int checkCode = 0;
    };

    void PlanCycle() override;
    // Other masters' block transfers while this master waits for its grant.
    void PlanOtherMasters(Lines& lines);
    void MasterDelay(Lines& lines, int beat);
    int SlaveWaits(bool firstRead);
    int PickBeats();
    // `percent` scaled by the variation.
    int Varied(int percent) const;
    // The load in percent, or the share the generator's own pace comes near.
    int Load() const;
    void Emit(const Lines& lines, bool transfer);

    signals::SignalCatalogs catalogs;
    SimRandom random;
    SignalSlot ad, am, as, ds, lword, dtack, berr, write, iack, iacki, irq, br, bg, bbsy, bclr, sysreset,
        retry, resp, fail, acfail, clk, ext, vigilor;
    Lines bus;
    std::uint32_t streamAddress = 0x08000000;
    std::uint32_t dataValue = 0xCAFE0000;
    int cycles = 0;
    int loadPercent = 0;
    int variation = 0;
    std::uint32_t otherAddress = 0x0C000000; // where the other masters' transfers go
    int busyClocks = 0;                      // of the cycle being planned
    int plannedClocks = 0;                   // of the cycle being planned
    double idleCarry = 0;                    // the fraction of an idle clock the load still owes
};

} // namespace sim
