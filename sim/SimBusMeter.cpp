#include "sim/SimBusMeter.h"

#include <cmath>

namespace sim {

namespace {

// PCI commands on C/BE[3:0] during the address phase.
constexpr int kIntAck = 0x0, kSpecial = 0x1, kIoRead = 0x2, kIoWrite = 0x3, kMemRead = 0x6, kMemWrite = 0x7,
              kCfgRead = 0xA, kCfgWrite = 0xB, kMemReadMultiple = 0xC, kDualAddress = 0xD, kMemReadLine = 0xE,
              kMemWriteInvalidate = 0xF;

bool IsMemRead(int c) {
    return c == kMemRead || c == kMemReadMultiple || c == kMemReadLine;
}

bool IsMemWrite(int c) {
    return c == kMemWrite || c == kMemWriteInvalidate;
}

// Whether a command is of the cycle type at `cycle` of the PCI cycle table.
bool PciCycleMatches(int cycle, int c) {
    switch (cycle) {
    case 0:
        return true;
    case 1:
        return IsMemRead(c) || IsMemWrite(c);
    case 2:
        return IsMemRead(c);
    case 3:
        return IsMemWrite(c);
    case 4:
        return c == kIoRead || c == kIoWrite;
    case 5:
        return c == kIoRead;
    case 6:
        return c == kIoWrite;
    case 7:
        return c == kCfgRead || c == kCfgWrite;
    case 8:
        return c == kCfgRead;
    case 9:
        return c == kCfgWrite;
    case 10:
        return c == kMemReadMultiple;
    case 11:
        return c == kDualAddress;
    case 12:
        return c == kMemReadLine;
    case 13:
        return c == kMemWriteInvalidate;
    case 14:
        return c == kIntAck;
    case 15:
        return c == kSpecial;
    default:
        return false; // the trace events E1..E8 are not matched by the measure
    }
}

std::uint32_t Percent(std::uint64_t part, std::uint64_t whole) {
    return whole == 0 ? 0
                      : static_cast<std::uint32_t>(std::llround(100.0 * static_cast<double>(part) / whole));
}

std::uint32_t Average(std::uint64_t sum, std::uint64_t count) {
    return count == 0 ? 0 : static_cast<std::uint32_t>(std::llround(static_cast<double>(sum) / count));
}

} // namespace

void SimBusMeter::Start(signals::BusKind busKind, bool isPciX, int busMhz, int kind,
                        const std::array<SimMeterItem, kItems>& measured) {
    this->kind = busKind;
    pciX = isPciX;
    mhz = busMhz > 0 ? busMhz : 33;
    chartKind = kind;
    items = measured;
    if (busKind == signals::BusKind::Pci && !frame.Present()) {
        catalogs.BuildCatalogs(signals::BusKind::Pci);
        ad = SignalSlot(catalogs, "AD");
        cbe = SignalSlot(catalogs, "C/BE");
        frame = SignalSlot(catalogs, "FRAME");
        irdy = SignalSlot(catalogs, "IRDY");
        trdy = SignalSlot(catalogs, "TRDY");
        devsel = SignalSlot(catalogs, "DEVSEL");
        stop = SignalSlot(catalogs, "BSTOP");
        req = SignalSlot(catalogs, "REQ");
        ack64 = SignalSlot(catalogs, "ACK64");
    }
    current = Transaction();
    requestedAt = -1;
    windowClocks = windowTransactions = 0;
    window.fill(Counts());
}

void SimBusMeter::Clock(const std::uint8_t* record, bool transfer) {
    ++windowClocks;
    if (kind == signals::BusKind::Pci) {
        PciClock(record);
        return;
    }
    if (!transfer)
        return;
    for (int i = 0; i < kItems; ++i) {
        if (items[static_cast<std::size_t>(i)].type == 0)
            continue;
        Counts& c = window[static_cast<std::size_t>(i)];
        ++c.busy, ++c.dataClocks, ++c.transfers, ++c.masterReady, ++c.transactions;
        c.bytes += 4;
    }
    ++windowTransactions;
}

void SimBusMeter::PciClock(const std::uint8_t* r) {
    // The lines are active low.
    const bool frameOn = frame.Get(r) == 0, irdyOn = irdy.Get(r) == 0, trdyOn = trdy.Get(r) == 0;
    const bool devselOn = devsel.Get(r) == 0, stopOn = stop.Get(r) == 0, reqOn = req.Get(r) == 0;
    Transaction& t = current;
    if (!t.open) {
        if (!frameOn) {
            if (reqOn && requestedAt < 0)
                requestedAt = 0;
            else if (requestedAt >= 0)
                ++requestedAt;
            return;
        }
        t = Transaction();
        t.open = true;
        t.command = static_cast<int>(cbe.Get(r) & 0x0F);
        t.address = pciX || !ack64.Present() ? ad.Get(r) : ad.Get(r) & 0xFFFFFFFFull;
        t.arbitration = requestedAt >= 0 ? requestedAt + 1 : 0;
        requestedAt = -1;
        ++t.counts.busy;
        ++t.counts.addressClocks;
        t.sinceStart = 0;
        return;
    }
    ++t.sinceStart;
    if (!frameOn && !irdyOn) {
        Finish();
        return;
    }
    ++t.counts.busy;
    if (pciX && t.sinceStart == 1 && !irdyOn) {
        ++t.counts.addressClocks; // the attribute phase
        return;
    }
    ++t.counts.dataClocks;
    t.devsel = t.devsel || devselOn;
    if (irdyOn) {
        ++t.counts.masterReady;
        if (t.firstIrdy < 0)
            t.firstIrdy = t.sinceStart;
    }
    const bool moved = irdyOn && trdyOn;
    if (moved) {
        ++t.counts.transfers;
        t.counts.bytes += ack64.Get(r) == 0 ? 8 : 4;
        if (t.firstTrdy < 0) {
            t.firstTrdy = t.sinceStart;
        } else {
            t.counts.targetSubsequent += static_cast<std::uint64_t>(t.sinceStart - t.lastTransfer);
            ++t.counts.subsequentGaps;
        }
        t.lastTransfer = t.sinceStart;
    } else {
        ++t.counts.waits;
    }
    if (stopOn && !t.stopped) {
        t.stopped = true;
        t.stopWithData = moved;
        t.stopWithoutDevsel = !devselOn;
    }
}

void SimBusMeter::Finish() {
    Transaction& t = current;
    t.open = false;
    ++windowTransactions;
    Counts c = t.counts;
    c.transactions = 1;
    c.masterLatency = t.firstIrdy > 0 ? static_cast<std::uint64_t>(t.firstIrdy) : 0;
    c.targetInitial = t.firstTrdy > 0 ? static_cast<std::uint64_t>(t.firstTrdy) : 0;
    c.arbitration = static_cast<std::uint64_t>(t.arbitration);
    if (!t.devsel)
        c.masterAborts = 1;
    else if (t.stopped && t.stopWithoutDevsel)
        c.targetAborts = 1;
    else if (t.stopped && c.transfers == 0)
        c.retries = 1;
    else if (t.stopped && t.stopWithData)
        c.disconnectsWithData = 1;
    else if (t.stopped)
        c.disconnectsWithoutData = 1;
    for (int i = 0; i < kItems; ++i) {
        const SimMeterItem& item = items[static_cast<std::size_t>(i)];
        if (item.type == 0 || !Matches(item, t.command, t.address))
            continue;
        Counts& w = window[static_cast<std::size_t>(i)];
        w.busy += c.busy, w.addressClocks += c.addressClocks, w.dataClocks += c.dataClocks;
        w.transfers += c.transfers, w.waits += c.waits, w.masterReady += c.masterReady;
        w.bytes += c.bytes, w.transactions += 1;
        w.masterLatency += c.masterLatency, w.targetInitial += c.targetInitial;
        w.targetSubsequent += c.targetSubsequent, w.subsequentGaps += c.subsequentGaps;
        w.arbitration += c.arbitration;
        w.masterAborts += c.masterAborts, w.targetAborts += c.targetAborts, w.retries += c.retries;
        w.disconnectsWithData += c.disconnectsWithData, w.disconnectsWithoutData += c.disconnectsWithoutData;
    }
}

bool SimBusMeter::Matches(const SimMeterItem& item, int command, std::uint64_t address) const {
    return PciCycleMatches(item.cycle, command) && address >= item.low && address <= item.high;
}

std::uint32_t SimBusMeter::Value(int i) const {
    const SimMeterItem& item = items[static_cast<std::size_t>(i)];
    const Counts& c = window[static_cast<std::size_t>(i)];
    const std::uint64_t clocks = windowClocks;
    // Latencies in microseconds: clocks over the bus clock in MHz.
    auto micros = [this](std::uint64_t sum, std::uint64_t count) {
        return count == 0 ? 0u
                          : static_cast<std::uint32_t>(std::llround(static_cast<double>(sum) / count / mhz));
    };
    switch (chartKind) {
    case 0:
        switch (item.type) {
        case 1:
            return Percent(c.busy, clocks);
        case 2:
            return clocks == 0 ? 0 : 100 - Percent(c.busy, clocks);
        case 3:
            return Percent(c.transfers, clocks);
        case 4:
            return Percent(c.addressClocks, clocks);
        case 5:
            return Percent(c.dataClocks, clocks);
        case 6:
            return Percent(c.waits, clocks);
        case 7:
            return Percent(c.masterReady, c.dataClocks);
        case 8:
            return Percent(c.transfers, c.masterReady);
        default:
            return 0;
        }
    case 1:
        // MB/s: bytes per clock times clocks per microsecond. The simulated bus has one initiator, on
        // grant 0.
        if (item.type == 1 || item.type == 2)
            return clocks == 0 ? 0
                               : static_cast<std::uint32_t>(
                                     std::llround(static_cast<double>(c.bytes) * mhz / clocks));
        return 0;
    case 2:
        switch (item.type) {
        case 1:
            return micros(c.masterLatency, c.transactions);
        case 2:
            return micros(c.targetInitial, c.transactions);
        case 3:
            return micros(c.targetSubsequent, c.subsequentGaps);
        case 4:
            return micros(c.arbitration, c.transactions);
        default:
            return 0;
        }
    case 3:
        return item.type == 1 ? Average(c.transfers, c.transactions) : 0;
    case 4:
        switch (item.type) {
        case 1:
            return Percent(c.transactions, windowTransactions);
        case 2:
            return Percent(c.masterAborts, c.transactions);
        case 3:
            return Percent(c.targetAborts, c.transactions);
        case 4:
            return Percent(c.retries, c.transactions);
        case 5:
            return Percent(c.disconnectsWithData, c.transactions);
        case 6:
            return Percent(c.disconnectsWithoutData, c.transactions);
        default:
            return 0; // split responses: the simulated targets never answer with one
        }
    default:
        return 0;
    }
}

std::array<std::uint32_t, SimBusMeter::kItems> SimBusMeter::TakeReading() {
    std::array<std::uint32_t, kItems> reading{};
    for (int i = 0; i < kItems; ++i)
        reading[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(i)].type == 0 ? 0 : Value(i);
    windowClocks = windowTransactions = 0;
    window.fill(Counts());
    return reading;
}

} // namespace sim
