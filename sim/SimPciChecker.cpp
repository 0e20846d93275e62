#include "sim/SimPciChecker.h"

#include <bit>

namespace sim {

namespace {

// Check numbers of the PCI anomaly checklist.
enum Check : int {
    kFrameBeforeIrdy = 1,
    kFrameHeldAfterStop = 3,
    kNoIrdyAfterFrame = 6,
    kInvalidCommand = 7,
    kIrdyInTurnaround = 9,
    kAddressParity = 10,
    kIrdyDroppedEarly = 11,
    kFrameBeforeGnt = 12,
    kStopOnIdleBus = 13,
    kIrdyWithoutFrame = 16,
    kTrdyBeforeDevsel = 17,
    kUnalignedInvalidate = 19,
    kDevselDroppedEarly = 25,
    kStopHeldAfterEnd = 26,
    kStopBeforeDevsel = 32,
    kDataParity = 35,
    kAddressParity64 = 36,
    kDataParity64 = 37,
    kPerrInSpecialCycle = 39,
    kPerrInAddressPhase = 40,
    kTargetRetry = 112,
    kTargetDisconnect = 113,
    kTargetAbort = 114,
};

constexpr std::uint32_t kPlantAddress = 0x80002000;
constexpr std::uint32_t kPlantData = 0x5A5A0F0F;
constexpr std::uint8_t kSpecialCycle = 0x1, kMemWrite = 0x7, kMemWriteInvalidate = 0xF;
// Clocks FRAME may wait for the first IRDY, and for its own release once the target asserted STOP.
constexpr int kIrdyLatency = 8;
constexpr int kStopToFrameRelease = 3;
// Clocks an initiator waits for DEVSEL before it may end the transaction as a master abort.
constexpr int kDevselTimeout = 5;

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
    par64 = SignalSlot(catalogs, "PAR64");
    req64 = SignalSlot(catalogs, "REQ64");
    ack64 = SignalSlot(catalogs, "ACK64");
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
    l.perr = perr.Get(r) == 0;
    l.req64 = req64.Get(r) == 0;
    l.ack64 = ack64.Get(r) == 0;
    l.adHigh = static_cast<std::uint32_t>(ad.Get(r) >> 32);
    l.ad = static_cast<std::uint32_t>(ad.Get(r));
    l.cbe = static_cast<std::uint8_t>(cbe.Get(r));
    return l;
}

bool SimPciChecker::ParityOk(const std::uint8_t* r, const Lines& l) const {
    // Even parity over AD[31:0], C/BE[3:0] and PAR, taken on the clock it covers.
    return (std::popcount(l.ad) + std::popcount(l.cbe & 0x0Fu) + static_cast<int>(par.Get(r))) % 2 == 0;
}

bool SimPciChecker::Parity64Ok(const std::uint8_t* r, const Lines& l) const {
    // PAR64 covers the upper half the same way, on the clocks a 64-bit transfer uses it.
    return (std::popcount(l.adHigh) + std::popcount(static_cast<unsigned>(cbe.Get(r) >> 4) & 0x0Fu) +
            static_cast<int>(par64.Get(r))) %
               2 ==
           0;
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
        dataMoved = irdySeen = devselSeen = false;
        command = c.cbe & 0x0F;
        sinceAddress = irdyWait = stopWithFrame = 0;
        LookAtAddress(record, c, found);
    } else {
        ++sinceAddress;
    }
    LookAtInitiator(c, found);
    LookAtTarget(c, found);
    if (c.irdy && c.trdy && !ParityOk(record, c))
        found.push_back(kDataParity);
    if (c.irdy && c.trdy && c.ack64 && par64.Present() && !Parity64Ok(record, c))
        found.push_back(kDataParity64);
    if (c.perr && command == kSpecialCycle && !addressPhase && (c.frame || c.irdy))
        found.push_back(kPerrInSpecialCycle);
    if (c.irdy && c.trdy)
        dataMoved = true;
    irdySeen = irdySeen || c.irdy;
    devselSeen = devselSeen || c.devsel;
    last = c;
}

void SimPciChecker::LookAtAddress(const std::uint8_t* record, const Lines& c, std::vector<int>& found) const {
    if (!c.gnt)
        found.push_back(kFrameBeforeGnt);
    if (Reserved(command))
        found.push_back(kInvalidCommand);
    if (!ParityOk(record, c))
        found.push_back(kAddressParity);
    // Memory Write and Invalidate moves whole cache lines, so it starts at a doubleword.
    if (command == kMemWriteInvalidate && (c.ad & 3) != 0)
        found.push_back(kUnalignedInvalidate);
    if (c.perr)
        found.push_back(kPerrInAddressPhase);
    if (c.req64 && par64.Present() && !Parity64Ok(record, c))
        found.push_back(kAddressParity64);
}

