#pragma once

#include "signals/SignalCatalogs.h"
#include "sim/PlannedTraffic.h"

namespace sim {

// PCI and PCI-X traffic: bus requests and grants, address phases with their commands and addresses (and
// on PCI-X the attribute phase after them), data phases with byte enables and wait states, idle clocks
// between transactions, now and then a target retry or disconnect with its protocol-check code. Memory
// traffic runs in streams of rising addresses, as DMA does; I/O and configuration cycles are single
// data phases. Every 40th transaction (every 10th with variation) is a single memory write to the
// doorbell register at kDoorbellAddress, so that a setup can count on finding one. With variation
// (TrafficOptions::variation) the initiator waits, targets are slower, bursts vary, and other masters'
// DMA bursts hold the bus while the initiator waits for its grant.
class SimPciTraffic : public PlannedTraffic {
public:
    static constexpr std::uint32_t kDoorbellAddress = 0x80001000;

    explicit SimPciTraffic(const TrafficOptions& options);
    // With a load, the idle clocks after each transaction make its busy clocks (FRAME# or IRDY#
    // asserted) that share of all clocks, in place of the generator's own idle times.
    void SetLoad(int percent) override { options.loadPercent = percent; }
    void SetVariation(int percent) override { options.variation = percent; }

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

    struct Transaction {
        std::uint8_t command = 0;
        bool memory = false, write = false, config = false, io = false;
        int phases = 1;
        std::uint32_t address = 0;
        bool ours = false; // the initiator whose REQ# and GNT# the analyzer sees
    };

    void PlanCycle() override;
    // Other masters' bursts while this initiator waits for its grant.
    void PlanOtherMasters(Lines& lines);
    // From the address phase to the last data phase; REQ# stays as `lines` has it.
    void EmitTransaction(Lines& lines, const Transaction& transaction);
    void EmitWaits(Lines& lines, const Transaction& transaction, int phase);
    int PickPhases(bool memory);
    Transaction PickTransaction();
    // `percent` scaled by the variation.
    int Varied(int percent) const;
    // The load in percent, or the share the generator's own pace comes near.
    int Load() const;
    void Emit(const Lines& lines, bool transfer);
    std::uint8_t PickCommand(bool& memory, bool& write, bool& config, bool& io);

    TrafficOptions options;
    signals::SignalCatalogs catalogs;
    SimRandom random;
    SignalSlot ad, cbe, frame, irdy, trdy, devsel, stop, req, gnt, par, par64, req64, ack64, adrData, rst,
        perr, serr, intA, intB, intC, intD, clk, vigilor, ext;
    std::uint64_t lastAd = 0;
    std::uint32_t streamAddress = 0x80000000;
    std::uint32_t otherAddress = 0xA0000000; // where the other masters' DMA goes
    std::uint32_t dataValue = 0x12345678;
    int tag = 0;
    int transactions = 0;
    Transaction repeat; // the retried transaction the initiator tries again
    bool repeating = false;
    std::uint8_t extValue = 0;
    int busyClocks = 0;    // of the transaction being planned
    int plannedClocks = 0; // of the transaction being planned
    double idleCarry = 0;  // the fraction of an idle clock the load still owes
};

} // namespace sim
