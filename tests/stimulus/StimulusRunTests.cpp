// The run against the simulated board: the three blocks reach the board's memory, the start, the
// status polls and the stop, every message, and demo mode.

#include "StimulusFixture.h"

#include "link/LinkFixture.h"
#include "sim/SimStimulus.h"
#include "stimulus/StimulusBlocks.h"
#include "stimulus/StimulusRun.h"

#include <algorithm>

namespace {

using Bytes = std::vector<std::uint8_t>;
using stimulus::StimulusRun;

// Waits by moving the fake clock half a second at a time and letting the link's worker look after
// each move, so link timeouts pass without real waiting.
class FastForwardWaiter : public platform::WaitHelper {
public:
    FastForwardWaiter(platform::FakeClock& clock, std::function<void()> letWorkerLook)
        : clock(clock), letWorkerLook(std::move(letWorkerLook)) {}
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

class StimulusRunTest : public linktest::LinkFixture {
protected:
    void Prepare(const analyzer::BoardCapabilities& caps = stimulustest::OspreyPci()) {
        catalogs.BuildCatalogs(caps);
        doc = std::make_unique<stimulus::CStimulusDoc>(catalogs, caps);
        stimulus = &board->Add<sim::SimStimulus>();
    }
    Bytes BoardMemory(std::uint32_t address, std::uint32_t count) {
        auto guard = board->Lock();
        return board->Memory().Read(address, count);
    }
    analyzer::BoardFunction LastFunction() {
        const auto functions = board->Functions();
        return functions.empty() ? analyzer::BoardFunction{} : functions.back();
    }

    signals::SignalCatalogs catalogs;
    std::unique_ptr<stimulus::CStimulusDoc> doc;
    sim::SimStimulus* stimulus = nullptr;
};

TEST_F(StimulusRunTest, StartSendsTheProgramAndPollsUntilStop) {
    MakeFakeClockLink();
    ConnectPacket({}, &fakeClock);
    Prepare();
    stimulustest::Want(doc->Patterns(), 1, "AD", 0, 8, 0x5A);
    // SL1 counts three clocks, drives S2 for four, waits two and goes to SL2, which stops at once.
    doc->SetOccurs(0, 3);
    doc->SetStimulusNumber(0, 2);
    doc->SetThenAction(0, {1, 4, 2});
    doc->SetIfCondition(1, trace::EventExpression::All());
    doc->SetThenAction(1, {15, 1, 1});
    StimulusRun run(*link, messages);
    std::vector<bool> states;
    run.SetStateListener([&](bool running) { states.push_back(running); });

    ASSERT_TRUE(run.Start(*doc));
    EXPECT_TRUE(run.Running());
    EXPECT_TRUE(messages.Messages().empty()) << ::testing::PrintToString(messages.Messages());
    EXPECT_EQ(BoardMemory(1600, 240), stimulus::StimulusBlocks::EventBlock(doc->Events(), 8));
    EXPECT_EQ(BoardMemory(930, 480), stimulus::StimulusBlocks::PatternBlock(doc->Patterns()));
    EXPECT_EQ(BoardMemory(1410, 80), stimulus::StimulusBlocks::LevelBlock(doc->Sequencer()));
    EXPECT_EQ(LastFunction(), analyzer::BoardFunction::StartStimulus);

    // No time has passed on the board: the program is still in SL1.
    EXPECT_TRUE(run.Tick());
    EXPECT_EQ(run.Status(), 0x80);
    fakeClock.AdvanceMs(StimulusRun::kPollMs);
    EXPECT_FALSE(run.Tick());
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(run.Status(), 0x0F);
    EXPECT_EQ(stimulus::StimulusStatusText(run.Status()), "STOP");
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(StimulusRunTest, StopSendsTheStopCommandAndGoesIdle) {
    MakeFakeClockLink();
    ConnectPacket({}, &fakeClock);
    Prepare();
    doc->SetIfCondition(0, trace::EventExpression::None()); // waits for ever
    StimulusRun run(*link, messages);
    ASSERT_TRUE(run.Start(*doc));
    fakeClock.AdvanceMs(5000);
    EXPECT_TRUE(run.Tick());
    EXPECT_TRUE(stimulus->Running());
    run.Stop();
    EXPECT_FALSE(run.Running());
    EXPECT_FALSE(stimulus->Running());
    EXPECT_EQ(LastFunction(), analyzer::BoardFunction::StopStimulus);
}

TEST_F(StimulusRunTest, AFailedStatusReadStopsTheStimulusAfterItsMessage) {
    FastForwardWaiter fastWaiter(fakeClock, [this] { LetWorkerLook(); });
    MakeLink(fakeClock, fastWaiter);
    ConnectStream();
    Prepare();
    doc->SetIfCondition(0, trace::EventExpression::None());
    StimulusRun run(*link, messages);
    ASSERT_TRUE(run.Start(*doc));
    board->StaySilentFor(5); // every attempt of the status read times out
    board->ClearReceivedBytes();

    EXPECT_FALSE(run.Tick());
    EXPECT_TRUE(run.ReadFailed());
    EXPECT_FALSE(run.Running());
    // The board stays silent until the next command with an address, so the stop that follows the
    // message goes unanswered too; what counts is that it follows the message.
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages()[0], "Error reading stimulus status from analyzer.");
    EXPECT_EQ(messages.Messages().back(), "Error sending stop stimulus command to analyzer.");
    const Bytes sent = board->ReceivedBytes();
    const Bytes stopFrame{analyzer::Code(analyzer::FrameOpcode::Execute),
                          analyzer::Code(analyzer::BoardFunction::StopStimulus)};
    EXPECT_NE(std::search(sent.begin(), sent.end(), stopFrame.begin(), stopFrame.end()), sent.end());
}

TEST_F(StimulusRunTest, EveryFailureHasItsMessageAndAFailedStartStaysIdle) {
    FastForwardWaiter fastWaiter(fakeClock, [this] { LetWorkerLook(); });
    MakeLink(fakeClock, fastWaiter);
    ConnectStream();
    Prepare();
    board->StaySilentFor(1000);
    StimulusRun run(*link, messages);
    EXPECT_FALSE(run.Start(*doc));
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"Error sending stimulus condition data to analyzer.",
                                        "Error sending stimulus condition data to analyzer.",
                                        "Error sending stimulus control setup data to analyzer.",
                                        "Error sending start stimulus command to analyzer."}));
    messages.Clear();
    run.Stop();
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Error sending stop stimulus command to analyzer."});
}

