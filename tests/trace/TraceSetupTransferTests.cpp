#include "link/LinkFixture.h"

#include "link/BoardModel.h"
#include "signals/SignalCatalogs.h"
#include "trace/TraceBlocks.h"
#include "trace/TraceSetup.h"
#include "trace/TraceSetupTransfer.h"

namespace {

using namespace trace;
using Bytes = std::vector<std::uint8_t>;

// Waits by moving the fake clock half a second per look, so link timeouts pass without real waiting.
class FastForwardWaiter : public platform::WaitHelper {
public:
    explicit FastForwardWaiter(platform::FakeClock& clock) : clock(clock) {}
    bool WaitUntil(const std::function<bool()>& done, int, int maxSteps) override {
        for (int step = 0; maxSteps < 0 || step < maxSteps; ++step) {
            if (done())
                return true;
            clock.AdvanceMs(500);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void Pause(int ms) override { clock.AdvanceMs(ms); }

private:
    platform::FakeClock& clock;
};

class TraceSetupTransfer : public linktest::LinkFixture {
protected:
    void Prepare(const analyzer::BoardCapabilities& caps) {
        TraceBlocks::RegisterBuilders(*link);
        catalogs.BuildCatalogs(caps);
        setup.Reset(catalogs, caps);
    }

    Bytes BoardMemory(std::uint32_t address, std::uint32_t count) {
        auto guard = board->Lock();
        return board->Memory().Read(address, count);
    }

    signals::SignalCatalogs catalogs;
    TraceSetup setup;
};

TEST_F(TraceSetupTransfer, WritesTheThreeBlocksToTheBoard) {
    ConnectStream();
    Prepare({analyzer::kOsprey, false, analyzer::kPci, 0});
    setup.SetClock(kClock7_5ns);
    setup.SetTriggerPosition(1);
    setup.SetPowerZoomClock(8);
    setup.Level(0).occurs = 65535;
    setup.Events()[0].SetMaskBit(0, true);

    SendTraceSetup(*link, waiter, messages, setup, setup.EventCount(), this);

    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(BoardMemory(420, 3), (Bytes{3, 3, 7}));
    EXPECT_EQ(BoardMemory(20, 240), TraceBlocks::EventBlock(setup.Events(), 8));
    const Bytes levels = BoardMemory(260, 160);
    EXPECT_EQ(levels, TraceBlocks::LevelBlock(setup));
    EXPECT_EQ(levels[16], 0xFF);
    EXPECT_EQ(levels[17], 0xFF);
    EXPECT_EQ(levels[18], 0x08);
}

TEST_F(TraceSetupTransfer, KestrelSendsFourEventsAndZeroesTheRest) {
    ConnectStream(sim::SimBoardConfig::ForModel("Kestrel"));
    Prepare({analyzer::kKestrel, false, analyzer::kVme, 0});
    {
        auto guard = board->Lock();
        const Bytes old(240, 0xEE); // whatever the board held before
        board->Memory().Write(20, old.data(), old.size());
    }
    for (auto& s : setup.Events())
        for (std::uint32_t e = 0; e < 32; ++e)
            s->SetMaskBit(e, true); // even bits past the fourth event

    SendTraceSetup(*link, waiter, messages, setup, setup.EventCount());

    const Bytes events = BoardMemory(20, 240);
    EXPECT_EQ(Bytes(events.begin() + 120, events.end()), Bytes(120, 0));
    EXPECT_NE(Bytes(events.begin(), events.begin() + 30), Bytes(30, 0));
}

TEST_F(TraceSetupTransfer, AFailedCommandShowsItsMessageAndTheNextAreStillSent) {
    FastForwardWaiter fastWaiter(fakeClock);
    MakeLink(fakeClock, fastWaiter);
    ConnectStream();
    Prepare({analyzer::kOsprey, false, analyzer::kPci, 0});
    board->StaySilentFor(5); // every attempt of the parameter command times out

    SendTraceSetup(*link, fastWaiter, messages, setup, setup.EventCount());

    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Error sending trace parameter data to analyzer."});
    EXPECT_EQ(BoardMemory(260, 160), TraceBlocks::LevelBlock(setup));
}

TEST_F(TraceSetupTransfer, EveryCommandReportsItsOwnFailure) {
    // A board that never answers makes each of the three fail in turn.
    FastForwardWaiter fastWaiter(fakeClock);
    MakeLink(fakeClock, fastWaiter);
    ConnectStream();
    Prepare({analyzer::kOsprey, false, analyzer::kPci, 0});
    board->StaySilentFor(1000);

    SendTraceSetup(*link, fastWaiter, messages, setup, setup.EventCount());

    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"Error sending trace parameter data to analyzer.",
                                        "Error sending trace event setup data to analyzer.",
                                        "Error sending trace control setup data to analyzer."}));
}

} // namespace
