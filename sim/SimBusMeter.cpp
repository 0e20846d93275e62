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

// VME: bit 0 a write, bit 1 an interrupt acknowledge; the cycle table's Mem, Mem Rd, Mem Wr and Int Ack.
bool VmeCycleMatches(int cycle, int c) {
    const bool write = c & 1, interrupt = c & 2;
    switch (cycle) {
    case 0:
        return true;
    case 1:
        return !interrupt;
    case 2:
        return !interrupt && !write;
    case 3:
        return !interrupt && write;
    case 14:
        return interrupt;
    default:
        return false;
    }
}

// VSB: the space times 2 plus the write bit; system (3), I/O (2) and alternate (1) cycles, each in
// three rows of the table (all, reads, writes) from 1, 4 and 7.
bool VsbCycleMatches(int cycle, int c) {
    if (cycle == 0)
        return true;
    if (cycle < 1 || cycle > 9)
        return false;
    const int space = 3 - (cycle - 1) / 3;
    const int row = (cycle - 1) % 3; // 0 all, 1 reads, 2 writes
    const bool write = c & 1;
    return c / 2 == space && (row == 0 || (row == 1 && !write) || (row == 2 && write));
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
    pciX = isPciX;
    mhz = busMhz > 0 ? busMhz : 33;
    chartKind = kind;
    items = measured;
    if (busKind != this->kind || !catalogs.FindBusSignal("AD")) {
        this->kind = busKind;
        catalogs.BuildCatalogs(busKind);
        auto slot = [this](const char* name) { return SignalSlot(catalogs, name); };
        ad = slot("AD");
        cbe = slot("C/BE"), frame = slot("FRAME"), irdy = slot("IRDY"), trdy = slot("TRDY");
        devsel = slot("DEVSEL"), stop = slot("BSTOP"), req = slot("REQ"), ack64 = slot("ACK64");
        as = slot("AS"), ds = slot("DS"), dtack = slot("DTACK"), berr = slot("BERR"), write = slot("WRITE");
        iack = slot("IACK"), bbsy = slot("BBSY"), br = slot("BR");
        pas = slot("PAS"), vds = slot("DS"), ack = slot("ACK"), err = slot("ERR"), wr = slot("WR");
        space = slot("SPACE"), vbusy = slot("BUSY"), breq = slot("BREQ");
    }
    decodes = busKind == signals::BusKind::Pci || busKind == signals::BusKind::Vme ||
              busKind == signals::BusKind::Kestrel || busKind == signals::BusKind::Vsb;
    current = Transaction();
    requestedAt = -1;
    retried = false;
    windowClocks = windowTransactions = 0;
    window.fill(Counts());
}

void SimBusMeter::Clock(const std::uint8_t* record, bool transfer) {
    ++windowClocks;
    ++clocks;
    if (decodes) {
        Lines lines;
        Decode(record, lines);
        CycleClock(lines);
        return;
    }
    PinClock(transfer);
}

void SimBusMeter::PinClock(bool transfer) {
    // The connector pins carry no protocol to decode: the analyzer's transfer qualifier marks the
    // clocks that move a word, and a run of them is one burst.
    Transaction& t = current;
    if (!transfer) {
        if (t.open)
            Finish();
        return;
    }
    if (!t.open) {
        t = Transaction();
        t.open = true;
        t.devsel = true;
    }
    ++t.sinceStart;
    ++t.counts.busy, ++t.counts.dataClocks, ++t.counts.transfers, ++t.counts.masterReady;
    t.counts.bytes += 4;
}

void SimBusMeter::Decode(const std::uint8_t* r, Lines& l) const {
    // Every strobe and handshake line is active low.
    switch (kind) {
    case signals::BusKind::Vme:
    case signals::BusKind::Kestrel:
        l.strobe = as.Get(r) == 0;
        // Bit 0: a write (WRITE* low); bit 1: an interrupt acknowledge (IACK* low).
        l.command = (write.Get(r) == 0 ? 1 : 0) | (iack.Get(r) == 0 ? 2 : 0);
        l.address = ad.Get(r) & 0xFFFFFFFFull;
        l.request = br.Get(r) != 0xF;   // a bus request on any level
        l.masterReady = ds.Get(r) != 3; // either data strobe
        l.targetReady = dtack.Get(r) == 0;
        l.claimed = true;
        l.error = berr.Get(r) == 0;
        break;
    case signals::BusKind::Vsb:
        l.strobe = pas.Get(r) == 0;
        // The space (3 system, 2 I/O, 1 alternate) times 2, plus 1 for a write (WR* low).
        l.command = static_cast<int>(space.Get(r)) * 2 + (wr.Get(r) == 0 ? 1 : 0);
        l.address = ad.Get(r) & 0xFFFFFFFFull;
        l.request = breq.Get(r) == 0;
        l.masterReady = vds.Get(r) == 0;
        l.targetReady = ack.Get(r) == 0;
        l.claimed = true;
        l.error = err.Get(r) == 0;
        break;
    default: {
        const bool frameOn = frame.Get(r) == 0, irdyOn = irdy.Get(r) == 0;
        l.strobe = frameOn || irdyOn;
        l.command = static_cast<int>(cbe.Get(r) & 0x0F);
        l.address = ad.Get(r) & 0xFFFFFFFFull;
        l.request = req.Get(r) == 0;
        l.masterReady = irdyOn;
        l.targetReady = trdy.Get(r) == 0;
        l.claimed = devsel.Get(r) == 0;
        l.stop = stop.Get(r) == 0;
        l.wide = ack64.Present() && ack64.Get(r) == 0;
        l.attribute = pciX && !irdyOn;
        break;
    }
    }
}

