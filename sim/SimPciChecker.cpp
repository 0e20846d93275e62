#include "sim/SimPciChecker.h"

#include <bit>

namespace sim {

namespace {

// Check numbers of the PCI anomaly checklist.
enum Check : int {
    kFrameBeforeIrdy = 1,
    kInvalidCommand = 7,
    kIrdyInTurnaround = 9,
    kAddressParity = 10,
    kFrameBeforeGnt = 12,
    kIrdyWithoutFrame = 16,
    kTrdyBeforeDevsel = 17,
    kDataParity = 35,
    kTargetRetry = 112,
    kTargetDisconnect = 113,
    kTargetAbort = 114,
};

constexpr std::uint32_t kPlantAddress = 0x80002000;
constexpr std::uint32_t kPlantData = 0x5A5A0F0F;
constexpr std::uint8_t kMemWrite = 0x7;

bool Reserved(std::uint8_t command) {
    return command == 0x4 || command == 0x5 || command == 0x8 || command == 0x9;
}

} // namespace

SimPciChecker::SimPciChecker() {
    catalogs.BuildCatalogs(signals::BusKind::Pci);
    ad = SignalSlot(catalogs, "AD");
    cbe = SignalSlot(catalogs, "C/BE");
    frame = SignalSlot(catalogs, "FRAME");
    irdy = SignalSlot(catalogs, "IRDY");
    trdy = SignalSlot(catalogs, "TRDY");
    devsel = SignalSlot(catalogs, "DEVSEL");
    stop = SignalSlot(catalogs, "BSTOP");
    gnt = SignalSlot(catalogs, "GNT");
    req = SignalSlot(catalogs, "REQ");
    par = SignalSlot(catalogs, "PAR");
    adrData = SignalSlot(catalogs, "ADR/DATA");
    rst = SignalSlot(catalogs, "RST");
    perr = SignalSlot(catalogs, "PERR");
    serr = SignalSlot(catalogs, "SERR");
    clk = SignalSlot(catalogs, "CLK");
    last.gnt = true;
}

SimPciChecker::Lines SimPciChecker::Read(const std::uint8_t* r) const {
    Lines l;
    l.frame = frame.Get(r) == 0;
    l.irdy = irdy.Get(r) == 0;
    l.trdy = trdy.Get(r) == 0;
    l.devsel = devsel.Get(r) == 0;
    l.stop = stop.Get(r) == 0;
    l.gnt = gnt.Get(r) == 0;
    l.ad = static_cast<std::uint32_t>(ad.Get(r));
    l.cbe = static_cast<std::uint8_t>(cbe.Get(r));
    return l;
}

bool SimPciChecker::ParityOk(const std::uint8_t* r, const Lines& l) const {
    // Even parity over AD[31:0], C/BE[3:0] and PAR, taken on the clock it covers.
    return (std::popcount(l.ad) + std::popcount(l.cbe & 0x0Fu) + static_cast<int>(par.Get(r))) % 2 == 0;
}

void SimPciChecker::Look(const std::uint8_t* record, std::vector<int>& found) {
    const Lines c = Read(record);
    // Watching starts at an idle bus: a transaction already under way has no beginning to judge it by.
    if (!synced) {
        synced = !c.frame && !c.irdy;
        last = c;
        return;
    }
    const Lines& p = last;
    const bool addressPhase = c.frame && !p.frame;
    if (addressPhase) {
        dataMoved = false;
        if (!c.gnt)
            found.push_back(kFrameBeforeGnt);
        if (Reserved(c.cbe & 0x0F))
            found.push_back(kInvalidCommand);
        if (!ParityOk(record, c))
            found.push_back(kAddressParity);
    }
    if (p.frame && !c.frame && !c.irdy)
        found.push_back(kFrameBeforeIrdy);
    const bool lastPhaseDone = p.irdy && !p.frame && (p.trdy || p.stop);
    if (lastPhaseDone && c.irdy)
        found.push_back(kIrdyInTurnaround);
    if (c.irdy && !c.frame && !p.irdy && !p.frame)
        found.push_back(kIrdyWithoutFrame);
    if (c.trdy && !c.devsel)
        found.push_back(kTrdyBeforeDevsel);
    if (c.irdy && c.trdy && !ParityOk(record, c))
        found.push_back(kDataParity);
    if (c.stop && !p.stop) {
        if (!c.devsel)
            found.push_back(kTargetAbort);
        else if (c.trdy || dataMoved)
            found.push_back(kTargetDisconnect);
        else
            found.push_back(kTargetRetry);
    }
    if (c.irdy && c.trdy)
        dataMoved = true;
    last = c;
}

SimBus::Clock SimPciChecker::Write(const Lines& l, bool transfer, bool address) const {
    SimBus::Clock clock;
    std::uint8_t* r = clock.record.data();
    ad.Put(r, l.ad);
    cbe.Put(r, l.cbe | 0xF0u);
    frame.Put(r, !l.frame);
    irdy.Put(r, !l.irdy);
    trdy.Put(r, !l.trdy);
    devsel.Put(r, !l.devsel);
    stop.Put(r, !l.stop);
    gnt.Put(r, !l.gnt);
    req.Put(r, 1);
    const int parity = (std::popcount(l.ad) + std::popcount(l.cbe & 0x0Fu)) & 1;
    par.Put(r, static_cast<std::uint64_t>(l.badParity ? !parity : parity));
    adrData.Put(r, address);
    rst.Put(r, 1);
    perr.Put(r, 1);
    serr.Put(r, 1);
    clk.Put(r, 1);
    clock.transfer = transfer;
    return clock;
}

std::vector<int> SimPciChecker::Plantable() const {
    return {kFrameBeforeIrdy, kInvalidCommand,   kIrdyInTurnaround, kAddressParity,
            kFrameBeforeGnt,  kIrdyWithoutFrame, kTrdyBeforeDevsel, kDataParity,
            kTargetRetry,     kTargetDisconnect, kTargetAbort};
}

std::vector<SimBus::Clock> SimPciChecker::Violation(int check) const {
    Lines idle;
    idle.gnt = true;
    Lines address = idle;
    address.frame = true;
    address.ad = kPlantAddress;
    address.cbe = kMemWrite;
    Lines data = idle;
    data.irdy = data.trdy = data.devsel = true;
    data.ad = kPlantData;

    std::vector<SimBus::Clock> cycle{Write(idle, false)};
    auto phase = [&](const Lines& l, bool transfer) { cycle.push_back(Write(l, transfer)); };
    auto addressPhase = [&](const Lines& l) { cycle.push_back(Write(l, true, true)); };
    switch (check) {
    case kFrameBeforeIrdy: {
        addressPhase(address);
        phase(idle, false); // FRAME goes before IRDY ever came
        break;
    }
    case kInvalidCommand:
        address.cbe = 0x4;
        addressPhase(address);
        phase(data, true);
        break;
    case kIrdyInTurnaround: {
        addressPhase(address);
        phase(data, true);
        Lines late = idle;
        late.irdy = true;
        phase(late, false);
        break;
    }
    case kAddressParity:
        address.badParity = true;
        addressPhase(address);
        phase(data, true);
        break;
    case kFrameBeforeGnt:
        cycle = {Write(Lines{}, false)};
        address.gnt = false;
        addressPhase(address);
        data.gnt = false;
        phase(data, true);
        break;
    case kIrdyWithoutFrame: {
        Lines stray = idle;
        stray.irdy = true;
        phase(stray, false);
        break;
    }
    case kTrdyBeforeDevsel:
        addressPhase(address);
        data.devsel = false;
        phase(data, true);
        break;
    case kDataParity:
        addressPhase(address);
        data.badParity = true;
        phase(data, true);
        break;
    case kTargetRetry:
        addressPhase(address);
        data.trdy = false;
        data.stop = true;
        phase(data, false);
        break;
    case kTargetDisconnect: {
        addressPhase(address);
        Lines first = data;
        first.frame = true;
        phase(first, true);
        data.stop = true;
        phase(data, true);
        break;
    }
    case kTargetAbort:
        addressPhase(address);
        data.trdy = data.devsel = false;
        data.stop = true;
        phase(data, false);
        break;
    default:
        return {};
    }
    phase(idle, false);
    return cycle;
}

} // namespace sim
