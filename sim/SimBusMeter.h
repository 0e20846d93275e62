#pragma once

#include "signals/SignalCatalogs.h"
#include "sim/SimTraffic.h"

#include <array>
#include <cstdint>

namespace sim {

// What the board measures for one performance item: the measure's type and the bus cycles that count
// (a cycle type and an address range), as the host's setup block gives them.
struct SimMeterItem {
    int type = 0; // 0: not measured
    int cycle = 0;
    std::uint64_t low = 0;
    std::uint64_t high = ~std::uint64_t{0};
};

// Watches the bus clock by clock and measures what a performance reading reports, decoding the lines as
// a bus analyzer does. A cycle begins where its strobe is asserted (FRAME# on PCI and PCI-X, AS* on
// VME, PAS* on VSB), with its command and address on the lines then, and ends where the strobe (and on
// PCI IRDY#) is released; data moves on the clocks where the master and the target are both ready
// (IRDY# and TRDY#, DS* and DTACK*, DS* and ACK*), and STOP#, DEVSEL#, BERR* and ERR* tell how it
// ended. Each finished cycle counts for every item whose cycle type and address range it matches.
// The arbitration latency of a cycle is the wait from its master's request (REQ#, BR*, BREQ*) to the
// cycle's start, where the request is released; cycles of masters whose request is not seen have none.
// The initial latency of a retried transaction's repeat runs from the first attempt, as a delayed
// transaction's data is that late for its master.
// On the connector-pin buses (no protocol to decode) a run of clocks that move a word is one burst of
// data phases, which counts for the items of every cycle. A reading covers the clocks since the one
// before.
class SimBusMeter {
public:
    static constexpr int kItems = 8;

    // `chartKind` 0..4 as the setup block gives it; `mhz` the bus clock.
    void Start(signals::BusKind kind, bool pciX, int mhz, int chartKind,
               const std::array<SimMeterItem, kItems>& items);
    void Clock(const std::uint8_t* record, bool transfer);
    // The eight values over the clocks since the last reading, and a new window begins.
    std::array<std::uint32_t, kItems> TakeReading();
    std::uint64_t WindowClocks() const { return windowClocks; }

private:
    struct Counts {
        std::uint64_t busy = 0, addressClocks = 0, dataClocks = 0, transfers = 0, waits = 0, masterReady = 0;
        std::uint64_t bytes = 0, transactions = 0;
        std::uint64_t masterLatency = 0, targetSubsequent = 0, subsequentGaps = 0;
        std::uint64_t targetInitial = 0, initials = 0;   // clocks to the first data, and the cycles with data
        std::uint64_t arbitration = 0, arbitrations = 0; // clocks waited, and the cycles that waited
        std::uint64_t masterAborts = 0, targetAborts = 0, retries = 0, disconnectsWithData = 0,
                      disconnectsWithoutData = 0;
    };
    struct Transaction {
        bool open = false;
        int command = 0;
        std::uint64_t address = 0;
        int clocks = 0;
        Counts counts;
        int sinceStart = 0;
        int firstIrdy = -1, firstTrdy = -1, lastTransfer = -1;
        bool devsel = false, stopped = false, stopWithData = false, stopWithoutDevsel = false, error = false;
        int arbitration = -1; // clocks from the request to the start; -1: no request seen
        std::uint64_t startClock = 0;
    };

    // One clock's lines as the cycle logic needs them, whatever the bus.
    struct Lines {
        bool strobe = false; // a cycle holds the bus
        int command = 0;     // the bus's own cycle code, read where the strobe begins
        std::uint64_t address = 0;
        bool request = false;     // a master asks for the bus
        bool masterReady = false; // IRDY#, DS*
        bool targetReady = false; // TRDY#, DTACK*, ACK*
        bool claimed = false;     // a target answers (DEVSEL#); always so where no cycle goes unclaimed
        bool stop = false;        // the target stops the cycle (STOP#)
        bool error = false;       // the cycle ends in an error (BERR*, ERR*)
        bool wide = false;        // eight bytes move per transfer
        bool attribute = false;   // the PCI-X attribute phase
    };

    void Decode(const std::uint8_t* record, Lines& lines) const;
    void CycleClock(const Lines& lines);
    void PinClock(bool transfer);
    void Finish();
    bool Matches(const SimMeterItem& item, int command, std::uint64_t address) const;
    std::uint32_t Value(int item) const;

    signals::BusKind kind = signals::BusKind::Pci;
    bool pciX = false;
    int mhz = 33;
    int chartKind = 0;
    std::array<SimMeterItem, kItems> items{};
    signals::SignalCatalogs catalogs;
    bool decodes = false; // the bus kind has cycles to decode
    signals::BusKind catalogKind = signals::BusKind::Pci;
    SignalSlot ad, cbe, frame, irdy, trdy, devsel, stop, req, ack64; // PCI
    SignalSlot as, ds, dtack, berr, write, iack, bbsy, br;           // VME
    SignalSlot pas, vds, ack, err, wr, space, vbusy, breq;           // VSB

    Transaction current;
    int requestedAt = -1;     // clocks since the request was asserted
    std::uint64_t clocks = 0; // since the start
    // The last transaction a target retried, until the master's repeat of it moves data.
    bool retried = false;
    int retriedCommand = 0;
    std::uint64_t retriedAddress = 0, retriedAt = 0;
    std::uint64_t windowClocks = 0;
    std::uint64_t windowTransactions = 0;
    std::array<Counts, kItems> window{};
};

} // namespace sim