void SimPciChecker::LookAtInitiator(const Lines& c, std::vector<int>& found) {
    const Lines& p = last;
    if (p.frame && !c.frame && !c.irdy)
        found.push_back(kFrameBeforeIrdy);
    if (LastPhaseDone(p) && c.irdy)
        found.push_back(kIrdyInTurnaround);
    if (c.irdy && !c.frame && !p.irdy && !p.frame)
        found.push_back(kIrdyWithoutFrame);
    if (c.frame && !c.irdy && !irdySeen && sinceAddress > 0 && ++irdyWait == kIrdyLatency + 1)
        found.push_back(kNoIrdyAfterFrame);
    // Once ready, the initiator stays ready until the data phase ends, unless no target answered in
    // time (a master abort). A stray IRDY outside a transaction is a fault of its own.
    const bool phaseEnded = p.trdy || p.stop;
    if (p.irdy && p.frame && !c.irdy && !phaseEnded && (devselSeen || sinceAddress < kDevselTimeout))
        found.push_back(kIrdyDroppedEarly);
    if (c.stop && c.frame) {
        if (++stopWithFrame == kStopToFrameRelease + 2)
            found.push_back(kFrameHeldAfterStop);
    } else {
        stopWithFrame = 0;
    }
}

void SimPciChecker::LookAtTarget(const Lines& c, std::vector<int>& found) {
    const Lines& p = last;
    const bool inTransaction = p.frame || p.irdy;
    if (c.trdy && !c.devsel)
        found.push_back(kTrdyBeforeDevsel);
    if (p.devsel && !c.devsel && !c.stop && inTransaction && !LastPhaseDone(p))
        found.push_back(kDevselDroppedEarly);
    if (LastPhaseDone(p) && p.stop && c.stop)
        found.push_back(kStopHeldAfterEnd);
    if (c.stop && !p.stop) {
        if (!c.frame && !c.irdy)
            found.push_back(kStopOnIdleBus);
        else if (!c.devsel)
            // A target abort drops DEVSEL it asserted; a STOP without any DEVSEL claims nothing.
            found.push_back(devselSeen ? kTargetAbort : kStopBeforeDevsel);
        else if (c.trdy || dataMoved)
            found.push_back(kTargetDisconnect);
        else
            found.push_back(kTargetRetry);
    }
}

bool SimPciChecker::LastPhaseDone(const Lines& l) {
    return l.irdy && !l.frame && (l.trdy || l.stop);
}

SimBus::Clock SimPciChecker::Write(const Lines& l, bool transfer, bool address) const {
    SimBus::Clock clock;
    std::uint8_t* r = clock.record.data();
    cbe.Put(r, l.cbe | 0xF0u);
    frame.Put(r, !l.frame);
    irdy.Put(r, !l.irdy);
    trdy.Put(r, !l.trdy);
    devsel.Put(r, !l.devsel);
    stop.Put(r, !l.stop);
    gnt.Put(r, !l.gnt);
    req.Put(r, 1);
    ad.Put(r, std::uint64_t{l.adHigh} << 32 | l.ad);
    const int parity = (std::popcount(l.ad) + std::popcount(l.cbe & 0x0Fu)) & 1;
    par.Put(r, static_cast<std::uint64_t>(l.badParity ? !parity : parity));
    // The upper byte enables stay high (released), so only the upper address or data counts.
    const int parity64 = (std::popcount(l.adHigh) + 4) & 1;
    par64.Put(r, static_cast<std::uint64_t>(l.badParity64 ? !parity64 : parity64));
    req64.Put(r, !l.req64);
    ack64.Put(r, !l.ack64);
    adrData.Put(r, address);
    rst.Put(r, 1);
    perr.Put(r, !l.perr);
    serr.Put(r, 1);
    clk.Put(r, 1);
    clock.transfer = transfer;
    return clock;
}

