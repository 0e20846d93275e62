#pragma once

#include "signals/SignalCatalogs.h"
#include "sim/PlannedTraffic.h"

namespace sim {

// PCI and PCI-X traffic: bus requests and grants, address phases with their commands and addresses (and
// on PCI-X the attribute phase after them), data phases with byte enables and wait states, idle clocks
// between transactions, now and then a target retry or disconnect with its protocol-check code. Memory
// traffic runs in streams of rising addresses, as DMA does; I/O and configuration cycles are single
// data phases. Every 40th transaction is a single memory write to the doorbell register at
// kDoorbellAddress, so that a setup can count on finding one.
class SimPciTraffic : public PlannedTraffic {
public:
    static constexpr std::uint32_t kDoorbellAddress = 0x80001000;

    explicit SimPciTraffic(const TrafficOptions& options);
    // With a load, the idle clocks after each transaction make its busy clocks (FRAME# or IRDY#
    // asserted) that share of all clocks, in place of the generator's own idle times.
    void SetLoad(int percent) override { options.loadPercent = percent; }

private:
    // The lines of one bus clock, at their electrical levels.
    struct Lines {
        std::uint64_t ad = 0;
        std::uint8_t cbe = 0xFF;
        bool frame = true, irdy = true, trdy = true, devsel = true, stop = true;
        bool req = true, gnt = true, req64 = true, ack64 = true;
        bool addressPhase = false, attributePhase = false;
        int checkCode = 0;
    };

    void PlanCycle() override;
    void Emit(const Lines& lines, bool transfer);
    std::uint8_t PickCommand(bool& memory, bool& write, bool& config, bool& io);

    TrafficOptions options;
    signals::SignalCatalogs catalogs;
    SimRandom random;
    SignalSlot ad, cbe, frame, irdy, trdy, devsel, stop, req, gnt, par, par64, req64, ack64, adrData, rst,
        perr, serr, intA, intB, intC, intD, clk, vigilor, ext;
    std::uint64_t lastAd = 0;
    std::uint32_t streamAddress = 0x80000000;
    std::uint32_t dataValue = 0x12345678;
    int tag = 0;
    int transactions = 0;
    std::uint8_t extValue = 0;
    int busyClocks = 0;    // of the transaction being planned
    int plannedClocks = 0; // of the transaction being planned
    double idleCarry = 0;  // the fraction of an idle clock the load still owes
};

} // namespace sim
