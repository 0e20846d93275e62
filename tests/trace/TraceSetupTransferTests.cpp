/*
 * Sends a trace setup over a link to the simulated board and then compares the board's memory with
 * what the setup should have produced. Three commands carry the setup: the events at address 20
 * (240 bytes), the levels at 260 (160 bytes) and the parameters at 420 (3 bytes), one directly
 * after the other. Failure is produced by silencing the board, with a waiter that moves the fake
 * clock so that timeouts take no real time. In those tests the link has to be rebuilt with that
 * waiter before it connects.
 */
#include "link/LinkFixture.h"

#include "link/BoardModel.h"
#include "signals/SignalCatalogs.h"
#include "trace/TraceBlocks.h"
#include "trace/TraceSetup.h"
#include "trace/TraceSetupTransfer.h"

namespace {

using namespace trace;
using Bytes = std::vector<std::uint8_t>;

// Waits by moving the fake clock half a second at a time and letting the link's worker look after
// each move, so link timeouts pass without real waiting.
class FastForwardWaiter : public platform::WaitHelper {
public:
    FastForwardWaiter(platform::FakeClock& clock, std::function<void()> letWorkerLook)
        : clock(clock), letWorkerLook(std::move(letWorkerLook)) {}
    // The step length passed in is ignored: a step is always 500 ms of fake time. A negative
    // maxSteps means no limit. With maxSteps 3 the condition is tested up to four times, the last
    // time after the third advance, so a result that arrives in the final step still counts.
    bool WaitUntil(const std::function<bool()>& done, int, int maxSteps) override {
        for (int step = 0; maxSteps < 0 || step < maxSteps; ++step) {
            if (done())
                return true;
            clock.AdvanceMs(500);
            letWorkerLook();
        }
        return done();
    }
    void Pause(int ms) override { clock.AdvanceMs(ms); }

private:
    platform::FakeClock& clock;
    std::function<void()> letWorkerLook;
};

class TraceSetupTransfer : public linktest::LinkFixture {
protected:
    // The catalogs must be built before Reset, which takes them as input, and for the same board.
    void Prepare(const analyzer::BoardCapabilities& caps) {
        catalogs.BuildCatalogs(caps);
        setup.Reset(catalogs, caps);
    }

    Bytes BoardMemory(std::uint32_t address, std::uint32_t count) {
        // The bytes are copied into the result before the guard is released.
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

    EXPECT_TRUE(SendTraceSetup(*link, messages, setup, setup.EventCount()));

    EXPECT_TRUE(messages.Messages().empty());
    // The parameters are encoded for the board, not copied: trigger position 1 and power zoom
    // clock 8 do not appear as such in the three bytes.
    EXPECT_EQ(BoardMemory(420, 3), (Bytes{3, 3, 7}));
    EXPECT_EQ(BoardMemory(20, 240), TraceBlocks::EventBlock(setup.Events(), 8));
    const Bytes levels = BoardMemory(260, 160);
    EXPECT_EQ(levels, TraceBlocks::LevelBlock(setup));
    // The first level's count of 65535 fills bytes 16 and 17, so a truncated count would show
    // here.
    EXPECT_EQ(levels[16], 0xFF);
    EXPECT_EQ(levels[17], 0xFF);
    EXPECT_EQ(levels[18], 0x08);
}

TEST_F(TraceSetupTransfer, KestrelSendsFourEventsAndZeroesTheRest) {
    ConnectStream(sim::SimBoardConfig::ForModel("Kestrel"));
    Prepare({analyzer::kKestrel, false, analyzer::kVme, 0});
    {
        // The inner scope gives the lock back before the setup is sent. The 0xEE pattern makes
        // sure that zeros found later were written by the command and were not there already.
        auto guard = board->Lock();
        const Bytes old(240, 0xEE); // whatever the board held before
        board->Memory().Write(20, old.data(), old.size());
    }
    for (auto& s : setup.Events())
        for (std::uint32_t e = 0; e < 32; ++e)
            s->SetMaskBit(e, true); // even bits past the fourth event

    SendTraceSetup(*link, messages, setup, setup.EventCount());

    const Bytes events = BoardMemory(20, 240);
    // An event takes 30 bytes, so four events end at byte 120 and the remaining 120 must be zero,
    // although the mask bits for events five to eight are set.
    EXPECT_EQ(Bytes(events.begin() + 120, events.end()), Bytes(120, 0));
    EXPECT_NE(Bytes(events.begin(), events.begin() + 30), Bytes(30, 0));
}

TEST_F(TraceSetupTransfer, AFailedCommandShowsItsMessageAndTheNextAreStillSent) {
    FastForwardWaiter fastWaiter(fakeClock, [this] { LetWorkerLook(); });
    MakeLink(fakeClock, fastWaiter);
    ConnectStream();
    Prepare({analyzer::kOsprey, false, analyzer::kPci, 0});
    board->StaySilentFor(5); // every attempt of the parameter command times out

    // The result is false as soon as one command fails, even though the ones after it go through;
    // the level block below proves that they were sent.
    EXPECT_FALSE(SendTraceSetup(*link, messages, setup, setup.EventCount()));

    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Error sending trace parameter data to analyzer."});
    EXPECT_EQ(BoardMemory(260, 160), TraceBlocks::LevelBlock(setup));
}

TEST_F(TraceSetupTransfer, EveryCommandReportsItsOwnFailure) {
    // A board that never answers makes each of the three fail in turn.
    FastForwardWaiter fastWaiter(fakeClock, [this] { LetWorkerLook(); });
    MakeLink(fakeClock, fastWaiter);
    ConnectStream();
    Prepare({analyzer::kOsprey, false, analyzer::kPci, 0});
    board->StaySilentFor(1000);

    EXPECT_FALSE(SendTraceSetup(*link, messages, setup, setup.EventCount()));

    // The order of the messages is also the order of sending: parameters, events, levels.
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"Error sending trace parameter data to analyzer.",
                                        "Error sending trace event setup data to analyzer.",
                                        "Error sending trace control setup data to analyzer."}));
}

} // namespace
