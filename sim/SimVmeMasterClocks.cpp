#include "sim/SimVmeMasterClocks.h"

#include "signals/SignalCatalogs.h"

#include <algorithm>

namespace sim {

SimVmeMasterClocks::SimVmeMasterClocks(signals::BusKind kind) {
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(kind);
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
}

void SimVmeMasterClocks::Emit(std::vector<SimBus::Clock>& out, const Lines& l, bool transfer) const {
    SimBus::Clock clock;
    std::uint8_t* r = clock.record.data();
    ad.Put(r, std::uint64_t{l.data} << 32 | l.address);
    am.Put(r, l.am);
    as.Put(r, l.as);
    ds.Put(r, l.ds);
    lword.Put(r, l.lword);
    dtack.Put(r, l.dtack);
    berr.Put(r, l.berr);
    write.Put(r, l.write);
    iack.Put(r, 1);
    iacki.Put(r, 1);
    irq.Put(r, 0x7F);
    br.Put(r, l.bbsy ? 0xF : 0x7);
    bg.Put(r, l.bbsy ? 0xF : 0x7);
    bbsy.Put(r, l.bbsy);
    for (const SignalSlot* high : {&bclr, &sysreset, &retry, &resp, &fail, &acfail, &clk})
        high->Put(r, 1);
    clock.transfer = transfer;
    out.push_back(clock);
}

std::vector<SimBus::Clock> SimVmeMasterClocks::Of(const SimCycle& cycle, SimResponse response,
                                                  std::uint8_t modifier) const {
    std::vector<SimBus::Clock> out;
    Lines l;
    l.bbsy = false;
    Emit(out, l, false);
    l.address = static_cast<std::uint32_t>(cycle.address);
    l.am = static_cast<std::uint8_t>(modifier & 0x3F);
    l.write = !cycle.write; // active low
    l.lword = cycle.data.size() < 4;
    l.as = false;
    Emit(out, l, true);
    for (std::size_t at = 0; at < std::max<std::size_t>(cycle.data.size(), 1); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < 4 && at + i < cycle.data.size(); ++i)
            word |= static_cast<std::uint32_t>(cycle.data[at + i]) << (8 * i);
        l.data = word;
        l.ds = 0;
        Emit(out, l, false);
        if (response == SimResponse::MasterAbort) {
            l.berr = false; // no slave: the bus timer ends the cycle
            Emit(out, l, true);
            l.berr = true;
            l.ds = 3;
            Emit(out, l, false);
            break;
        }
        l.dtack = false;
        Emit(out, l, true);
        l.ds = 3;
        Emit(out, l, false);
        l.dtack = true;
        l.address += 4;
    }
    Lines idle;
    Emit(out, idle, false);
    return out;
}

} // namespace sim
