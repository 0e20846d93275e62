#include "sim/SimPciMasterClocks.h"

#include "signals/SignalCatalogs.h"

#include <algorithm>

namespace sim {

namespace {

constexpr std::uint8_t kIoRead = 0x2, kIoWrite = 0x3, kMemRead = 0x6, kMemWrite = 0x7, kCfgRead = 0xA,
                       kCfgWrite = 0xB, kSplitCompletion = 0xC;
// Clocks a master waits for DEVSEL before it ends the cycle with a master abort.
constexpr int kDevselTimeout = 5;

std::uint8_t CommandOf(const SimCycle& cycle) {
    switch (cycle.space) {
    case SimSpace::Io:
        return cycle.write ? kIoWrite : kIoRead;
    case SimSpace::Config:
        return cycle.write ? kCfgWrite : kCfgRead;
    case SimSpace::SplitCompletion:
        return kSplitCompletion;
    default:
        return cycle.write ? kMemWrite : kMemRead;
    }
}

} // namespace

SimPciMasterClocks::SimPciMasterClocks() {
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(signals::BusKind::Pci);
    attributeFlag = SignalSlot(catalogs, "SBO");
    ad = SignalSlot(catalogs, "AD");
    cbe = SignalSlot(catalogs, "C/BE");
    frame = SignalSlot(catalogs, "FRAME");
    irdy = SignalSlot(catalogs, "IRDY");
    trdy = SignalSlot(catalogs, "TRDY");
    devsel = SignalSlot(catalogs, "DEVSEL");
    stop = SignalSlot(catalogs, "BSTOP");
    req = SignalSlot(catalogs, "REQ");
    gnt = SignalSlot(catalogs, "GNT");
    adrData = SignalSlot(catalogs, "ADR/DATA");
    rst = SignalSlot(catalogs, "RST");
    perr = SignalSlot(catalogs, "PERR");
    serr = SignalSlot(catalogs, "SERR");
    intA = SignalSlot(catalogs, "INTA");
    intB = SignalSlot(catalogs, "INTB");
    intC = SignalSlot(catalogs, "INTC");
    intD = SignalSlot(catalogs, "INTD");
    clk = SignalSlot(catalogs, "CLK");
}

void SimPciMasterClocks::Emit(std::vector<SimBus::Clock>& out, const Lines& l, bool transfer) const {
    SimBus::Clock clock;
    std::uint8_t* r = clock.record.data();
    ad.Put(r, l.ad & 0xFFFFFFFFu);
    cbe.Put(r, l.cbe | 0xF0);
    frame.Put(r, l.frame);
    irdy.Put(r, l.irdy);
    trdy.Put(r, l.trdy);
    devsel.Put(r, l.devsel);
    stop.Put(r, l.stop);
    req.Put(r, l.req);
    gnt.Put(r, l.gnt);
    adrData.Put(r, l.addressPhase);
    attributeFlag.Put(r, l.attributePhase);
    for (const SignalSlot* high : {&rst, &perr, &serr, &intA, &intB, &intC, &intD, &clk})
        high->Put(r, 1);
    clock.transfer = transfer;
    out.push_back(clock);
}

std::vector<SimBus::Clock> SimPciMasterClocks::Of(const SimCycle& cycle, SimResponse response,
                                                  const std::optional<Requester>& requester) const {
    std::vector<SimBus::Clock> out;
    Lines l;
    l.req = false;
    Emit(out, l, false);
    l.gnt = false;
    l.req = true;
    l.frame = false;
    l.addressPhase = true;
    l.ad = cycle.address;
    l.cbe = CommandOf(cycle);
    Emit(out, l, true);
    l.addressPhase = false;
    if (requester) {
        const auto count = static_cast<std::uint32_t>(cycle.data.size());
        l.attributePhase = true;
        l.ad = (count & 0xFF) | static_cast<std::uint32_t>(requester->function & 7) << 8 |
               static_cast<std::uint32_t>(requester->device & 0x1F) << 11 |
               static_cast<std::uint32_t>(requester->bus & 0xFF) << 16 |
               static_cast<std::uint32_t>(requester->tag & 0x1F) << 24;
        l.cbe = static_cast<std::uint8_t>(count >> 8 & 0x0F);
        Emit(out, l, true);
        l.attributePhase = false;
    }
    l.irdy = false;
    l.cbe = 0;
    if (response == SimResponse::MasterAbort) {
        for (int i = 0; i < kDevselTimeout; ++i)
            Emit(out, l, false);
    } else {
        Emit(out, l, false); // the target decodes
        l.devsel = false;
        const std::size_t moved = cycle.termination == SimTermination::Normal       ? cycle.data.size()
                                  : cycle.termination == SimTermination::Disconnect ? cycle.moved
                                                                                    : 0;
        if (moved == 0) {
            l.stop = false;
            l.frame = true;
            Emit(out, l, false);
        }
        for (std::size_t at = 0; at < moved; at += 4) {
            const std::size_t n = std::min<std::size_t>(4, moved - at);
            std::uint32_t word = 0;
            for (std::size_t i = 0; i < n; ++i)
                word |= static_cast<std::uint32_t>(cycle.data[at + i])
                        << (8 * ((cycle.address + at + i) & 3));
            l.ad = word;
            // Byte enables are active low: the lanes the phase does not move stay high.
            std::uint8_t lanes = 0;
            for (std::size_t i = 0; i < n; ++i)
                lanes |= static_cast<std::uint8_t>(1u << ((cycle.address + at + i) & 3));
            l.cbe = static_cast<std::uint8_t>(~lanes & 0x0F);
            l.trdy = false;
            const bool last = at + 4 >= moved;
            l.frame = last;
            if (last && cycle.termination == SimTermination::Disconnect)
                l.stop = false;
            Emit(out, l, true);
        }
    }
    Lines idle;
    idle.ad = l.ad;
    Emit(out, idle, false);
    return out;
}

} // namespace sim
