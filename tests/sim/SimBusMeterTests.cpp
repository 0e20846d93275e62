// What the board's meter reads from the generated traffic: the measures must move with the traffic's
// load and with how irregular its masters and targets are, as a hardware engineer would expect of a
// real bus.

#include "signals/SignalCatalogs.h"
#include "sim/SimBusMeter.h"
#include "sim/SimTraffic.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Reading = std::array<std::uint32_t, sim::SimBusMeter::kItems>;

// Chart kinds as the setup block gives them.
constexpr int kUtilization = 0, kLatency = 2, kBurst = 3, kStatistics = 4;

struct Traffic {
    signals::BusKind kind = signals::BusKind::Pci;
    int load = 0;
    int variation = 0;
    int mhz = 33;
};

// One reading of `chartKind` over `clocks` clocks of the traffic, item i measuring type i + 1 of every
// cycle, as the host's default setup asks.
Reading Measure(const Traffic& t, int chartKind, int clocks = 200000) {
    sim::TrafficOptions options;
    options.kind = t.kind;
    options.loadPercent = t.load;
    options.variation = t.variation;
    options.seed = 11;
    auto traffic = sim::MakeTraffic(options);
    std::array<sim::SimMeterItem, sim::SimBusMeter::kItems> items{};
    for (int i = 0; i < sim::SimBusMeter::kItems; ++i)
        items[static_cast<std::size_t>(i)].type = i + 1;
    sim::SimBusMeter meter;
    meter.Start(t.kind, false, t.mhz, chartKind, items);
    std::array<std::uint8_t, 18> record{};
    for (int i = 0; i < clocks; ++i) {
        record.fill(0);
        const bool transfer = traffic->NextClock(record.data());
        meter.Clock(record.data(), transfer);
    }
    return meter.TakeReading();
}

// Utilization items by index: 0 Bus Busy, 2 Transfers, 5 Wait States, 6 Master and 7 Target Efficiency.
constexpr int kBusy = 0, kWaits = 5, kMasterEfficiency = 6, kTargetEfficiency = 7;

TEST(SimBusMeter, EfficienciesFallAsMastersAndTargetsWaitMore) {
    for (auto kind : {signals::BusKind::Pci, signals::BusKind::Vme, signals::BusKind::Vsb}) {
        const int k = static_cast<int>(kind);
        const Reading low = Measure({kind, 50, 20}, kUtilization);
        const Reading middle = Measure({kind, 50, 50}, kUtilization);
        const Reading high = Measure({kind, 50, 90}, kUtilization);
        EXPECT_GT(low[kMasterEfficiency], middle[kMasterEfficiency]) << k;
        EXPECT_GT(middle[kMasterEfficiency], high[kMasterEfficiency]) << k;
        EXPECT_GT(low[kTargetEfficiency], middle[kTargetEfficiency]) << k;
        EXPECT_GT(middle[kTargetEfficiency], high[kTargetEfficiency]) << k;
        EXPECT_LT(low[kWaits], high[kWaits]) << k;
        // The load still holds, whatever the cycles look like.
        for (const Reading& r : {low, middle, high})
            EXPECT_NEAR(r[kBusy], 50, 3) << k;
    }
    // The plain PCI initiator never releases IRDY#: the reason the measuring board varies its traffic.
    const Reading plain = Measure({signals::BusKind::Pci, 50, 0}, kUtilization);
    EXPECT_EQ(plain[kMasterEfficiency], 100u);
    EXPECT_GT(plain[kTargetEfficiency],
              Measure({signals::BusKind::Pci, 50, 50}, kUtilization)[kTargetEfficiency]);
}

TEST(SimBusMeter, BusyTargetsOnABusyBusLowerTheTargetEfficiency) {
    for (auto kind : {signals::BusKind::Pci, signals::BusKind::Vme, signals::BusKind::Vsb})
        for (int variation : {30, 90})
            EXPECT_GT(Measure({kind, 20, variation}, kUtilization)[kTargetEfficiency],
                      Measure({kind, 90, variation}, kUtilization)[kTargetEfficiency])
                << static_cast<int>(kind) << " variation " << variation;
}

TEST(SimBusMeter, ArbitrationLatencyGrowsWithTheLoad) {
    // Item 3 is Arbitration; at a busy bus other masters hold it while the measured one waits.
    for (auto kind : {signals::BusKind::Pci, signals::BusKind::Vme, signals::BusKind::Vsb}) {
        const int k = static_cast<int>(kind);
        const std::uint32_t light = Measure({kind, 10, 50}, kLatency)[3];
        const std::uint32_t heavy = Measure({kind, 90, 50}, kLatency)[3];
        EXPECT_LT(light, heavy) << k;
        EXPECT_GE(heavy, 1u) << k;
        // Without variation one master owns the bus: it waits a clock at most.
        EXPECT_EQ(Measure({kind, 90, 0}, kLatency)[3], 0u) << k;
    }
}