void SimBusMeter::CycleClock(const Lines& l) {
    Transaction& t = current;
    // A request waits while other masters' cycles come and go; the cycle that begins as it is
    // released is the requester's, and its arbitration latency is the wait.
    if (requestedAt >= 0)
        ++requestedAt;
    const bool starts = !t.open && l.strobe;
    int waited = -1;
    if (!l.request) {
        waited = starts ? requestedAt : -1;
        requestedAt = -1;
    } else if (requestedAt < 0) {
        requestedAt = 0;
    }
    if (!t.open) {
        if (!l.strobe)
            return;
        t = Transaction();
        t.open = true;
        t.command = l.command;
        t.address = l.address;
        t.arbitration = waited;
        t.startClock = clocks;
        ++t.counts.busy;
        ++t.counts.addressClocks;
        t.sinceStart = 0;
        return;
    }
    ++t.sinceStart;
    if (!l.strobe) {
        Finish();
        return;
    }
    ++t.counts.busy;
    if (t.sinceStart == 1 && l.attribute) {
        ++t.counts.addressClocks;
        return;
    }
    ++t.counts.dataClocks;
    t.devsel = t.devsel || l.claimed;
    if (l.masterReady) {
        ++t.counts.masterReady;
        if (t.firstIrdy < 0)
            t.firstIrdy = t.sinceStart;
    }
    const bool moved = l.masterReady && l.targetReady;
    if (moved) {
        ++t.counts.transfers;
        t.counts.bytes += l.wide ? 8 : 4;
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
    t.error = t.error || l.error;
    if (l.stop && !t.stopped) {
        t.stopped = true;
        t.stopWithData = moved;
        t.stopWithoutDevsel = !l.claimed;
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
    c.initials = t.firstTrdy > 0 ? 1 : 0;
    // A target that retried a transaction gives its data when the master tries the same one again:
    // its initial latency runs from the first attempt.
    const bool repeated = retried && t.command == retriedCommand && t.address == retriedAddress;
    if (repeated && t.firstTrdy > 0)
        c.targetInitial = t.startClock - retriedAt + static_cast<std::uint64_t>(t.firstTrdy);
    if (t.stopped && c.transfers == 0 && t.devsel && !t.error) {
        if (!repeated)
            retriedAt = t.startClock;
        retried = true, retriedCommand = t.command, retriedAddress = t.address;
    } else if (repeated) {
        retried = false;
    }
    c.arbitration = t.arbitration > 0 ? static_cast<std::uint64_t>(t.arbitration) : 0;
    c.arbitrations = t.arbitration >= 0 ? 1 : 0;
    if (!t.devsel)
        c.masterAborts = 1;
    else if (t.error || (t.stopped && t.stopWithoutDevsel))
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
        w.masterLatency += c.masterLatency, w.targetInitial += c.targetInitial, w.initials += c.initials;
        w.targetSubsequent += c.targetSubsequent, w.subsequentGaps += c.subsequentGaps;
        w.arbitration += c.arbitration, w.arbitrations += c.arbitrations;
        w.masterAborts += c.masterAborts, w.targetAborts += c.targetAborts, w.retries += c.retries;
        w.disconnectsWithData += c.disconnectsWithData, w.disconnectsWithoutData += c.disconnectsWithoutData;
    }
}

bool SimBusMeter::Matches(const SimMeterItem& item, int command, std::uint64_t address) const {
    // A burst on the connector pins has neither a cycle type nor an address: it counts for the items
    // of every cycle, whatever their range.
    if (!decodes)
        return item.cycle == 0;
    if (address < item.low || address > item.high)
        return false;
    switch (kind) {
    case signals::BusKind::Vme:
    case signals::BusKind::Kestrel:
        return VmeCycleMatches(item.cycle, command);
    case signals::BusKind::Vsb:
        return VsbCycleMatches(item.cycle, command);
    default:
        return PciCycleMatches(item.cycle, command);
    }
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
            return micros(c.targetInitial, c.initials);
        case 3:
            return micros(c.targetSubsequent, c.subsequentGaps);
        case 4:
            return micros(c.arbitration, c.arbitrations);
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
