#include "LinkFixture.h"
#include "support/CountingPort.h"

#include "link/BoardModel.h"
#include "link/LinkTimeout.h"

#include <atomic>

using namespace analyzer;
using linktest::Functions;
using linktest::Id;
using testsupport::Eventually;
using Bytes = std::vector<std::uint8_t>;

namespace {

TEST(LinkTimeout, TheLimitRule) {
    struct Case {
        TransportKind kind;
        std::uint32_t baud;
        bool vme;
        Id command;
        int expected;
        int seconds;
        int roundTripMs = 0; // a line on another machine
    };
    const Case cases[] = {
        {TransportKind::Stream, 57600, false, Id::ReadBlock, 1, 2},                          // 2000 + 0 ms
        {TransportKind::Stream, 57600, true, Id::ReadBlock, 1, 4},                           // the VME base
        {TransportKind::Stream, 9600, false, Id::ReadSamplesBeforeTrigger, 578, 3},          // 2662 ms: 3 s
        {TransportKind::Stream, 9600, false, Id::ReadSamplesBeforeTrigger, 18 * 255 + 2, 7}, // 2000 + 5260
        {TransportKind::Stream, 57600, false, Id::StartSearch, 1, 60}, // start search waits a minute
        {TransportKind::Stream, 57600, true, Id::StartSearch, 1, 60},
        {TransportKind::Stream, 0, false, Id::StartSearch, 1, 2}, // no known rate: the base alone
        {TransportKind::Stream, 0, true, Id::ReadSamplesBeforeTrigger, 578, 4},
        {TransportKind::Packet, 0, false, Id::StartSearch, 1, 2},
        {TransportKind::Packet, 57600, false, Id::ReadSamplesBeforeTrigger, 578, 2},
        {TransportKind::Stream, 57600, false, Id::ReadBlock, 3, 4, 1500}, // 2000 + 1500 ms: 4 s
        {TransportKind::Stream, 0, false, Id::ReadBlock, 3, 3, 600},      // the round trip without a rate
        {TransportKind::Stream, 57600, false, Id::StartSearch, 1, 62, 2000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeoutSeconds(c.kind, c.baud, c.vme, c.command, c.expected, c.roundTripMs), c.seconds)
            << c.baud << " " << Number(c.command) << " " << c.expected;
}

class TimeoutTest : public linktest::LinkFixture {
protected:
    void SetUp() override { MakeFakeClockLink(); }

    // A serial line at 57600 bit/s that reports line errors 0x11 at a timeout.
    void ConnectCounting(const sim::SimBoardConfig& config = {}) {
        ConnectStream(config);
        // The diagnostics test expects this same value in commErrors, so the two have to change
        // together.
        counting->reportedErrors = 0x11;
    }
};

TEST_F(TimeoutTest, AStateTimesOutOnlyAfterItsLimitInWholeSeconds) {
    ConnectCounting();
    // One start goes unanswered and the next is served, which gives the single retry checked at
    // the end.
    board->StaySilentFor(1);
    // The command holds a bare pointer to this array, so it must stay in scope until the
    // completion has been taken.
    std::uint8_t buffer[4];
    auto command = Command(Id::ReadBlock, 0, 4);
    command->destination = buffer;
    link->Submit(std::move(command));

    fakeClock.AdvanceSeconds(2); // elapsed 2 s, limit 2 s: still waiting
    // Lets the worker see the moved clock; otherwise the count below could hold merely because
    // nothing had looked yet.
    LetWorkerLook();
    EXPECT_EQ(board->CommandStarts(), 1);

    fakeClock.AdvanceSeconds(1); // past the limit: timed out and restarted
    // The restart happens on another thread, so the test polls for it and wakes the reader on
    // every round.
    ASSERT_TRUE(Eventually([&] {
        wakeReader();
        return board->CommandStarts() == 2;
    }));
    auto done = completions.Next();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
    EXPECT_EQ(done->retries, 1);
}

TEST_F(TimeoutTest, ALineOnAnotherMachineWaitsItsRoundTripLonger) {
    ConnectCounting();
    counting->reportedRoundTripMs = 1500;
    board->StaySilentFor(1);
    std::uint8_t buffer[4];
    auto command = Command(Id::ReadBlock, 0, 4);
    command->destination = buffer;
    link->Submit(std::move(command));

    fakeClock.AdvanceSeconds(4); // limit 2 s + 1.5 s, in whole seconds 4 s: still waiting
    LetWorkerLook();
    EXPECT_EQ(board->CommandStarts(), 1);

    fakeClock.AdvanceSeconds(1);
    ASSERT_TRUE(Eventually([&] {
        wakeReader();
        return board->CommandStarts() == 2;
    }));
    auto done = completions.Next();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
}

TEST_F(TimeoutTest, StartSearchWaitsMoreThanAMinuteOnASerialLineWithAKnownRate) {
    ConnectCounting();
    board->DropNextReplyByte(); // the search's acknowledgement goes missing
    link->Submit(Command(Id::StartSearch));
    fakeClock.AdvanceSeconds(60);
    LetWorkerLook();
    EXPECT_EQ(completions.Count(), 0u);
    // The board has already carried out the search and only its answer was lost. The retry sends
    // the whole command again, hence the two entries below.
    EXPECT_EQ(board->Functions(), (Functions{BoardFunction::StartSearch}));
    // Exactly 60 s still counts as within the limit; the 61st second is the first one past it.
    fakeClock.AdvanceSeconds(1);
    LetWorkerLook();
    auto done = completions.Next();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
    EXPECT_EQ(board->Functions(), (Functions{BoardFunction::StartSearch, BoardFunction::StartSearch}));
}

TEST_F(TimeoutTest, TimedOutCommandCarriesItsDiagnostics) {
    ConnectCounting();
    // Far more silence than one command has attempts, so no retry can succeed.
    board->StaySilentFor(100);
    std::uint8_t buffer[4];
    auto command = Command(Id::ReadBlock, 0, 4);
    command->destination = buffer;
    link->Submit(std::move(command));
    // Each attempt has to run out its own limit, so the clock must go on moving until the
    // completion arrives.
    ASSERT_TRUE(AdvanceUntil([&] { return completions.Count() == 1; }));
    auto done = completions.Next();
    EXPECT_EQ(done->status, kTimeout);
    // Retries leave out the first attempt: 1 + 4 gives the five starts counted below.
    EXPECT_EQ(done->retries, 4);
    // The diagnostics describe where the last attempt stood: waiting for one byte, with none
    // received.
    EXPECT_EQ(done->state, ProtocolState::AddressLow);
    EXPECT_EQ(done->expected, 1);
    EXPECT_EQ(done->received, 0);
    EXPECT_EQ(done->commErrors, 0x11u);
    // Every attempt started over: five times in all.
    EXPECT_EQ(board->CommandStarts(), 5);
}

TEST_F(TimeoutTest, IdentificationIsTriedTwiceThenDemoMode) {
    ConnectCounting();
    board->StaySilentFor(100);
    // Identify blocks until it has an outcome, and that needs the clock to move, so it runs on its
    // own thread while this one advances the time.
    std::thread identify([&] { link->Identify(); });
    const bool demo = AdvanceUntil([&] { return link->IsDemoMode(); });
    // Join before asserting: a failed ASSERT leaves the test at once, and destroying a thread that
    // is still joinable ends the whole program.
    identify.join();
    ASSERT_TRUE(demo);
    // Identification gets two starts, where an ordinary command gets five.
    EXPECT_EQ(board->CommandStarts(), 2);
    EXPECT_EQ(link->GetModelName(), "Demo Mode");
    EXPECT_EQ(link->GetModelId(), kDemoMode);
    EXPECT_FALSE(link->IsConnected());
    EXPECT_TRUE(messages.Contains("Unable to establish communications with the analyzer: the board did not "
                                  "answer its identification.\nGo to Utilities > Board Setup to select the "
                                  "proper interface.\nProgram will run in DEMO mode."));
    // In demo mode every command succeeds at once.
    EXPECT_EQ(link->RunAndWait(link->CreateCommand(Id::StartCapture)), kSuccess);
}

TEST(DemoModeMessage, NamesThePortItsDeviceAndWhyItFailed) {
    // A COM name is followed by its device, numbered one lower (COM8 is /dev/ttyS7); the other
    // names stand alone. An empty reason falls back to saying that the board did not answer.
    const struct {
        const char* port;
        const char* reason;
        const char* first;
    } cases[] = {
        {"COM8", "the port could not be opened (No such file or directory)",
         "Unable to establish communications with the analyzer on COM8 (/dev/ttyS7): the port could not be "
         "opened (No such file or directory)."},
        {"/dev/ttyUSB0", "the board did not answer at 9600, 19200, 28800, 38400 or 57600 bit/s",
         "Unable to establish communications with the analyzer on /dev/ttyUSB0: the board did not answer at "
         "9600, 19200, 28800, 38400 or 57600 bit/s."},
        {"SIM", "", "Unable to establish communications with the analyzer on SIM: the board did not answer."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DemoModeMessage(c.port, c.reason),
                  std::string(c.first) + "\nGo to Utilities > Board Setup to select the proper interface.\n"
                                         "Program will run in DEMO mode.");
}

TEST_F(TimeoutTest, FailedStatusReadZeroesTheCountsWithoutAMessage) {
    ConnectCounting();
    {
        // The board's memory is written under its lock, and the block releases the lock before the
        // link is asked to read.
        auto guard = board->Lock();
        const std::uint8_t status[9] = {4, 10, 0, 0, 20, 0, 0, 7, 0};
        board->Memory().Write(425, status, 9);
    }
    // A good read comes first, so that the zeros further down show counts being cleared and not
    // counts that were never filled.
    link->ReadCaptureStatus();
    link->WaitIdle();
    EXPECT_EQ(link->GetCaptureStatus().samplesAfterTrigger, 20u);
    EXPECT_EQ(link->GetEventOccurrences(), 7);

    board->StaySilentFor(100);
    link->ReadCaptureStatus();
    ASSERT_TRUE(AdvanceUntil([&] { return link->StatusReadFailed(); }));
    CaptureStatus status = link->GetCaptureStatus();
    EXPECT_EQ(status.captureState, 0);
    EXPECT_EQ(status.samplesBeforeTrigger, 0u);
    EXPECT_EQ(status.samplesAfterTrigger, 0u);
    // The event occurrences are not cleared with the rest; they keep the 7 of the last good read.
    EXPECT_EQ(status.eventOccurrences, 7);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(TimeoutTest, FailedBusConfigReadShowsTheCommunicationsError) {
    ConnectCounting();
    board->StaySilentFor(100);
    // ReadBusConfig blocks as well, so this test uses the same order: advance, join, then assert.
    std::thread reader([&] { link->ReadBusConfig(); });
    const bool told = AdvanceUntil([&] { return !messages.Messages().empty(); });
    reader.join();
    ASSERT_TRUE(told);
    EXPECT_TRUE(messages.Contains("Communications error with analyzer. Check serial port connections."));
    EXPECT_EQ(board->CommandStarts(), 5);
}

// A line whose far end has hung up answers nothing ever again: its commands end at once, without
// retries, instead of each waiting out five timeouts (the fake clock never moves here).
TEST_F(TimeoutTest, AfterTheLineHungUpCommandsEndAtOnceWithoutRetries) {
    ConnectCounting();
    line->CloseBoardSide();
    // Waits until the link has met the hang-up; a command sent earlier could still be treated as
    // one on a working line.
    ASSERT_TRUE(testsupport::Eventually([&] { return counting->failedReads > 0; }));
    const int starts = board->CommandStarts();
    std::uint8_t record[18] = {};
    // The second round shows that the line stays dead after a command has already failed on it.
    for (int i = 0; i < 2; ++i) {
        auto done = Read(Id::ReadBlock, 0, 18, record);
        ASSERT_NE(done, nullptr) << "no end without the clock moving";
        EXPECT_EQ(done->status, kTimeout);
        // All four retries are reported as used up although the board saw no further start.
        EXPECT_EQ(done->retries, 4);
    }
    EXPECT_EQ(board->CommandStarts(), starts);
    // The completion hands the command over before the worker counts it done.
    EXPECT_TRUE(testsupport::Eventually([&] { return link->IsIdle(); }));
}

} // namespace