TEST(SimBusMeter, TargetAndMasterLatenciesFollowTheVariation) {
    // At one clock a microsecond the latencies read in clocks, which shows what the generator does
    // at a resolution the 33 MHz bus rounds away.
    for (auto kind : {signals::BusKind::Pci, signals::BusKind::Vme, signals::BusKind::Vsb}) {
        const int k = static_cast<int>(kind);
        const Reading plain = Measure({kind, 40, 0, 1}, kLatency);
        const Reading much = Measure({kind, 40, 90, 1}, kLatency);
        EXPECT_LT(plain[0], much[0]) << k << " master";
        EXPECT_LT(plain[1], much[1]) << k << " target initial";
        EXPECT_LE(plain[2], much[2]) << k << " target subsequent";
    }
}

TEST(SimBusMeter, BurstsLengthenWithTheLoadAndRetriesGrowWithTheVariation) {
    for (auto kind : {signals::BusKind::Pci, signals::BusKind::Vme, signals::BusKind::Vsb}) {
        const int k = static_cast<int>(kind);
        EXPECT_LT(Measure({kind, 20, 60}, kBurst)[0], Measure({kind, 90, 60}, kBurst)[0]) << k;
    }
    // Statistics items: 2 Target Abort (the VME and VSB bus errors), 3 Retry, 4 and 5 Disconnects.
    const Reading plain = Measure({signals::BusKind::Pci, 50, 0}, kStatistics);
    const Reading much = Measure({signals::BusKind::Pci, 50, 90}, kStatistics);
    EXPECT_LT(plain[3], much[3]);
    EXPECT_LT(plain[4] + plain[5], much[4] + much[5]);
    EXPECT_LT(Measure({signals::BusKind::Vme, 50, 0}, kStatistics)[2],
              Measure({signals::BusKind::Vme, 50, 90}, kStatistics)[2]);
}

TEST(SimBusMeter, ConnectorPinBurstsFollowTheLoad) {
    for (auto kind : {signals::BusKind::Kite, signals::BusKind::Shrike}) {
        const int k = static_cast<int>(kind);
        // The generator's own pace strobes every fourth clock, one word at a time.
        const Reading own = Measure({kind, 0, 0}, kUtilization);
        EXPECT_EQ(own[kBusy], 25u) << k;
        EXPECT_EQ(own[1], 75u) << k;
        EXPECT_EQ(Measure({kind, 0, 0}, kBurst)[0], 1u) << k;
        std::uint32_t lighterBurst = 0;
        for (int load : {20, 70}) {
            const Reading r = Measure({kind, load, 0}, kUtilization);
            EXPECT_NEAR(r[kBusy], load, 2) << k << " load " << load;
            EXPECT_EQ(r[kBusy] + r[1], 100u) << k;
            EXPECT_EQ(r[3], 0u) << k << ": the pins carry no address phase";
            EXPECT_EQ(r[kMasterEfficiency], 100u) << k;
            EXPECT_EQ(r[kTargetEfficiency], 100u) << k;
            const std::uint32_t burst = Measure({kind, load, 0}, kBurst)[0];
            EXPECT_GT(burst, lighterBurst) << k << " load " << load;
            lighterBurst = burst;
        }
        // Bursts have no cycle type: an item of one type never counts.
        sim::TrafficOptions options;
        options.kind = kind;
        options.loadPercent = 50;
        auto traffic = sim::MakeTraffic(options);
        std::array<sim::SimMeterItem, sim::SimBusMeter::kItems> items{};
        items[0].type = items[1].type = 1;
        items[1].cycle = 2;                    // Mem Rd
        items[0].low = items[0].high = 0x1234; // a range of nothing: the pins have no address
        sim::SimBusMeter meter;
        meter.Start(kind, false, 33, kUtilization, items);
        std::array<std::uint8_t, 18> record{};
        for (int i = 0; i < 20000; ++i) {
            record.fill(0);
            const bool transfer = traffic->NextClock(record.data());
            meter.Clock(record.data(), transfer);
        }
        const Reading r = meter.TakeReading();
        EXPECT_NEAR(r[0], 50, 2) << k;
        EXPECT_EQ(r[1], 0u) << k;
    }
}

