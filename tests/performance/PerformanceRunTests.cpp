// The measurement: the drift-free timer, demo readings, and runs against the simulated board that
// measures its own traffic.

#include "link/LinkFixture.h"
#include "performance/CPerformanceDoc.h"
#include "performance/PerformanceRun.h"
#include "platform/FakeClock.h"
#include "platform/PeriodicTimer.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimBoard.h"
#include "sim/SimPerformance.h"
#include "sim/SimTraffic.h"
#include "sim/StandardBoard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace performance;
using analyzer::BoardFunction;

TEST(PeriodicTimer, TicksOnTheGridFromTheStart) {
    platform::FakeClock clock;
    platform::PeriodicTimer timer(clock);
    std::mutex lock;
    std::vector<std::int64_t> times;
    const std::int64_t start = clock.NowMs();
    ASSERT_TRUE(timer.Start(5, [&] {
        std::lock_guard guard(lock);
        times.push_back(clock.NowMs() - start);
        // The third tick takes 12 ms: the next two are late and follow at once, then the grid holds.
        if (times.size() == 3)
            clock.AdvanceMs(12);
    }));
    EXPECT_FALSE(timer.Start(5, [] {}));
    ASSERT_TRUE(testsupport::Eventually([&] {
        std::lock_guard guard(lock);
        return times.size() >= 8;
    }));
    timer.Stop();
    EXPECT_FALSE(timer.Running());
    std::lock_guard guard(lock);
    const std::vector<std::int64_t> expected = {5, 10, 15, 27, 27, 30, 35, 40};
    EXPECT_EQ(std::vector<std::int64_t>(times.begin(), times.begin() + 8), expected);
    EXPECT_EQ(timer.LateTicks(), 1); // the tick due at 20 began after 25
    EXPECT_FALSE(timer.Start(0, [] {}));
}

// A clock that stands still, for the runs' own timers: the tests tick by hand on the fake clock.
class StillClock : public platform::Clock {
public:
    std::int64_t NowMs() const override { return 0; }
    std::int64_t NowSeconds() const override { return 0; }
    void SleepMs(int) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

class PerformanceRunTest : public linktest::LinkFixture {
protected:
    void SetUp() override { MakeFakeClockLink(); }
    void Connect(int load, const std::string& model = "Osprey") {
        sim::SimBoardConfig config = sim::SimBoardConfig::ForModel(model);
        config.loadPercent = load;
        ConnectPacket(config, &fakeClock);
        sim::EquipStandardBoard(*board);
    }
    // `count` readings, the clock moved by the interval before each.
    void Ticks(PerformanceRun& run, int count) {
        for (int i = 0; i < count; ++i) {
            fakeClock.AdvanceMs(doc.Setup().updateInterval);
            run.Tick();
        }
    }
    std::int32_t Last(int item) const {
        return doc.Results().GetReading(item, doc.Results().ResultCount() - 1);
    }

