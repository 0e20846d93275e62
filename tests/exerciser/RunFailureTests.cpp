// The failure rows of the master and target runs over a serial line: the board falls silent from a
// chosen point of a run on, the link's timeouts (on the fake clock) fail the next command, and each row
// shows its message and ends the run, or goes on, as it must.

#include "ExerciserFixture.h"

#include "support/CallbackFunction.h"

namespace {

using namespace exerciser;
using testsupport::CallbackFunction;

const analyzer::BoardCapabilities kPci{2, false, 0, 32};
const analyzer::BoardCapabilities kPciX{2, false, 1, 64};
constexpr std::uint64_t kMemory = 0x90000000;

// Where the board falls silent: after the host wrote `count` bytes at `address` (the `nth` such write),
// or before it reads them.
struct SilenceAt {
    std::uint32_t address;
    std::uint32_t count;
    bool beforeRead = false;
    int nth = 1;
    bool fromNextFrame = false; // the silence starts at the next frame even if it is a whole command
};

class RunFailureTest : public exertest::ExerciserFixture {
protected:
    void SetUp() override {
        MakeFakeClockLink();
        ConnectStream();
        sim::EquipStandardBoard(*board);
        master = board->Find<sim::SimMaster>();
    }

    void FallSilentAt(const SilenceAt& at) {
        auto seen = std::make_shared<int>(0);
        auto check = [this, at, seen](std::uint32_t address, std::uint32_t count) {
            if (address == at.address && count == at.count && ++*seen == at.nth) {
                if (at.fromNextFrame)
                    board->StaySilentFromNextFrame(1000);
                else
                    board->StaySilentFor(1000);
            }
        };
        CallbackFunction::Callbacks callbacks;
        callbacks.regions = {{at.address, at.count}};
        if (at.beforeRead)
            callbacks.beforeRead = check;
        else
            callbacks.afterWrite = check;
        board->Add<CallbackFunction>(std::move(callbacks));
    }

    // Runs the UI side, moving the fake clock a second at a time while the link waits on a silent board.
    bool DriveThroughTimeouts(const std::function<bool()>& running) {
        for (int step = 0; step < 2000; ++step) {
            queue.RunPending();
            if (!running() && link->IsIdle() && !timer.Running())
                return queue.RunPending(), true;
            if (timer.Running() && link->IsIdle()) {
                if (queue.RunPending() > 0)
                    continue; // a completion posted since the RunPending above goes first
                fakeClock.AdvanceMs(timer.MsUntilDue());
                timer.FireIfDue();
            } else if (!queue.WaitForWork(20)) {
                fakeClock.AdvanceSeconds(1);
                LetWorkerLook();
            }
        }
        return false;
    }

    std::vector<std::string> RunMessages() {
        // Only the run's own messages: the link adds none for a timed-out command's owner.
        std::vector<std::string> own;
        for (const auto& text : messages.Messages())
            if (text.find("to analyzer") != std::string::npos ||
                text.find("from analyzer") != std::string::npos)
                own.push_back(text);
        return own;
    }
};

TEST_F(RunFailureTest, MasterRowsShowTheirMessageAndEndOrGoOn) {
    struct Case {
        const char* name;
        SilenceAt at;
        analyzer::BoardCapabilities board;
        bool fromFile;
        std::vector<std::string> expected;
        bool started; // the indicator went ACTIVE
    };
    const Case cases[] = {
        {"setup", {}, kPci, false, {"Error sending master setup to analyzer."}, false},
        {"attributes", {802, 48}, kPciX, false, {"Error sending master attributes to analyzer."}, false},
        {"first control", {802, 48}, kPci, false, {"Error sending master control to analyzer."}, false},
        // The first go follows the first control; the first status read follows the go, which has no
        // address frames of its own, so the silence that starts with the next address reaches it.
        {"first go",
         {800, 1, false, 1, true},
         kPci,
         false,
         {"Error sending exerciser go command to analyzer.",
          "Error sending exerciser stop command to analyzer."},
         true},
        {"status read",
         {800, 1},
         kPci,
         false,
         {"Error reading master status from analyzer.", "Error sending exerciser stop command to analyzer."},
         true},
        {"address",
         {800, 1, false, 2},
         kPci,
         false,
         {"Error sending master address to analyzer.", "Error sending exerciser stop command to analyzer."},
         true},
        {"data read",
         {801, 1, true},
         kPci,
         false,
         {"Error reading master data from analyzer.", "Error sending exerciser stop command to analyzer."},
         true},
        {"file data",
         {804, 9},
         kPci,
         true,
         {"Error sending master file data to analyzer.", "Error sending exerciser go command to analyzer.",
          "Error sending exerciser stop command to analyzer."},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        messages.Clear();
        observer = {};
        if (std::string(c.name) == "setup")
            board->StaySilentFor(1000);
        else
            FallSilentAt(c.at);
        MasterCommand command;
        command.command = static_cast<int>(MasterOperation::Read);
        command.start = kMemory;
        command.end = kMemory + 0x3F;
        if (c.fromFile) {
            command.command = static_cast<int>(MasterOperation::Write);
            command.dataType = static_cast<int>(MasterDataType::File);
            std::string text;
            for (int i = 0; i < 64; ++i)
                text += "a5 ";
            command.dataFile = Write("data.dat", text);
        }
        ASSERT_TRUE(Master().Go(command, c.board));
        ASSERT_TRUE(DriveThroughTimeouts([&] { return Master().Running(); }));
        EXPECT_EQ(RunMessages(), c.expected);
        EXPECT_EQ(std::count(observer.events.begin(), observer.events.end(), "ACTIVE"), c.started ? 1 : 0);
        EXPECT_TRUE(Master().Failed());
        EXPECT_FALSE(timer.Running());
    }
}

TEST_F(RunFailureTest, EnableTargetThatFailsShowsTheSetupMessage) {
    board->StaySilentFor(1000);
    TargetSetup setup;
    setup.enableTarget = true;
    Target().SendSetup(setup, kPci);
    ASSERT_TRUE(DriveThroughTimeouts([] { return false; }));
    EXPECT_EQ(RunMessages(), std::vector<std::string>{"Error sending target setup to analyzer."});
    EXPECT_FALSE(Target().Running());
}

TEST_F(RunFailureTest, TargetRowsShowTheirMessage) {
    struct Case {
        const char* name;
        SilenceAt at;
        TargetCommand command;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"data header", {1490, 12}, TargetCommand::Write, {"Error sending target setup to analyzer."}},
        {"first block", {1503, 11}, TargetCommand::Write, {"Error writing target data to analyzer."}},
        // The second block is lost (the run goes on), then the header of the third ends it.
        {"next block",
         {1503, 11, false, 2},
         TargetCommand::Write,
         {"Error sending target data to analyzer.", "Error sending target address to analyzer."}},
        {"read back",
         {1503, 11, false, 2},
         TargetCommand::Read,
         {"Error reading target data from analyzer."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        messages.Clear();
        FallSilentAt(c.at);
        TargetSetup setup;
        setup.command = static_cast<int>(c.command);
        setup.targetEnd = 0x1FF;
        ASSERT_TRUE(Target().Go(setup, kPci));
        ASSERT_TRUE(DriveThroughTimeouts([&] { return Target().Running(); }));
        EXPECT_EQ(RunMessages(), c.expected);
        EXPECT_TRUE(Target().Failed());
        EXPECT_FALSE(Target().Running());
    }
}

} // namespace
