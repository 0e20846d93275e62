// Target runs against the simulated board: the window the setup opens on the bus, the fill and the read
// back of target memory in 248-byte blocks, and how a run ends.

#include "ExerciserFixture.h"

#include "exerciser/DataFile.h"
#include "sim/SimTarget.h"

namespace {

using namespace exerciser;
using exertest::Bytes;

const analyzer::BoardCapabilities kPci{2, false, 0, 32};

TargetSetup Range(TargetCommand command, std::uint64_t start, std::uint64_t end) {
    TargetSetup setup;
    setup.command = static_cast<int>(command);
    setup.targetStart = start;
    setup.targetEnd = end;
    return setup;
}

class TargetRunTest : public exertest::ExerciserFixture {
protected:
    bool RunTarget(const TargetSetup& setup) {
        board->ClearReceivedBytes();
        return Target().Go(setup, kPci) && DriveTarget();
    }
    Bytes TargetMemory(std::uint32_t at, std::size_t count) {
        auto guard = board->Lock();
        return board->TargetMemory().Read(at, count);
    }
};

TEST_F(TargetRunTest, WriteFillsInBlocksOf248) {
    TargetSetup setup = Range(TargetCommand::Write, 0, 0x1FF);
    setup.dataValue = 0x1122334455667788;
    const std::int64_t before = fakeClock.NowMs();
    ASSERT_TRUE(RunTarget(setup));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"W1490:12", "W1503:11", "T0:248", "W1503:11", "T248:248",
                                                "W1503:11", "T496:16"}));
    EXPECT_EQ(fakeClock.NowMs() - before, 3 * TargetRun::kTransferMs); // one block per tick
    const Bytes memory = TargetMemory(0, 0x201);
    for (std::size_t i = 0; i < 0x200; i += 8)
        ASSERT_EQ(Bytes(memory.begin() + i, memory.begin() + i + 8),
                  (Bytes{0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}))
            << i;
    EXPECT_EQ(memory[0x200], 0);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"ACTIVE", "IDLE"}));

    // "None" writes the value just as "Write" does.
    setup.command = static_cast<int>(TargetCommand::None);
    setup.dataValue = 0xAB;
    ASSERT_TRUE(RunTarget(setup));
    EXPECT_EQ(TargetMemory(0x1F8, 1), Bytes{0xAB});
}

TEST_F(TargetRunTest, ReadBackFillsTheCaptureAndTheOutputFile) {
    TargetSetup fill = Range(TargetCommand::Write, 0x100, 0x2FF);
    fill.dataType = 1;
    std::string text;
    for (int i = 0; i < 512; ++i)
        text += {static_cast<char>('0' + i % 10), ' '};
    fill.dataFile = Write("fill.dat", text);
    ASSERT_TRUE(RunTarget(fill));
    TargetSetup read = Range(TargetCommand::Read, 0x100, 0x2FF);
    read.dataType = 1;
    read.dataFile = (folder.Path() / "back.dat").string();
    ASSERT_TRUE(RunTarget(read));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"W1490:12", "W1503:11", "t256:248", "W1503:11", "t504:248",
                                                "W1503:11", "t752:16"}));
    ASSERT_EQ(Target().Capture().Length(), 512u);
    Bytes back;
    ASSERT_TRUE(DataFile::Load(read.dataFile, back));
    EXPECT_EQ(back, Bytes(Target().Capture().Data(), Target().Capture().Data() + 512));
    EXPECT_EQ(back[13], 3);
    EXPECT_EQ(back, DataFile::Parse(text));
}