TEST(SimBusMeter, OneSeedGivesTheSameVariedTraffic) {
    const Traffic t{signals::BusKind::Pci, 60, 50};
    EXPECT_EQ(Measure(t, kUtilization, 20000), Measure(t, kUtilization, 20000));
    EXPECT_EQ(Measure(t, kLatency, 20000), Measure(t, kLatency, 20000));
}

} // namespace

namespace {

// PCI clocks for a hand-made fixture, lines given as asserted (true) or not.
struct PciClock {
    bool frame = false, irdy = false, trdy = false, devsel = false, stop = false;
    std::uint32_t ad = 0;
    std::uint8_t command = 0xF;
};

Reading MeasurePci(const std::vector<PciClock>& clocks, int chartKind) {
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(signals::BusKind::Pci);
    const sim::SignalSlot frame(catalogs, "FRAME"), irdy(catalogs, "IRDY"), trdy(catalogs, "TRDY"),
        devsel(catalogs, "DEVSEL"), stop(catalogs, "BSTOP"), req(catalogs, "REQ"), ad(catalogs, "AD"),
        cbe(catalogs, "C/BE");
    std::array<sim::SimMeterItem, sim::SimBusMeter::kItems> items{};
    for (int i = 0; i < sim::SimBusMeter::kItems; ++i)
        items[static_cast<std::size_t>(i)].type = i + 1;
    sim::SimBusMeter meter;
    meter.Start(signals::BusKind::Pci, false, 1, chartKind, items); // one clock a microsecond
    for (const PciClock& c : clocks) {
        std::array<std::uint8_t, 18> r{};
        frame.Put(r.data(), !c.frame);
        irdy.Put(r.data(), !c.irdy);
        trdy.Put(r.data(), !c.trdy);
        devsel.Put(r.data(), !c.devsel);
        stop.Put(r.data(), !c.stop);
        req.Put(r.data(), 1);
        ad.Put(r.data(), c.ad);
        cbe.Put(r.data(), 0xF0u | c.command);
        meter.Clock(r.data(), c.frame && !c.irdy);
    }
    return meter.TakeReading();
}

} // namespace

TEST(SimBusMeter, ADelayedReadsInitialLatencyRunsFromItsFirstAttempt) {
    const PciClock idle;
    auto read = [](std::uint32_t address, bool retried) {
        std::vector<PciClock> cycle;
        cycle.push_back({.frame = true, .ad = address, .command = 0x6});
        cycle.push_back({.frame = true, .irdy = true, .devsel = true});
        if (retried)
            cycle.push_back({.irdy = true, .devsel = true, .stop = true});
        else
            cycle.push_back({.irdy = true, .trdy = true, .devsel = true});
        return cycle;
    };
    std::vector<PciClock> clocks = read(0x1000, true); // starts at clock 0, retried
    clocks.insert(clocks.end(), 41, idle);
    clocks.push_back(idle);
    auto append = [&clocks](const std::vector<PciClock>& cycle) {
        clocks.insert(clocks.end(), cycle.begin(), cycle.end());
    };
    append(read(0x1000, false)); // starts at clock 45, data on its second clock
    clocks.push_back(idle);
    // Latency chart: item B is Target (Init); the retried attempt has no data of its own.
    EXPECT_EQ(MeasurePci(clocks, kLatency)[1], 47u);
    // Another read after the repeat has its own latency only.
    append(read(0x2000, false));
    clocks.push_back(idle);
    EXPECT_EQ(MeasurePci(clocks, kLatency)[1], (47u + 2u + 1u) / 2);
    // Statistics: one retry in three transactions.
    EXPECT_EQ(MeasurePci(clocks, kStatistics)[3], 33u);
}

TEST(SimBusMeter, PciXInitiatorsNeverWaitButItsTargetsDo) {
    sim::TrafficOptions options;
    options.pciX = true;
    options.loadPercent = 50;
    for (int variation : {0, 90}) {
        options.variation = variation;
        auto traffic = sim::MakeTraffic(options);
        std::array<sim::SimMeterItem, sim::SimBusMeter::kItems> items{};
        for (int i = 0; i < sim::SimBusMeter::kItems; ++i)
            items[static_cast<std::size_t>(i)].type = i + 1;
        sim::SimBusMeter meter;
        meter.Start(signals::BusKind::Pci, true, 133, kUtilization, items);
        std::array<std::uint8_t, 18> record{};
        for (int i = 0; i < 50000; ++i) {
            record.fill(0);
            const bool transfer = traffic->NextClock(record.data());
            meter.Clock(record.data(), transfer);
        }
        const Reading r = meter.TakeReading();
        EXPECT_EQ(r[kMasterEfficiency], 100u) << variation;
        if (variation > 0) {
            EXPECT_LT(r[kTargetEfficiency], 60u);
        }
    }
}