std::vector<int> SimPciChecker::Plantable() const {
    return {kFrameBeforeIrdy,    kFrameHeldAfterStop, kNoIrdyAfterFrame, kInvalidCommand,
            kIrdyInTurnaround,   kAddressParity,      kIrdyDroppedEarly, kFrameBeforeGnt,
            kStopOnIdleBus,      kIrdyWithoutFrame,   kTrdyBeforeDevsel, kUnalignedInvalidate,
            kDevselDroppedEarly, kStopHeldAfterEnd,   kStopBeforeDevsel, kDataParity,
            kPerrInSpecialCycle, kPerrInAddressPhase, kAddressParity64,  kDataParity64,
            kTargetRetry,        kTargetDisconnect,   kTargetAbort};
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
    case kTargetAbort: {
        addressPhase(address);
        Lines claimed = idle;
        claimed.frame = claimed.irdy = claimed.devsel = true;
        phase(claimed, false);
        data.trdy = data.devsel = false;
        data.stop = true;
        phase(data, false);
        break;
    }
    case kStopBeforeDevsel:
        addressPhase(address);
        data.trdy = data.devsel = false;
        data.stop = true;
        phase(data, false);
        break;
    default:
        return MoreViolations(check);
    }
    phase(idle, false);
    return cycle;
}

} // namespace sim

namespace sim {

// The cycles of the rules that wait a number of clocks, watch PERR, or hold STOP and DEVSEL wrongly.
std::vector<SimBus::Clock> SimPciChecker::MoreViolations(int check) const {
    Lines idle;
    idle.gnt = true;
    Lines address = idle;
    address.frame = true;
    address.ad = kPlantAddress;
    address.cbe = kMemWrite;
    // A claimed data phase the initiator is ready for and the target is not yet.
    Lines waiting = idle;
    waiting.frame = waiting.irdy = waiting.devsel = true;
    waiting.ad = kPlantData;
    Lines lastData = waiting;
    lastData.frame = false;
    lastData.trdy = true;
    Lines retry = waiting;
    retry.frame = false;
    retry.stop = true;

    std::vector<SimBus::Clock> cycle{Write(idle, false)};
    auto phase = [&](const Lines& l, bool transfer) { cycle.push_back(Write(l, transfer)); };
    auto addressPhase = [&](const Lines& l) { cycle.push_back(Write(l, true, true)); };
    switch (check) {
    case kFrameHeldAfterStop: {
        addressPhase(address);
        Lines stopped = waiting;
        stopped.stop = true;
        for (int i = 0; i < kStopToFrameRelease + 2; ++i)
            phase(stopped, false);
        phase(retry, false);
        break;
    }
    case kNoIrdyAfterFrame: {
        addressPhase(address);
        Lines alone = idle;
        alone.frame = true;
        for (int i = 0; i < kIrdyLatency + 1; ++i)
            phase(alone, false);
        phase(waiting, false);
        phase(lastData, true);
        break;
    }
    case kIrdyDroppedEarly: {
        addressPhase(address);
        phase(waiting, false);
        Lines unready = waiting;
        unready.irdy = false;
        phase(unready, false);
        phase(waiting, false);
        phase(lastData, true);
        break;
    }
    case kStopOnIdleBus: {
        Lines stray = idle;
        stray.stop = true;
        phase(stray, false);
        break;
    }
    case kUnalignedInvalidate:
        address.cbe = kMemWriteInvalidate;
        address.ad |= 2;
        addressPhase(address);
        phase(lastData, true);
        break;
    case kDevselDroppedEarly: {
        addressPhase(address);
        phase(waiting, false);
        Lines unclaimed = waiting;
        unclaimed.devsel = false;
        phase(unclaimed, false);
        phase(waiting, false);
        phase(lastData, true);
        break;
    }
    case kStopHeldAfterEnd: {
        addressPhase(address);
        phase(retry, false);
        Lines held = idle;
        held.devsel = held.stop = true;
        phase(held, false);
        break;
    }
    case kPerrInSpecialCycle:
        address.cbe = kSpecialCycle;
        addressPhase(address);
        lastData.perr = true;
        phase(lastData, true);
        break;
    case kPerrInAddressPhase:
        address.perr = true;
        addressPhase(address);
        phase(lastData, true);
        break;
    case kAddressParity64:
        // A 64-bit request whose upper address half has wrong parity.
        address.req64 = true;
        address.adHigh = 0x1;
        address.badParity64 = true;
        addressPhase(address);
        lastData.req64 = true;
        phase(lastData, true);
        break;
    case kDataParity64:
        address.req64 = true;
        addressPhase(address);
        lastData.req64 = lastData.ack64 = true;
        lastData.adHigh = 0xA5A5A5A5;
        lastData.badParity64 = true;
        phase(lastData, true);
        break;
    default:
        return {};
    }
    phase(idle, false);
    return cycle;
}

} // namespace sim
