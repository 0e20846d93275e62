#include "sim/SimVmeTraffic.h"

namespace sim {

namespace {

constexpr int kNoDataAcknowledge = 67;

struct Modifier {
    std::uint8_t code;
    std::uint32_t addressMask;
    bool block;
};

// A32, A24 and A16 data and block transfers, non-privileged and supervisory.
constexpr Modifier kModifiers[] = {
    {0x09, 0xFFFFFFFF, false}, {0x0D, 0xFFFFFFFF, false}, {0x0B, 0xFFFFFFFF, true},
    {0x39, 0x00FFFFFF, false}, {0x3D, 0x00FFFFFF, false}, {0x3B, 0x00FFFFFF, true},
    {0x29, 0x0000FFFF, false}, {0x2D, 0x0000FFFF, false},
};

} // namespace

SimVmeTraffic::SimVmeTraffic(const TrafficOptions& options)
    : random(options.seed), loadPercent(options.loadPercent), variation(options.variation) {
    catalogs.BuildCatalogs(options.kind == signals::BusKind::Kestrel ? signals::BusKind::Kestrel
                                                                     : signals::BusKind::Vme);
    ad = SignalSlot(catalogs, "AD");
    am = SignalSlot(catalogs, "AM");
    as = SignalSlot(catalogs, "AS");
    ds = SignalSlot(catalogs, "DS");
    lword = SignalSlot(catalogs, "LWORD");
    dtack = SignalSlot(catalogs, "DTACK");
    berr = SignalSlot(catalogs, "BERR");
    write = SignalSlot(catalogs, "WRITE");
    iack = SignalSlot(catalogs, "IACK");
    iacki = SignalSlot(catalogs, "IACKI");
    irq = SignalSlot(catalogs, "IRQ");
    br = SignalSlot(catalogs, "BR");
    bg = SignalSlot(catalogs, "BG");
    bbsy = SignalSlot(catalogs, "BBSY");
    bclr = SignalSlot(catalogs, "BCLR");
    sysreset = SignalSlot(catalogs, "SYSRESET");
    retry = SignalSlot(catalogs, "RETRY");
    resp = SignalSlot(catalogs, "RESP");
    fail = SignalSlot(catalogs, "FAIL");
    acfail = SignalSlot(catalogs, "ACFAIL");
    clk = SignalSlot(catalogs, "CLK");
    ext = SignalSlot(catalogs, "EXT");
    vigilor = SignalSlot(catalogs, "VIGILOR");
}

void SimVmeTraffic::Emit(const Lines& l, bool transfer) {
    Record record{};
    std::uint8_t* r = record.data();
    ad.Put(r, std::uint64_t{l.data} << 32 | l.address);
    am.Put(r, l.am);
    as.Put(r, l.as);
    ds.Put(r, l.ds);
    lword.Put(r, l.lword);
    dtack.Put(r, l.dtack);
    berr.Put(r, l.berr);
    write.Put(r, l.write);
    iack.Put(r, l.iack);
    iacki.Put(r, l.iack);
    irq.Put(r, l.irq);
    // The plain traffic's single master shows its request and grant on level 3 while it owns the bus;
    // with variation the request is the waiting master's own.
    br.Put(r, variation > 0 ? l.br : l.bbsy ? 0xF : 0x7);
    bg.Put(r, l.bbsy ? 0xF : 0x7);
    bbsy.Put(r, l.bbsy);
    bclr.Put(r, 1);
    sysreset.Put(r, 1);
    retry.Put(r, 1);
    resp.Put(r, 1);
    fail.Put(r, 1);
    acfail.Put(r, 1);
    clk.Put(r, 1);
    ext.Put(r, static_cast<std::uint64_t>(cycles & 0xFF));
    vigilor.Put(r, static_cast<std::uint64_t>(l.checkCode));
    if (!l.as)
        ++busyClocks;
    ++plannedClocks;
    Push(record, transfer);
}

void SimVmeTraffic::PlanCycle() {
    Lines& l = bus;
    l.checkCode = 0;
    busyClocks = plannedClocks = 0;
    const bool loaded = loadPercent > 0 && loadPercent <= 100;
    const int idle = loaded ? 0 : random.Below(4);
    for (int i = 0; i < idle; ++i)
        Emit(l, false);

    const bool mailbox = ++cycles % 40 == 0;
    const bool interrupt = !mailbox && random.Chance(4);
    const Modifier modifier = mailbox ? kModifiers[0] : kModifiers[random.Below(8)];
    const bool writing = mailbox || (!interrupt && random.Chance(50));
    const int beats = modifier.block && !mailbox ? PickBeats() : 1;

    // An interrupter raises its line first.
    const int level = 1 + random.Below(7);
    if (interrupt) {
        l.irq = static_cast<std::uint8_t>(0x7F & ~(1u << (level - 1)));
        Emit(l, false);
    }

    // The request, the other masters that hold the bus before it is granted, bus ownership, then the
    // address with its modifier and the address strobe; the request is released as the cycle starts.
    if (variation > 0) {
        l.br = 0x7;
        Emit(l, false);
        PlanOtherMasters(l);
    }
    l.bbsy = false;
    Emit(l, false);
    l.br = 0xF;
    std::uint32_t address = 0;
    if (mailbox) {
        address = kMailboxAddress;
    } else if (interrupt) {
        address = static_cast<std::uint32_t>(level) << 1;
    } else {
        if (random.Chance(25))
            streamAddress = 0x08000000u + static_cast<std::uint32_t>(random.Below(0x8000)) * 16;
        address = streamAddress & modifier.addressMask;
        streamAddress += 4u * static_cast<std::uint32_t>(beats);
    }
    l.address = address;
    l.am = modifier.code;
    l.write = !writing;
    l.lword = interrupt;
    l.iack = !interrupt;
    l.as = false;
    if (writing) {
        dataValue = dataValue * 1664525u + 1013904223u;
        l.data = dataValue;
    }
    Emit(l, true);

    for (int beat = 0; beat < beats; ++beat) {
        MasterDelay(l, beat);
        l.ds = 0;
        const int waits = SlaveWaits(beat == 0 && !writing);
        for (int w = 0; w < waits; ++w)
            Emit(l, false);
        if (!writing) {
            dataValue = dataValue * 1664525u + 1013904223u;
            l.data = interrupt ? (0x40u + static_cast<std::uint32_t>(level)) : dataValue;
        }
        if (!interrupt && random.Chance(variation > 0 ? 2 + Varied(3) : 2)) {
            l.berr = false;
            l.checkCode = kNoDataAcknowledge;
            Emit(l, true);
            l.berr = true;
            l.checkCode = 0;
            l.ds = 3;
            Emit(l, false);
            break;
        }
        l.dtack = false;
        Emit(l, true);
        l.ds = 3;
        Emit(l, false);
        l.dtack = true;
        if (beat + 1 < beats) {
            l.address = (l.address + 4) & modifier.addressMask;
            if (writing) {
                dataValue = dataValue * 1664525u + 1013904223u;
                l.data = dataValue;
            }
        }
    }

    // Release.
    l.as = true;
    l.iack = true;
    l.irq = 0x7F;
    l.bbsy = true;
    Emit(l, false);
    if (loaded) {
        const double owed = busyClocks * 100.0 / loadPercent - plannedClocks + idleCarry;
        const int extra = owed > 0 ? static_cast<int>(owed) : 0;
        idleCarry = owed - extra;
        for (int i = 0; i < extra; ++i)
            Emit(l, false);
    }
}

int SimVmeTraffic::Varied(int percent) const {
    return percent * variation / 100;
}

int SimVmeTraffic::Load() const {
    return loadPercent > 0 && loadPercent <= 100 ? loadPercent : 30;
}

int SimVmeTraffic::PickBeats() {
    // Long block transfers (up to the 256-byte limit) carry the heavy traffic.
    if (variation > 0 && random.Chance(Varied(10 + Load() / 2)))
        return 8 + random.Below(57);
    return 2 + random.Below(7);
}

void SimVmeTraffic::MasterDelay(Lines& l, int beat) {
    // A slow master asserts its data strobe some clocks after the address, or between beats.
    if (variation == 0 || !random.Chance(Varied(beat == 0 ? 70 : 60)))
        return;
    const int late = 1 + random.Below(1 + Varied(beat == 0 ? 8 : 5));
    l.ds = 3;
    for (int i = 0; i < late; ++i)
        Emit(l, false);
}

int SimVmeTraffic::SlaveWaits(bool firstRead) {
    if (variation == 0)
        return 1 + random.Below(3);
    // Slow slaves, and memory that takes its access time for the first word of a read.
    int waits = 1 + random.Below(3 + Varied(2 + Load() / 15));
    if (firstRead)
        waits += random.Below(1 + Varied(8));
    return waits;
}

void SimVmeTraffic::PlanOtherMasters(Lines& l) {
    // The busier the bus, the likelier other masters hold it while this one waits for its grant.
    if (!random.Chance(Load()))
        return;
    const int others = 1 + random.Below(1 + Load() / 30);
    for (int i = 0; i < others; ++i) {
        l.bbsy = false;
        Emit(l, false);
        const int beats = PickBeats();
        l.address = otherAddress;
        otherAddress += 4u * static_cast<std::uint32_t>(beats);
        l.am = 0x0B;
        l.write = false;
        l.as = false;
        Emit(l, true);
        for (int beat = 0; beat < beats; ++beat) {
            MasterDelay(l, beat);
            l.ds = 0;
            const int waits = SlaveWaits(false);
            for (int w = 0; w < waits; ++w)
                Emit(l, false);
            dataValue = dataValue * 1664525u + 1013904223u;
            l.data = dataValue;
            l.dtack = false;
            Emit(l, true);
            l.ds = 3;
            Emit(l, false);
            l.dtack = true;
            l.address += 4;
        }
        l.as = true;
        l.write = true;
        l.bbsy = true;
        Emit(l, false);
    }
}

} // namespace sim
