#include "sim/SimVmeChecker.h"

#include <algorithm>

namespace sim {

namespace {

// Check numbers of the VME anomaly checklist.
enum Check : int {
    kReservedModifier = 2,
    kDtackAndBerr = 11,
    kStrobeBeforeAcknowledge = 14,
    kStrobeBeforeAcknowledgeReleased = 18,
    kStrobeBeforeAddressStrobe = 19,
    kAcknowledgeReleasedEarly = 34,
};

constexpr std::uint32_t kPlantAddress = 0x08002000;

// Address modifiers the standard leaves reserved among the A16 codes.
bool Reserved(std::uint8_t modifier) {
    return (modifier >= 0x22 && modifier <= 0x28) || modifier == 0x2A || modifier == 0x2B || modifier == 0x2E;
}

} // namespace

SimVmeChecker::SimVmeChecker(signals::BusKind kind) {
    catalogs.BuildCatalogs(kind == signals::BusKind::Kestrel ? signals::BusKind::Kestrel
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
    bbsy = SignalSlot(catalogs, "BBSY");
    bclr = SignalSlot(catalogs, "BCLR");
    sysreset = SignalSlot(catalogs, "SYSRESET");
    retry = SignalSlot(catalogs, "RETRY");
    resp = SignalSlot(catalogs, "RESP");
    fail = SignalSlot(catalogs, "FAIL");
    acfail = SignalSlot(catalogs, "ACFAIL");
    clk = SignalSlot(catalogs, "CLK");
}

SimVmeChecker::Lines SimVmeChecker::Read(const std::uint8_t* r) const {
    Lines l;
    l.as = as.Get(r) != 0;
    l.dtack = dtack.Get(r) != 0;
    l.berr = berr.Get(r) != 0;
    l.ds = static_cast<std::uint8_t>(ds.Get(r));
    l.am = static_cast<std::uint8_t>(am.Get(r));
    return l;
}

void SimVmeChecker::Look(const std::uint8_t* record, std::vector<int>& found) {
    const Lines c = Read(record);
    // Watching starts at an idle bus, between cycles.
    if (!synced) {
        synced = c.as && c.ds == 3;
        last = c;
        return;
    }
    const Lines& p = last;
    if (p.as && !c.as && Reserved(c.am))
        found.push_back(kReservedModifier);
    if (!c.dtack && !c.berr && (p.dtack || p.berr))
        found.push_back(kDtackAndBerr);
    const bool strobesFall = p.ds == 3 && c.ds != 3;
    if (strobesFall) {
        acknowledged = false;
        if (!c.dtack || !c.berr)
            found.push_back(kStrobeBeforeAcknowledgeReleased);
        if (c.as)
            found.push_back(kStrobeBeforeAddressStrobe);
    }
    if (p.ds != 3 && c.ds == 3 && !acknowledged && p.dtack && p.berr)
        found.push_back(kStrobeBeforeAcknowledge);
    // Clock by clock, an acknowledge released after the strobes went high is in time, even on the clock
    // they fall again for the next beat.
    if (p.ds != 3 && c.ds != 3 && ((!p.dtack && c.dtack) || (!p.berr && c.berr)))
        found.push_back(kAcknowledgeReleasedEarly);
    if (c.ds != 3 && (!c.dtack || !c.berr) && !strobesFall)
        acknowledged = true;
    last = c;
}

SimBus::Clock SimVmeChecker::Write(const Lines& l, bool transfer) const {
    SimBus::Clock clock;
    std::uint8_t* r = clock.record.data();
    ad.Put(r, l.address);
    am.Put(r, l.am);
    as.Put(r, l.as);
    ds.Put(r, l.ds);
    lword.Put(r, 1);
    dtack.Put(r, l.dtack);
    berr.Put(r, l.berr);
    write.Put(r, l.write);
    iack.Put(r, 1);
    iacki.Put(r, 1);
    irq.Put(r, 0x7F);
    bbsy.Put(r, l.bbsy);
    bclr.Put(r, 1);
    sysreset.Put(r, 1);
    retry.Put(r, 1);
    resp.Put(r, 1);
    fail.Put(r, 1);
    acfail.Put(r, 1);
    clk.Put(r, 1);
    clock.transfer = transfer;
    return clock;
}

std::vector<int> SimVmeChecker::Plantable() const {
    return {kReservedModifier,          kDtackAndBerr,
            kStrobeBeforeAcknowledge,   kStrobeBeforeAcknowledgeReleased,
            kStrobeBeforeAddressStrobe, kAcknowledgeReleasedEarly};
}

std::vector<SimBus::Clock> SimVmeChecker::Violation(int check) const {
    const std::vector<int> plantable = Plantable();
    if (std::find(plantable.begin(), plantable.end(), check) == plantable.end())
        return {};
    // A single read: bus ownership, the address, the strobes, the acknowledge, the release.
    Lines l;
    std::vector<SimBus::Clock> cycle{Write(l, false)};
    l.bbsy = false;
    cycle.push_back(Write(l, false));
    if (check == kStrobeBeforeAddressStrobe) {
        l.ds = 0;
        cycle.push_back(Write(l, false));
    }
    l.as = false;
    l.address = kPlantAddress;
    if (check == kReservedModifier)
        l.am = 0x22;
    cycle.push_back(Write(l, true));
    l.ds = 0;
    cycle.push_back(Write(l, false));
    if (check != kStrobeBeforeAcknowledge) {
        l.dtack = false;
        l.berr = check != kDtackAndBerr;
        cycle.push_back(Write(l, true));
    }
    if (check == kAcknowledgeReleasedEarly) {
        l.dtack = true;
        cycle.push_back(Write(l, false));
    }
    if (check == kStrobeBeforeAcknowledgeReleased) {
        // The strobes go high and come back for a second word while DTACK still holds the first.
        l.ds = 3;
        cycle.push_back(Write(l, false));
        l.ds = 0;
        cycle.push_back(Write(l, true));
    }
    l.ds = 3;
    cycle.push_back(Write(l, false));
    l.dtack = l.berr = l.as = l.bbsy = true;
    cycle.push_back(Write(l, false));
    return cycle;
}

} // namespace sim
