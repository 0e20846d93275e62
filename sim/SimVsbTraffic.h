#pragma once

#include "signals/SignalCatalogs.h"
#include "sim/PlannedTraffic.h"

namespace sim {

// VSB traffic: the address strobe PAS with the space (system, I/O, alternate), size and direction of
// the transfer and the address on AD[31:0] (flagged as an address phase), the slave's ASACK, then one
// or more data strobes with WAIT and ACK and the data on AD[63:32], bus ownership by BUSY, and now and
// then an error acknowledge.
class SimVsbTraffic : public PlannedTraffic {
public:
    explicit SimVsbTraffic(const TrafficOptions& options);
    // With a load, the idle clocks after each cycle make its busy clocks (the address strobe asserted)
    // that share of all clocks, in place of the generator's own idle times.
    void SetLoad(int percent) override { loadPercent = percent; }
    void SetVariation(int percent) override { variation = percent; }

private:
    struct Lines {
        std::uint32_t address = 0;
        std::uint32_t data = 0;
        std::uint8_t space = 3, size = 0, asack = 3;
        bool write = true, pas = true, ds = true, ack = true, wait = true, err = true, busy = true;
        bool breq = true; // with variation: the waiting master's request
        bool addressPhase = false;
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
    SignalSlot ad, space, size, wr, lock, wait, ac, pas, asack, ack, err, cache, irq, ds, breq, bgin, bgout,
        busy, ga, clk, ext, exp, adrData;
    Lines bus;
    std::uint32_t streamAddress = 0x00400000;
    std::uint32_t dataValue = 0x5EB00000;
    int cycles = 0;
    int loadPercent = 0;
    int variation = 0;
    std::uint32_t otherAddress = 0x00800000; // where the other masters' transfers go
    int busyClocks = 0;                      // of the cycle being planned
    int plannedClocks = 0;                   // of the cycle being planned
    double idleCarry = 0;                    // the fraction of an idle clock the load still owes
};

} // namespace sim