TEST_F(TargetRunTest, TheWindowAnswersAMasterOnTheBus) {
    TargetSetup setup = Range(TargetCommand::Write, 0, 0xFF);
    setup.enableTarget = true;
    setup.busStart = 0xB0000000;
    setup.windowLength = 9; // 256 bytes
    setup.dataValue = 0x5A;
    ASSERT_TRUE(RunTarget(setup));
    auto* target = board->Find<sim::SimTarget>();
    EXPECT_TRUE(target->Enabled());
    EXPECT_EQ(target->Base(), 0xB0000000u);
    EXPECT_EQ(target->Size(), 256u);

    MasterCommand read;
    read.start = 0xB0000000;
    read.end = 0xB00000FF;
    ASSERT_TRUE(Master().Go(read, kPci));
    ASSERT_TRUE(DriveMaster());
    EXPECT_EQ(Master().TransfersNotPassed(), 0);
    EXPECT_EQ(Master().Capture().Data()[0x40], 0x5A);
    read.start = read.end = 0xB0000100; // just past the window
    ASSERT_TRUE(Master().Go(read, kPci));
    ASSERT_TRUE(DriveMaster());
    EXPECT_EQ(Master().Results(), (std::vector<std::string>{"No Device Select", "Fail"}));

    // Retry and disconnect responses still deliver the data; clearing the box closes the window.
    for (int response : {1, 2}) {
        setup.response = response;
        Target().SendSetup(setup, kPci);
        read.start = 0xB0000000, read.end = 0xB000003F;
        ASSERT_TRUE(DriveUntil([&] { return link->IsIdle(); }));
        ASSERT_TRUE(Master().Go(read, kPci));
        ASSERT_TRUE(DriveMaster());
        EXPECT_EQ(Master().TransfersNotPassed(), 0) << response;
        EXPECT_EQ(Master().Capture().Data()[0x38], 0x5A) << response;
        EXPECT_EQ(Master().Capture().Length(), 64u) << response;
    }
    setup.enableTarget = false;
    Target().SendSetup(setup, kPci);
    ASSERT_TRUE(DriveUntil([&] { return link->IsIdle(); }));
    EXPECT_FALSE(target->Enabled());
}

TEST_F(TargetRunTest, StopSendsNothingAndTheRangeIsChecked) {
    ASSERT_TRUE(Target().Go(Range(TargetCommand::Write, 0, 0xFFFF), kPci));
    ASSERT_TRUE(DriveUntil([&] { return Target().Running(); }));
    ASSERT_TRUE(DriveUntil([&] { return Target().TransfersDone() >= 2; }));
    ASSERT_TRUE(DriveUntil([&] { return link->IsIdle(); }));
    const auto before = Sent();
    Target().Stop();
    EXPECT_FALSE(timer.Running());
    queue.RunPending();
    EXPECT_EQ(Sent(), before);
    EXPECT_EQ(observer.events.back(), "IDLE");

    board->ClearReceivedBytes();
    ASSERT_TRUE(Target().Go(Range(TargetCommand::Write, 0x10, 0x0F), kPci));
    ASSERT_TRUE(DriveUntil([&] { return link->IsIdle(); }));
    queue.RunPending();
    EXPECT_TRUE(messages.Contains("End Address must be >= Start Address."));
    EXPECT_EQ(Sent(), std::vector<std::string>{"W1490:12"}); // the setup goes before the range is checked
    EXPECT_FALSE(Target().Running());
}

TEST_F(TargetRunTest, FileProblemsSendNothing) {
    TargetSetup write = Range(TargetCommand::Write, 0, 0xF);
    write.dataType = 1;
    EXPECT_FALSE(Target().Go(write, kPci));
    write.dataFile = (folder.Path() / "none.dat").string();
    EXPECT_FALSE(Target().Go(write, kPci));
    write.dataFile = Write("short.dat", "1 2 3");
    messages.SetAnswer(false);
    ASSERT_TRUE(Target().Go(write, kPci));
    ASSERT_TRUE(DriveUntil([&] { return link->IsIdle(); }));
    queue.RunPending();
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"File name must first be specified by pressing the FILE button.",
                                        "Error opening file for target read operation.",
                                        FileLengthQuestion(3, 16)}));
    EXPECT_FALSE(Target().Running());
}

} // namespace
