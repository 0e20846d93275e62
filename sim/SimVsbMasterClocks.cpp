#include "sim/SimVsbMasterClocks.h"

#include "signals/SignalCatalogs.h"

#include <algorithm>

namespace sim {

namespace {

// Space codes as the bus's command patterns read them: 3 system, 2 I/O, 1 alternate.
std::uint8_t SpaceCode(SimSpace space) {
    switch (space) {
    case SimSpace::Io:
        return 2;
    case SimSpace::Config:
        return 1;
    default:
        return 3;
    }
}

} // namespace

SimVsbMasterClocks::SimVsbMasterClocks() {
    signals::SignalCatalogs catalogs;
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
    exp = SignalSlot(catalogs, "EXP");
    adrData = SignalSlot(catalogs, "ADR/DATA");
}

void SimVsbMasterClocks::Emit(std::vector<SimBus::Clock>& out, const Lines& l, bool transfer) const {
    SimBus::Clock clock;
    std::uint8_t* r = clock.record.data();
    ad.Put(r, std::uint64_t{l.data} << 32 | l.address);
    space.Put(r, l.space);
    size.Put(r, 0);
    wr.Put(r, l.write);
    wait.Put(r, 1);
    pas.Put(r, l.pas);
    asack.Put(r, l.asack);
    ack.Put(r, l.ack);
    err.Put(r, l.err);
    ds.Put(r, l.ds);
    breq.Put(r, l.busy);
    bgin.Put(r, l.busy);
    busy.Put(r, l.busy);
    for (const SignalSlot* high : {&lock, &ac, &cache, &irq, &bgout, &clk})
        high->Put(r, 1);
    ga.Put(r, 3);
    exp.Put(r, 0xFF);
    adrData.Put(r, l.addressPhase);
    clock.transfer = transfer;
    out.push_back(clock);
}

std::vector<SimBus::Clock> SimVsbMasterClocks::Of(const SimCycle& cycle, SimResponse response) const {
    std::vector<SimBus::Clock> out;
    Lines l;
    l.busy = false;
    Emit(out, l, false);
    l.address = static_cast<std::uint32_t>(cycle.address);
    l.space = SpaceCode(cycle.space);
    l.write = !cycle.write; // high reads
    l.pas = false;
    l.addressPhase = true;
    Emit(out, l, true);
    l.addressPhase = false;
    if (response == SimResponse::Completed)
        l.asack = 2;
    Emit(out, l, false);
    for (std::size_t at = 0; at < std::max<std::size_t>(cycle.data.size(), 1); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < 4 && at + i < cycle.data.size(); ++i)
            word |= static_cast<std::uint32_t>(cycle.data[at + i]) << (8 * i);
        l.data = word;
        l.ds = false;
        if (response == SimResponse::MasterAbort) {
            l.err = false; // no slave: the bus timer ends the cycle
            Emit(out, l, true);
            l.err = true;
            l.ds = true;
            Emit(out, l, false);
            break;
        }
        l.ack = false;
        Emit(out, l, true);
        l.ack = true;
        l.ds = true;
        Emit(out, l, false);
    }
    l.pas = true;
    l.asack = 3;
    l.busy = true;
    Emit(out, l, false);
    return out;
}

} // namespace sim
