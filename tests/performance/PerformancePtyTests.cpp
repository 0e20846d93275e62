// A utilization run over a real serial line: the simulated board served on a pseudo-terminal, the
// link on the system's serial port, as quillon-sim and a board on a COM port are reached.

#include "app/ConnectSequence.h"
#include "performance/CPerformanceDoc.h"
#include "performance/PerformanceRun.h"
#include "sim/StandardBoard.h"
#include "transport/TransportFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The run's own timer stands still: the test ticks by hand and moves the board's clock.
class StillClock : public platform::Clock {
public:
    std::int64_t NowMs() const override { return 0; }
    std::int64_t NowSeconds() const override { return 0; }
    void SleepMs(int) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

class PerformancePtyTest : public transporttest::PtyFixture {};

TEST_F(PerformancePtyTest, BusBusyFollowsTheLoadOverAPseudoTerminal) {
    for (int load : {20, 70}) {
        sim::SimBoardConfig config;
        config.loadPercent = load;
        Serve(config);
        sim::EquipStandardBoard(*board);
        SelectPort(server->SlavePath());
        MakeLink(realClock);
        app::ConnectSequence(*link, profile, fastWaiter).Run();
        ASSERT_TRUE(link->IsConnected());

        performance::CPerformanceDoc doc(link->Capabilities());
        doc.SetChartKind(0);
        StillClock still;
        performance::PerformanceRun run(*link, messages, still, doc);
        run.Start();
        for (int n = 0; n < 4; ++n) {
            board->Clock().AdvanceMs(20);
            run.Tick();
        }
        run.Stop();
        ASSERT_EQ(doc.Results().ResultCount(), 4);
        for (int n = 1; n < 4; ++n)
            EXPECT_NEAR(doc.Results().GetReading(0, n), load, 4) << "load " << load;
        EXPECT_TRUE(messages.Messages().empty());
        link.reset();
        server->Stop();
    }
}

} // namespace
