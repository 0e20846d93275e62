#include "sim/SimPciTraffic.h"

#include "records/SampleRecord.h"

#include <bit>

namespace sim {

namespace {

// PCI command codes on C/BE[3:0].
constexpr std::uint8_t kIoRead = 0x2, kIoWrite = 0x3, kMemRead = 0x6, kMemWrite = 0x7, kCfgRead = 0xA,
                       kCfgWrite = 0xB, kMemReadMultiple = 0xC, kMemReadLine = 0xE, kMemWriteInvalidate = 0xF;
// PCI-X: block reads and writes, and the split completion.
constexpr std::uint8_t kMemReadBlock = 0xE, kMemWriteBlock = 0xF, kSplitCompletion = 0xC;

constexpr int kAttributeFlagBit = 93;
constexpr int kDoorbellEvery = 40;
// These two codes go into the VIGILOR signal of the one record in which the target stops the
// transaction; the other records carry 0.
constexpr int kTargetRetry = 112;
constexpr int kTargetDisconnect = 113;

} // namespace

SimPciTraffic::SimPciTraffic(const TrafficOptions& options) : options(options), random(options.seed) {
    // The slots below are looked up by name in this catalog, so it has to be built first.
    catalogs.BuildCatalogs(signals::BusKind::Pci);
    ad = SignalSlot(catalogs, "AD");
    cbe = SignalSlot(catalogs, "C/BE");
    frame = SignalSlot(catalogs, "FRAME");
    irdy = SignalSlot(catalogs, "IRDY");
    trdy = SignalSlot(catalogs, "TRDY");
    devsel = SignalSlot(catalogs, "DEVSEL");
    stop = SignalSlot(catalogs, "BSTOP");
    req = SignalSlot(catalogs, "REQ");
    gnt = SignalSlot(catalogs, "GNT");
    par = SignalSlot(catalogs, "PAR");
    par64 = SignalSlot(catalogs, "PAR64");
    req64 = SignalSlot(catalogs, "REQ64");
    ack64 = SignalSlot(catalogs, "ACK64");
    adrData = SignalSlot(catalogs, "ADR/DATA");
    rst = SignalSlot(catalogs, "RST");
    perr = SignalSlot(catalogs, "PERR");
    serr = SignalSlot(catalogs, "SERR");
    intA = SignalSlot(catalogs, "INTA");
    intB = SignalSlot(catalogs, "INTB");
    intC = SignalSlot(catalogs, "INTC");
    intD = SignalSlot(catalogs, "INTD");
    clk = SignalSlot(catalogs, "CLK");
    vigilor = SignalSlot(catalogs, "VIGILOR");
    ext = SignalSlot(catalogs, "EXT");
}

void SimPciTraffic::Emit(const Lines& l, bool transfer) {
    Record record{};
    std::uint8_t* r = record.data();
    const std::uint64_t value = options.wide ? l.ad : (l.ad & 0xFFFFFFFFu);
    ad.Put(r, value);
    cbe.Put(r, options.wide ? l.cbe : (l.cbe | 0xF0));
    frame.Put(r, l.frame);
    irdy.Put(r, l.irdy);
    trdy.Put(r, l.trdy);
    devsel.Put(r, l.devsel);
    stop.Put(r, l.stop);
    req.Put(r, l.req);
    gnt.Put(r, l.gnt);
    req64.Put(r, l.req64);
    ack64.Put(r, l.ack64);
    // Even parity over AD[31:0] and C/BE[3:0], and over the upper halves.
    par.Put(r, (std::popcount(static_cast<std::uint32_t>(value)) + std::popcount(l.cbe & 0x0Fu)) & 1);
    par64.Put(r, (std::popcount(static_cast<std::uint32_t>(value >> 32)) + std::popcount(l.cbe & 0xF0u)) & 1);
    adrData.Put(r, l.addressPhase);
    if (options.pciX)
        records::PutSampleBits(r, kAttributeFlagBit, 1, l.attributePhase);
    rst.Put(r, 1);
    perr.Put(r, 1);
    serr.Put(r, 1);
    intA.Put(r, 1);
    intB.Put(r, 1);
    intC.Put(r, 1);
    intD.Put(r, 1);
    clk.Put(r, 1);
    ext.Put(r, extValue);
    vigilor.Put(r, static_cast<std::uint64_t>(l.checkCode));
    if (!l.frame || !l.irdy)
        ++busyClocks;
    ++plannedClocks;
    Push(record, transfer);
}

// One roll is compared with rising limits, so the width of each band is the command's share: on
// plain PCI 0 to 31 is a memory write and 32 to 59 a memory read. The flags are cleared first and
// each branch sets just those that apply.
std::uint8_t SimPciTraffic::PickCommand(bool& memory, bool& write, bool& config, bool& io) {
    const int roll = random.Below(100);
    memory = write = config = io = false;
    if (options.pciX) {
        if (roll < 30) {
            memory = write = true;
            return kMemWrite;
        }
        if (roll < 50) {
            memory = true;
            return kMemRead;
        }
        if (roll < 65) {
            memory = true;
            return kMemReadBlock;
        }
        if (roll < 78) {
            memory = write = true;
            return kMemWriteBlock;
        }
        if (roll < 86) {
            // A split completion counts as a memory write here, so PlanCycle gives it up to eight
            // data phases and drives its first data early.
            memory = write = true;
            return kSplitCompletion;
        }
        if (roll < 93) {
            config = true;
            // The low bit of the same roll decides the direction: an odd roll is a write.
            write = roll & 1;
            return write ? kCfgWrite : kCfgRead;
        }
        io = true;
        write = roll & 1;
        return write ? kIoWrite : kIoRead;
    }
    if (roll < 32) {
        memory = write = true;
        return kMemWrite;
    }
    if (roll < 60) {
        memory = true;
        return kMemRead;
    }
    if (roll < 67) {
        memory = true;
        return kMemReadMultiple;
    }
    if (roll < 73) {
        memory = true;
        return kMemReadLine;
    }
    if (roll < 77) {
        memory = write = true;
        return kMemWriteInvalidate;
    }
    if (roll < 88) {
        io = true;
        write = roll & 1;
        return write ? kIoWrite : kIoRead;
    }
    config = true;
    write = roll & 1;
    return write ? kCfgWrite : kCfgRead;
}

int SimPciTraffic::Varied(int percent) const {
    return percent * options.variation / 100;
}

int SimPciTraffic::Load() const {
    return options.loadPercent > 0 && options.loadPercent <= 100 ? options.loadPercent : 30;
}

int SimPciTraffic::PickPhases(bool memory) {
    if (!memory)
        return 1;
    // Long DMA bursts carry the heavy traffic, so they grow more common as the load rises.
    if (options.variation > 0 && random.Chance(Varied(10 + Load() / 2)))
        return 16 + random.Below(49);
    return 1 + random.Below(8);
}

void SimPciTraffic::PlanCycle() {
    Lines l;
    l.ad = lastAd;
    extValue = static_cast<std::uint8_t>(extValue + 1);

    // Idle clocks, the initiator's request and the arbiter's grant.
    busyClocks = plannedClocks = 0;
    const bool loaded = options.loadPercent > 0 && options.loadPercent <= 100;
    const int idle = loaded ? 0 : random.Chance(10) ? 6 + random.Below(24) : random.Below(4);
    for (int i = 0; i < idle; ++i)
        Emit(l, false);
    l.req = false;
    Emit(l, false);
    if (options.variation > 0)
        PlanOtherMasters(l);
    l.gnt = false;

    // A retried transaction comes back as it was, until the target has its data (a delayed
    // transaction); only the varied traffic repeats them.
    Transaction t = repeating ? repeat : PickTransaction();
    repeating = false;
    // The initiator releases its request as it starts.
    l.req = true;
    EmitTransaction(l, t);

    // Turnaround: every line released.
    lastAd = l.ad;
    Lines idleLines;
    idleLines.ad = lastAd;
    idleLines.gnt = false;
    Emit(idleLines, false);
    if (loaded) {
        const double owed = busyClocks * 100.0 / options.loadPercent - plannedClocks + idleCarry;
        const int extra = owed > 0 ? static_cast<int>(owed) : 0;
        idleCarry = owed - extra;
        for (int i = 0; i < extra; ++i)
            Emit(idleLines, false);
    }
}

SimPciTraffic::Transaction SimPciTraffic::PickTransaction() {
    Transaction t;
    t.ours = true;
    t.command = PickCommand(t.memory, t.write, t.config, t.io);
    t.phases = PickPhases(t.memory);
    // Under varied traffic the transactions run longer and other masters share the bus, so the driver
    // rings more often for the doorbell to keep about its share of the bus.
    const bool doorbell = ++transactions % (options.variation > 0 ? kDoorbellEvery / 4 : kDoorbellEvery) == 0;
    if (doorbell) {
        t.command = kMemWrite;
        t.memory = t.write = true;
        t.config = t.io = false;
        t.phases = 1;
    }
    const bool split = options.pciX && t.command == kSplitCompletion;
    if (doorbell) {
        t.address = kDoorbellAddress;
    } else if (split) {
        // The split completion's address phase carries the requester's tag, bus, device and function.
        t.address = static_cast<std::uint32_t>(tag & 0x1F) << 24 | 0x02u << 16 | 0x03u << 11 | 0x1u << 8 |
                    static_cast<std::uint32_t>(random.Below(32)) << 2;
    } else if (t.memory) {
        if (random.Chance(20))
            streamAddress = 0x80000000u + static_cast<std::uint32_t>(random.Below(0x4000)) * 16;
        t.address = streamAddress;
        streamAddress += 4u * static_cast<std::uint32_t>(t.phases);
    } else if (t.io) {
        t.address = 0x0CF8u + static_cast<std::uint32_t>(random.Below(4)) * 4;
    } else {
        const int device = random.Below(8);
        t.address = (1u << (16 + device)) | static_cast<std::uint32_t>(random.Below(64)) * 4;
    }
    return t;
}

void SimPciTraffic::PlanOtherMasters(Lines& l) {
    // The busier the bus, the likelier it is that other masters hold it, one after another, while this
    // initiator waits with its request asserted and its grant away.
    if (!random.Chance(Load()))
        return;
    const int others = 1 + random.Below(1 + Load() / 30);
    for (int i = 0; i < others; ++i) {
        Transaction t;
        t.memory = true;
        t.write = random.Chance(60);
        t.command = t.write ? kMemWrite : options.pciX ? kMemReadBlock : kMemReadLine;
        // DMA engines: a buffer's worth at a time.
        t.phases = 4 + random.Below(29);
        otherAddress += 4u * static_cast<std::uint32_t>(t.phases);
        t.address = otherAddress;
        EmitTransaction(l, t);
        Lines between;
        between.ad = l.ad;
        between.req = false;
        Emit(between, false);
        l = between;
    }
}

void SimPciTraffic::EmitTransaction(Lines& l, const Transaction& t) {
    const bool varied = options.variation > 0;
    const bool req = l.req;

    // Address phase.
    l.frame = false;
    l.addressPhase = true;
    l.ad = t.address;
    l.cbe = static_cast<std::uint8_t>(0xF0 | t.command);
    l.req64 = !(options.wide && t.memory);
    Emit(l, true);
    l.addressPhase = false;

    if (options.pciX) {
        // Attribute phase: byte count, requester's function, device, bus and tag.
        const int byteCount = 4 * t.phases;
        tag = (tag + 1) & 0x1F;
        l.attributePhase = true;
        l.ad = static_cast<std::uint32_t>(byteCount & 0xFF) | 0x1u << 8 | 0x03u << 11 | 0x02u << 16 |
               static_cast<std::uint32_t>(tag) << 24;
        l.cbe = static_cast<std::uint8_t>(0xF0 | ((byteCount >> 8) & 0x0F));
        Emit(l, true);
        l.attributePhase = false;
    }

    // A slow initiator asserts IRDY# some clocks after the address (PCI-X initiators never wait).
    l.cbe = 0xF0;
    if (varied && !options.pciX && random.Chance(Varied(60))) {
        const int late = 1 + random.Below(1 + Varied(7));
        for (int i = 0; i < late; ++i)
            Emit(l, false);
    }

    // The target decodes (fast, medium, slow, and with variation the subtractive decoder); on PCI-X
    // the initiator waits for it without wait states of its own.
    l.irdy = false;
    const int decode = 1 + random.Below(varied ? 4 : 2);
    // A writer drives its first data at once; a reader's AD stays turned around until the target drives it.
    if (t.write) {
        dataValue = dataValue * 1103515245u + 12345u;
        l.ad = dataValue;
    }
    for (int i = 0; i < decode; ++i)
        Emit(l, false);
    l.devsel = false;
    l.ack64 = l.req64;

    // Busy targets retry and disconnect more often under load.
    const int retryPercent = varied ? 3 + Varied(10 + Load() / 5) : 3;
    const int disconnectPercent = varied ? 4 + Varied(12 + Load() / 5) : 4;
    const bool retry = random.Chance(retryPercent);
    const int disconnectAt =
        !retry && t.phases > 1 && random.Chance(disconnectPercent) ? random.Below(t.phases) : -1;
    if (retry) {
        if (varied && t.ours) {
            repeat = t;
            repeating = true;
        }
        if (varied && !t.write) {
            // A target that cannot have the data within its initial latency waits some, then retries.
            l.trdy = true;
            const int waits = random.Below(1 + Varied(14));
            for (int w = 0; w < waits; ++w)
                Emit(l, false);
        }
        l.stop = false;
        l.frame = true;
        l.checkCode = kTargetRetry;
        Emit(l, false);
        l.checkCode = 0;
    } else {
        for (int phase = 0; phase < t.phases; ++phase) {
            EmitWaits(l, t, phase);
            if (phase > 0 || !t.write)
                dataValue = dataValue * 1103515245u + 12345u;
            const std::uint64_t high =
                options.wide && t.memory ? std::uint64_t{dataValue ^ 0xA5A5A5A5u} << 32 : 0;
            l.ad = high | dataValue;
            // Writes now and then leave lanes out; the enables are active low.
            std::uint8_t enables = 0x00;
            if (t.write && random.Chance(15)) {
                static constexpr std::uint8_t kPartial[] = {0x0C, 0x03, 0x0E, 0x07, 0x08};
                enables = kPartial[random.Below(5)];
            }
            l.cbe = static_cast<std::uint8_t>((options.wide && t.memory ? 0x00 : 0xF0) | enables);
            const bool last = phase == t.phases - 1 || phase == disconnectAt;
            l.irdy = false;
            l.trdy = false;
            l.frame = last;
            if (phase == disconnectAt) {
                l.stop = false;
                l.checkCode = kTargetDisconnect;
            }
            Emit(l, true);
            l.checkCode = 0;
            if (last)
                break;
        }
    }
    l.req = req;
}

void SimPciTraffic::EmitWaits(Lines& l, const Transaction& t, int phase) {
    const bool varied = options.variation > 0;
    // The initiator's wait states: IRDY# released while it fetches or drains data.
    if (varied && phase > 0 && !options.pciX && random.Chance(Varied(40))) {
        const int waits = 1 + random.Below(1 + Varied(3));
        l.irdy = true;
        l.trdy = true;
        for (int w = 0; w < waits; ++w)
            Emit(l, false);
        l.irdy = false;
    }
    // The target's: TRDY# released while the initiator is ready; a read's first data comes late. A busy
    // bus keeps the targets (bridges, memory) busy too.
    int waits = random.Chance(varied ? 25 + Varied(20 + Load()) : 25)
                    ? 1 + random.Below(varied ? 3 + Varied(3) : 3)
                    : 0;
    if (varied && phase == 0 && !t.write)
        waits += random.Below(1 + Varied(6 + Load() / 8));
    l.trdy = true;
    for (int w = 0; w < waits; ++w)
        Emit(l, false);
}

} // namespace sim