    CPerformanceDoc doc;
    StillClock still;
};

TEST_F(PerformanceRunTest, DemoReadingsWanderFromZeroBySmallSteps) {
    // No board: every command completes at once and reads no data.
    PerformanceRun run(*link, messages, still, doc);
    run.Start();
    run.Stop();
    std::array<std::int32_t, 8> before{};
    for (int n = 0; n < 300; ++n) {
        run.Tick();
        for (int i = 0; i < 8; ++i) {
            const std::int32_t v = doc.Results().GetReading(i, n);
            EXPECT_GE(v, 0);
            EXPECT_LE(std::abs(v - before[i]), 10);
            before[i] = v;
        }
    }
    EXPECT_GT(*std::max_element(before.begin(), before.end()), 0);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PerformanceRunTest, BusBusyFollowsTheBoardsLoad) {
    for (int load : {20, 70}) {
        MakeFakeClockLink();
        Connect(load);
        doc.SetChartKind(0);
        PerformanceRun run(*link, messages, still, doc);
        run.Start();
        ASSERT_TRUE(run.Running());
        Ticks(run, 5);
        run.Stop();
        ASSERT_EQ(doc.Results().ResultCount(), 5);
        for (int n = 1; n < 5; ++n) {
            const int busy = doc.Results().GetReading(0, n);
            EXPECT_NEAR(busy, load, 4) << "load " << load << " reading " << n;
            EXPECT_EQ(busy + doc.Results().GetReading(1, n), 100);
        }
        EXPECT_TRUE(messages.Messages().empty()) << messages.Messages().front();
    }
}

TEST_F(PerformanceRunTest, OnlyCyclesOfTheItemsTypeAndRangeCount) {
    Connect(50);
    PerformanceSetup setup = doc.Setup();
    setup.chartKind = 0;
    for (auto& item : setup.items)
        item.type = 1;                      // Bus Busy
    setup.items[1].lowAddress = 0x40000000; // no card answers there, and no traffic goes there
    setup.items[1].highAddress = 0x4FFFFFFF;
    setup.items[2].cycle = 7; // Cfg
    setup.items[3].cycle = 1; // Mem
    setup.items[4].cycle = 1;
    setup.items[4].lowAddress = setup.items[4].highAddress = 0x80001000; // the doorbell only
    setup.items[5].cycle = 14;                                           // Int Ack: the generator runs none
    doc.ApplySetup(setup);
    PerformanceRun run(*link, messages, still, doc);
    run.Start();
    Ticks(run, 3);
    run.Stop();
    EXPECT_NEAR(Last(0), 50, 4);
    EXPECT_EQ(Last(1), 0);
    EXPECT_GT(Last(2), 0);
    EXPECT_LT(Last(2), Last(3));
    EXPECT_GT(Last(3), Last(4));
    EXPECT_GT(Last(4), 0);
    EXPECT_EQ(Last(5), 0);
}

TEST_F(PerformanceRunTest, VmeAndVsbCyclesAreDecodedByTheirOwnLines) {
    struct Case {
        const char* model;
        std::array<std::uint32_t, 5> cycles; // of items B..F, all of type Bus Busy
        int reads;                           // the item of the reads; the writes are the next
    };
    // VME: Mem, Mem Rd, Mem Wr, Int Ack, E1; VSB: Sys Rd, Sys Wr, I/O, Alt, E1.
    const Case cases[] = {{"Harrier", {1, 2, 3, 14, 16}, 2}, {"Skua", {2, 3, 4, 7, 16}, 1}};
    for (const Case& c : cases) {
        MakeFakeClockLink();
        Connect(40, c.model);
        PerformanceSetup setup = doc.Setup();
        setup.chartKind = 0;
        setup.items[0].type = 1;
        for (std::size_t i = 0; i < c.cycles.size(); ++i) {
            setup.items[i + 1].type = 1;
            setup.items[i + 1].cycle = c.cycles[i];
        }
        doc.ApplySetup(setup);
        PerformanceRun run(*link, messages, still, doc);
        run.Start();
        Ticks(run, 3);
        run.Stop();
        EXPECT_NEAR(Last(0), 40, 4) << c.model;
        for (int i = 1; i <= 4; ++i)
            EXPECT_GT(Last(i), 0) << c.model << " item " << i;
        EXPECT_LE(Last(c.reads) + Last(c.reads + 1), Last(0) + 1) << c.model;
        EXPECT_EQ(Last(5), 0) << c.model; // the trace events are not measured
    }
}

TEST_F(PerformanceRunTest, InjectedCyclesAreMeasured) {
    Connect(30);
    PerformanceSetup setup = doc.Setup();
    setup.chartKind = 0;
    setup.items[0].type = 1;
    setup.items[0].lowAddress = 0x40000000;
    setup.items[0].highAddress = 0x4FFFFFFF;
    doc.ApplySetup(setup);
    PerformanceRun run(*link, messages, still, doc);
    run.Start();
    Ticks(run, 1);
    EXPECT_EQ(Last(0), 0);
    // Another function puts 40 memory writes of five data phases each at 0x40000000 on the bus.
    {
        auto guard = board->Lock();
        std::vector<sim::SimBus::Clock> cycle;
        signals::SignalCatalogs catalogs;
        catalogs.BuildCatalogs(signals::BusKind::Pci);
        const sim::SignalSlot frame(catalogs, "FRAME"), ad(catalogs, "AD"), cbe(catalogs, "C/BE"),
            irdy(catalogs, "IRDY"), trdy(catalogs, "TRDY"), devsel(catalogs, "DEVSEL"),
            stop(catalogs, "BSTOP"), req(catalogs, "REQ");
        auto clockOf = [&](bool frameOn, bool irdyOn, bool trdyOn, std::uint64_t address,
                           std::uint8_t command) {
            sim::SimBus::Clock c;
            frame.Put(c.record.data(), !frameOn);
            irdy.Put(c.record.data(), !irdyOn);
            trdy.Put(c.record.data(), !trdyOn);
            devsel.Put(c.record.data(), !(irdyOn || trdyOn));
            stop.Put(c.record.data(), 1);
            req.Put(c.record.data(), 1);
            ad.Put(c.record.data(), address);
            cbe.Put(c.record.data(), 0xF0 | command);
            c.transfer = frameOn || (irdyOn && trdyOn);
            return c;
        };
        for (int i = 0; i < 40; ++i) {
            cycle.push_back(clockOf(true, false, false, 0x40000000 + 64 * i, 0x7));
            for (int d = 0; d < 6; ++d)
                cycle.push_back(clockOf(d < 5, true, true, 0x1234, 0));
            cycle.push_back(clockOf(false, false, false, 0, 0xF));
        }
        board->Bus().Inject(cycle);
    }
    Ticks(run, 1);
    run.Stop();
    EXPECT_GT(Last(0), 0);
}

TEST_F(PerformanceRunTest, WhileMeasuringMastersWaitAndThePlainTrafficComesBackAfter) {
    // Master and Target Efficiency, then Arbitration (latency chart, item D) at a light and a heavy load.
    auto measure = [this](int load, int chartKind, int item, int variation) {
        MakeFakeClockLink();
        Connect(load);
        if (variation >= 0) {
            auto guard = board->Lock();
            board->Bus().SetVariation(variation);
        }
        doc.SetChartKind(chartKind);
        PerformanceRun run(*link, messages, still, doc);
        run.Start();
        Ticks(run, 4);
        run.Stop();
        EXPECT_TRUE(
            testsupport::Eventually([&] { return !board->Find<sim::SimPerformance>()->Measuring(); }));
        auto guard = board->Lock();
        // The plain traffic is back once the measurement stops, or the variation set before it.
        EXPECT_EQ(board->Bus().Variation(), std::max(variation, 0));
        return Last(item);
    };
    const int byDefault = measure(50, 0, 6, -1);
    EXPECT_LT(byDefault, 100);
    EXPECT_GT(byDefault, measure(50, 0, 6, 90));
    EXPECT_GT(measure(50, 0, 7, -1), measure(50, 0, 7, 90));
    EXPECT_LT(measure(10, 2, 3, -1), measure(90, 2, 3, -1));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PerformanceRunTest, StartingWhileRunningStopsFirstAndClosingStops) {
    Connect(40);
    doc.SetChartKind(1);
    auto run = std::make_unique<PerformanceRun>(*link, messages, still, doc);
    run->Start();
    Ticks(*run, 2);
    board->ClearReceivedBytes();
    const auto functionsBefore = board->Functions().size();
    run->Start();
    EXPECT_EQ(doc.Results().ResultCount(), 0);
    auto functions = board->Functions();
    functions.erase(functions.begin(), functions.begin() + static_cast<std::ptrdiff_t>(functionsBefore));
    EXPECT_EQ(functions,
              (std::vector<BoardFunction>{BoardFunction::StopPerformance, BoardFunction::WriteBlock,
                                          BoardFunction::StartPerformance}));
    Ticks(*run, 2);
    EXPECT_GT(Last(0), 0); // MB/s of the whole bus
    EXPECT_EQ(Last(2), 0); // no second initiator
    // The window goes while the run is under way: the stop goes out.
    run.reset();
    ASSERT_TRUE(testsupport::Eventually([&] { return !board->Find<sim::SimPerformance>()->Measuring(); }));
    EXPECT_EQ(board->Functions().back(), BoardFunction::StopPerformance);
}

} // namespace