TEST_F(StimulusRunTest, DemoModeEndsAtTheFirstTick) {
    link->EnterDemoMode("test");
    messages.Clear();
    catalogs.BuildCatalogs(stimulustest::OspreyPci());
    stimulus::CStimulusDoc demo(catalogs, stimulustest::OspreyPci());
    StimulusRun run(*link, messages);
    ASSERT_TRUE(run.Start(demo));
    EXPECT_TRUE(run.Running());
    EXPECT_FALSE(run.Tick());
    EXPECT_FALSE(run.Running());
    EXPECT_TRUE(messages.Messages().empty()) << ::testing::PrintToString(messages.Messages());
}

TEST_F(StimulusRunTest, TheCommandLineRunReportsLevelsAndItsTimeLimit) {
    MakeFakeClockLink();
    ConnectPacket({}, &fakeClock);
    Prepare();
    stimulus->SetClocksPerSecond(10); // four clocks a poll
    // SL1 waits ten clocks, SL2 ten more, then STOP.
    doc->SetOccurs(0, 10);
    doc->SetThenAction(0, {1, 1, 1});
    doc->SetIfCondition(1, trace::EventExpression::All());
    doc->SetOccurs(1, 10);
    doc->SetThenAction(1, {15, 1, 1});
    std::vector<std::string> lines;
    auto record = [&](const std::string& line) { lines.push_back(line); };
    EXPECT_EQ(stimulus::RunStimulusProgram(*link, messages, *doc, fakeClock, 60, record), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"running", "SL1", "SL2", "STOP"}));

    // A program that never ends is stopped at the limit.
    lines.clear();
    doc->SetIfCondition(0, trace::EventExpression::None());
    EXPECT_EQ(stimulus::RunStimulusProgram(*link, messages, *doc, fakeClock, 2, record), 2);
    EXPECT_EQ(lines.back(), "time limit reached; stopping the stimulus");
    EXPECT_FALSE(stimulus->Running());
}

} // namespace
