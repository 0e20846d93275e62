#include "sim/SimVsbTraffic.h"

namespace sim {

SimVsbTraffic::SimVsbTraffic(const TrafficOptions& options)
    : random(options.seed), loadPercent(options.loadPercent), variation(options.variation) {
    catalogs.BuildCatalogs(signals::BusKind::Vsb);
    ad = SignalSlot(catalogs, "AD");
    space = SignalSlot(catalogs, "SPACE");
    size = SignalSlot(catalogs, "SIZE");
    wr = SignalSlot(catalogs, "WR");
    lock = SignalSlot(catalogs, "LOCK");
    wait = SignalSlot(catalogs, "WAIT");
    ac = SignalSlot(catalogs, "AC");
    pas = SignalSlot(catalogs, "PAS");
    asack = SignalSlot(catalogs, "ASACK");
    ack = SignalSlot(catalogs, "ACK");
    err = SignalSlot(catalogs, "ERR");
    cache = SignalSlot(catalogs, "CACHE");
    irq = SignalSlot(catalogs, "IRQ");
    ds = SignalSlot(catalogs, "DS");
    breq = SignalSlot(catalogs, "BREQ");
    bgin = SignalSlot(catalogs, "BGIN");
    bgout = SignalSlot(catalogs, "BGOUT");
    busy = SignalSlot(catalogs, "BUSY");
    ga = SignalSlot(catalogs, "GA");
    clk = SignalSlot(catalogs, "CLK");
    ext = SignalSlot(catalogs, "EXT");
    exp = SignalSlot(catalogs, "EXP");
    adrData = SignalSlot(catalogs, "ADR/DATA");
}

void SimVsbTraffic::Emit(const Lines& l, bool transfer) {
    Record record{};
    std::uint8_t* r = record.data();
    ad.Put(r, std::uint64_t{l.data} << 32 | l.address);
    space.Put(r, l.space);
    size.Put(r, l.size);
    wr.Put(r, l.write);
    lock.Put(r, 1);
    wait.Put(r, l.wait);
    ac.Put(r, 1);
    pas.Put(r, l.pas);
    asack.Put(r, l.asack);
    ack.Put(r, l.ack);
    err.Put(r, l.err);
    cache.Put(r, 1);
    irq.Put(r, 1);
    ds.Put(r, l.ds);
    // The plain traffic's single master requests while it owns the bus; with variation the request is
    // the waiting master's own.
    breq.Put(r, variation > 0 ? l.breq : l.busy);
    bgin.Put(r, l.busy);
    bgout.Put(r, 1);
    busy.Put(r, l.busy);
    ga.Put(r, 3);
    clk.Put(r, 1);
    ext.Put(r, static_cast<std::uint64_t>(cycles & 0xFF));
    exp.Put(r, 0xFF);
    adrData.Put(r, l.addressPhase);
    if (!l.pas)
        ++busyClocks;
    ++plannedClocks;
    Push(record, transfer);
}

void SimVsbTraffic::PlanCycle() {
    Lines& l = bus;
    busyClocks = plannedClocks = 0;
    const bool loaded = loadPercent > 0 && loadPercent <= 100;
    const int idle = loaded ? 0 : random.Below(3);
    for (int i = 0; i < idle; ++i)
        Emit(l, false);
    ++cycles;

    // Space codes as the COMMAND patterns read them: 3 system, 2 I/O, 1 alternate; WR high reads.
    const int roll = random.Below(10);
    const std::uint8_t spaceCode = roll < 7 ? 3 : roll < 9 ? 2 : 1;
    const bool writing = random.Chance(50);
    const int beats = spaceCode == 3 && random.Chance(30) ? PickBeats() : 1;
    if (random.Chance(20))
        streamAddress = 0x00400000u + static_cast<std::uint32_t>(random.Below(0x10000)) * 16;

    if (variation > 0) {
        l.breq = false;
        Emit(l, false);
        PlanOtherMasters(l);
    }
    l.busy = false;
    Emit(l, false);
    l.breq = true;
    l.address = spaceCode == 2 ? (streamAddress & 0xFFFF) : streamAddress;
    streamAddress += 4u * static_cast<std::uint32_t>(beats);
    l.space = spaceCode;
    l.size = 0;
    l.write = !writing;
    l.pas = false;
    l.addressPhase = true;
    if (writing) {
        dataValue = dataValue * 22695477u + 1u;
        l.data = dataValue;
    }
    Emit(l, true);
    l.addressPhase = false;
    l.asack = 2;
    Emit(l, false);

    for (int beat = 0; beat < beats; ++beat) {
        MasterDelay(l, beat);
        l.ds = false;
        const int waits = SlaveWaits(beat == 0 && !writing);
        l.wait = waits == 0;
        for (int w = 0; w < waits; ++w)
            Emit(l, false);
        l.wait = true;
        if (!writing) {
            dataValue = dataValue * 22695477u + 1u;
            l.data = dataValue;
        } else if (beat > 0) {
            dataValue = dataValue * 22695477u + 1u;
            l.data = dataValue;
        }
        const bool error = random.Chance(variation > 0 ? 1 + Varied(2) : 1);
        l.ack = error;
        l.err = !error;
        Emit(l, true);
        l.ack = true;
        l.err = true;
        l.ds = true;
        Emit(l, false);
        if (error)
            break;
    }
    l.pas = true;
    l.asack = 3;
    l.busy = true;
    Emit(l, false);
    if (loaded) {
        const double owed = busyClocks * 100.0 / loadPercent - plannedClocks + idleCarry;
        const int extra = owed > 0 ? static_cast<int>(owed) : 0;
        idleCarry = owed - extra;
        for (int i = 0; i < extra; ++i)
            Emit(l, false);
    }
}

int SimVsbTraffic::Varied(int percent) const {
    return percent * variation / 100;
}

int SimVsbTraffic::Load() const {
    return loadPercent > 0 && loadPercent <= 100 ? loadPercent : 30;
}

int SimVsbTraffic::PickBeats() {
    if (variation > 0 && random.Chance(Varied(10 + Load() / 2)))
        return 8 + random.Below(25);
    return 2 + random.Below(6);
}

void SimVsbTraffic::MasterDelay(Lines& l, int beat) {
    // A slow master asserts its data strobe some clocks after the address, or between beats.
    if (variation == 0 || !random.Chance(Varied(beat == 0 ? 70 : 60)))
        return;
    const int late = 1 + random.Below(1 + Varied(beat == 0 ? 8 : 5));
    l.ds = true;
    for (int i = 0; i < late; ++i)
        Emit(l, false);
}

int SimVsbTraffic::SlaveWaits(bool firstRead) {
    if (variation == 0)
        return random.Below(3);
    int waits = random.Below(3 + Varied(2 + Load() / 15));
    if (firstRead)
        waits += random.Below(1 + Varied(8));
    return waits;
}

void SimVsbTraffic::PlanOtherMasters(Lines& l) {
    // The busier the bus, the likelier other masters hold it while this one waits for its grant.
    if (!random.Chance(Load()))
        return;
    const int others = 1 + random.Below(1 + Load() / 30);
    for (int i = 0; i < others; ++i) {
        l.busy = false;
        Emit(l, false);
        const int beats = PickBeats();
        l.address = otherAddress;
        otherAddress += 4u * static_cast<std::uint32_t>(beats);
        l.space = 3;
        l.write = false;
        l.pas = false;
        l.addressPhase = true;
        Emit(l, true);
        l.addressPhase = false;
        l.asack = 2;
        Emit(l, false);
        for (int beat = 0; beat < beats; ++beat) {
            MasterDelay(l, beat);
            l.ds = false;
            const int waits = SlaveWaits(false);
            for (int w = 0; w < waits; ++w)
                Emit(l, false);
            dataValue = dataValue * 22695477u + 1u;
            l.data = dataValue;
            l.ack = false;
            Emit(l, true);
            l.ack = true;
            l.ds = true;
            Emit(l, false);
        }
        l.pas = true;
        l.asack = 3;
        l.write = true;
        l.busy = true;
        Emit(l, false);
    }
}

} // namespace sim
