// Master runs against the simulated board: what goes on the wire and in which order, what the bus
// answers, the data captured, and every way a run ends.

#include "ExerciserFixture.h"

#include "exerciser/DataFile.h"
#include "exerciser/MasterBlocks.h"
#include "sim/SimPciDevice.h"
#include "sim/SimPciMasterClocks.h"
#include "sim/SimTarget.h"
#include "sim/SimVmeMasterClocks.h"
#include "sim/SimVsbMasterClocks.h"
#include "sim/SimWindowDevice.h"

#include <fstream>
#include <sstream>

namespace {

using namespace exerciser;
using exertest::Bytes;

const analyzer::BoardCapabilities kPci{2, false, 0, 32};
const analyzer::BoardCapabilities kPciX{2, false, 1, 64};
constexpr std::uint64_t kMemory = 0x90000000; // the memory card of the standard board

MasterCommand Op(MasterOperation op, std::uint64_t start, std::uint64_t end) {
    MasterCommand command;
    command.command = static_cast<int>(op);
    command.start = start;
    command.end = end;
    return command;
}

class MasterRunTest : public exertest::ExerciserFixture {
protected:
    bool RunMaster(const MasterCommand& command, const analyzer::BoardCapabilities& kind = kPci) {
        board->ClearReceivedBytes();
        if (!Master().Go(command, kind))
            return false;
        return DriveMaster();
    }
    std::string Slurp(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(MasterRunTest, CommandsGoOutInTheirOrder) {
    // 65 bytes read twice: the setup carries the first transfer, each later one its control code with the
    // continue bit and its address record; every transfer is polled and its data read.
    MasterCommand command = Op(MasterOperation::Read, kMemory, kMemory + 0x40);
    command.repeat = "2";
    ASSERT_TRUE(RunMaster(command));
    const std::vector<std::string> transfer{"W800:1", "W804:9", "F23", "R801:1", "R816:32"};
    std::vector<std::string> expected{"W802:48", "W800:1", "F23", "R801:1", "R816:32"};
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.end(), transfer.begin(), transfer.end());
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(observer.transfers, (std::vector<Transfer>{{kMemory, 32},
                                                         {kMemory + 32, 32},
                                                         {kMemory + 64, 1},
                                                         {kMemory, 32},
                                                         {kMemory + 32, 32},
                                                         {kMemory + 64, 1}}));
    EXPECT_EQ(observer.events.front(), "cleared");
    EXPECT_EQ(observer.events[1], "ACTIVE");
    EXPECT_EQ(observer.events.back(), "IDLE");
    EXPECT_EQ(Master().Capture().Length(), 130u);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(MasterRunTest, PciXSendsTheAttributesAfterTheSetup) {
    MasterCommand command = Op(MasterOperation::Write, kMemory, kMemory + 3);
    command.tag = 5;
    ASSERT_TRUE(RunMaster(command, kPciX));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"W802:48", "W924:4", "W800:1", "F23", "R801:1"}));
}

TEST_F(MasterRunTest, WriteThenReadBackFourKilobytesAndVerify) {
    // A pattern file over 4 KB, written, read back into the capture and the output file, then verified.
    std::string pattern;
    Bytes bytes;
    for (int i = 0; i < 4096; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i * 7 + (i >> 8)));
        char token[4];
        std::snprintf(token, sizeof token, "%02x ", bytes.back());
        pattern += token;
    }
    MasterCommand write = Op(MasterOperation::Write, kMemory + 0x1000, kMemory + 0x1FFF);
    write.dataType = static_cast<int>(MasterDataType::File);
    write.dataFile = Write("pattern.dat", pattern);
    ASSERT_TRUE(RunMaster(write));
    EXPECT_EQ(Master().TransfersDone(), 128);
    EXPECT_EQ(Master().TransfersNotPassed(), 0);

    MasterCommand read = Op(MasterOperation::Read, kMemory + 0x1000, kMemory + 0x1FFF);
    read.dataType = static_cast<int>(MasterDataType::File);
    read.dataFile = (folder.Path() / "out.dat").string();
    ASSERT_TRUE(RunMaster(read));
    ASSERT_EQ(Master().Capture().Length(), 4096u);
    EXPECT_EQ(Bytes(Master().Capture().Data(), Master().Capture().Data() + 4096), bytes);
    Bytes fromFile;
    ASSERT_TRUE(DataFile::Load(read.dataFile, fromFile));
    EXPECT_EQ(fromFile, bytes);
    EXPECT_EQ(Slurp(read.dataFile).substr(0, 12), "00 07 0e 15 ");
    EXPECT_EQ(std::count(observer.events.begin(), observer.events.end(),
                         "capture " + std::to_string(kMemory + 0x1000)),
              1);

    MasterCommand verify = write;
    verify.command = static_cast<int>(MasterOperation::Verify);
    ASSERT_TRUE(RunMaster(verify));
    EXPECT_EQ(Master().TransfersNotPassed(), 0);
    MasterCommand compare = write;
    compare.command = static_cast<int>(MasterOperation::Compare);
    compare.dataType = static_cast<int>(MasterDataType::Value);
    ASSERT_TRUE(RunMaster(compare));
    EXPECT_EQ(Master().TransfersNotPassed(), 128);
    EXPECT_EQ(Master().Results().back(), "Fail");
}

TEST_F(MasterRunTest, WhatTheBusAnswersBecomesTheResults) {
    struct Case {
        const char* name;
        MasterOperation op;
        std::uint64_t start;
        sim::SimSpace space;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"nothing there",
         MasterOperation::Read,
         0x70000000,
         sim::SimSpace::Memory,
         {"No Device Select", "Fail"}},
        {"never ready", MasterOperation::Write, 0xA0002000, sim::SimSpace::Memory, {"No Target Ack", "Fail"}},
        {"retries", MasterOperation::Verify, 0xA0000000, sim::SimSpace::Memory, {"Pass"}},
        {"disconnects", MasterOperation::Test, 0xA0001000, sim::SimSpace::Memory, {"Pass"}},
        {"I/O", MasterOperation::Verify, 0x1000, sim::SimSpace::Io, {"Pass"}},
        {"config",
         MasterOperation::Read,
         sim::SimCycle::ConfigAddress(0, 5, 0, 0),
         sim::SimSpace::Config,
         {"Pass"}},
        {"empty slot",
         MasterOperation::Read,
         sim::SimCycle::ConfigAddress(0, 6, 0, 0),
         sim::SimSpace::Config,
         {"No Device Select", "Fail"}},
    };
    for (const Case& c : cases) {
        MasterCommand command = Op(c.op, c.start, c.start + 7);
        command.addressSpace = static_cast<int>(c.space);
        command.dataValue = 0x0102030405060708;
        ASSERT_TRUE(RunMaster(command)) << c.name;
        EXPECT_EQ(Master().Results(), c.lines) << c.name;
    }
    // The memory card's header: vendor 1317, device 1985.
    EXPECT_EQ(Bytes(Master().Capture().Data(), Master().Capture().Data() + 4),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    MasterCommand header = Op(MasterOperation::Read, sim::SimCycle::ConfigAddress(0, 5, 0, 0),
                              sim::SimCycle::ConfigAddress(0, 5, 0, 3));
    header.addressSpace = 2;
    ASSERT_TRUE(RunMaster(header));
    EXPECT_EQ(Bytes(Master().Capture().Data(), Master().Capture().Data() + 4),
              (Bytes{0x17, 0x13, 0x85, 0x19}));
}

TEST_F(MasterRunTest, TheMastersCyclesGoOutOnTheBusTraffic) {
    {
        // The traffic runs, as it does while a capture samples it (a start of the traffic drops what
        // was injected before).
        auto guard = board->Lock();
        sim::SimBus::Record record{};
        board->Bus().NextClock(record.data());
    }
    MasterCommand command = Op(MasterOperation::Write, kMemory + 0x10, kMemory + 0x17);
    command.dataCycle = 1; // one burst
    command.dataValue = 0x1122334455667788;
    ASSERT_TRUE(RunMaster(command));
    sim::SimCycle cycle;
    cycle.address = kMemory + 0x10;
    cycle.write = true;
    cycle.data = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    const auto expected = sim::SimPciMasterClocks().Of(cycle, sim::SimResponse::Completed);
    auto guard = board->Lock();
    std::vector<sim::SimBus::Record> seen;
    for (int i = 0; i < 20000; ++i) {
        sim::SimBus::Record record{};
        board->Bus().NextClock(record.data());
        seen.push_back(record);
    }
    const auto first = std::find(seen.begin(), seen.end(), expected[1].record); // the address phase
    ASSERT_NE(first, seen.end());
    ASSERT_GE(seen.end() - first, static_cast<std::ptrdiff_t>(expected.size()));
    for (std::size_t i = 1; i < expected.size(); ++i)
        EXPECT_EQ(*(first + static_cast<std::ptrdiff_t>(i - 1)), expected[i].record) << i;
    EXPECT_EQ(board->Bus().InjectedWaiting(), 0u);
}

TEST_F(MasterRunTest, StatusLostWhileATransferRunsStopsTheRun) {
    master->SetTransferMs(1000);
    ASSERT_TRUE(Master().Go(Op(MasterOperation::Read, kMemory, kMemory + 0x3F), kPci));
    ASSERT_TRUE(DriveUntil([&] { return Sent().size() >= 4 && link->IsIdle(); })); // first poll: busy
    // Over USB the writes are acknowledged by the transport itself; the board's silence fails the read.
    board->StaySilentFor(1000);
    board->ClearReceivedBytes();
    ASSERT_TRUE(DriveMaster());
    EXPECT_EQ(messages.Messages().back(), "Error reading master status from analyzer.");
    EXPECT_TRUE(Master().Failed());
    EXPECT_TRUE(observer.transfers.empty());
    EXPECT_EQ(observer.events.back(), "IDLE");
    EXPECT_FALSE(timer.Running());
    // The stop sequence's command went out after the failed read, and nothing else.
    const auto sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "F24");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "F23"), 0);
}

TEST_F(MasterRunTest, NoBusGrantWhenTheBusIsNotGranted) {
    master->SetBusGranted(false);
    ASSERT_TRUE(RunMaster(Op(MasterOperation::Read, kMemory, kMemory)));
    EXPECT_EQ(Master().Results(), (std::vector<std::string>{"No Bus Grant", "Fail"}));
}

TEST_F(MasterRunTest, SplitCompletionFindsItsRequester) {
    MasterCommand command = Op(MasterOperation::SplitCompletion, kMemory, kMemory + 3);
    command.deviceNumber = 3;
    ASSERT_TRUE(RunMaster(command, kPciX));
    EXPECT_EQ(Master().Results(), (std::vector<std::string>{"Pass"}));
    command.deviceNumber = 4;
    ASSERT_TRUE(RunMaster(command, kPciX));
    EXPECT_EQ(Master().Results(), (std::vector<std::string>{"No Device Select", "Fail"}));
}

TEST_F(MasterRunTest, ATransferStillRunningIsPolledAgainByTheTimer) {
    master->SetTransferMs(450);
    const std::int64_t before = fakeClock.NowMs();
    ASSERT_TRUE(RunMaster(Op(MasterOperation::Write, kMemory, kMemory + 3)));
    // The poll at once, then at 200 and 400 ms busy, and at 600 ms final.
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"W802:48", "W800:1", "F23", "R801:1", "R801:1", "R801:1", "R801:1"}));
    EXPECT_EQ(fakeClock.NowMs() - before, 600);
    EXPECT_EQ(Master().Results(), (std::vector<std::string>{"Pass"}));
}

TEST_F(MasterRunTest, StopEndsTheRunWithTheStopCommandAndLeavesTheTargetEnabled) {
    TargetSetup setup;
    setup.enableTarget = true;
    setup.busStart = 0xB0000000;
    Target().SendSetup(setup, kPci);
    ASSERT_TRUE(DriveUntil([&] { return link->IsIdle(); }));
    master->SetTransferMs(1000);
    board->ClearReceivedBytes();
    ASSERT_TRUE(Master().Go(Op(MasterOperation::Read, kMemory, kMemory + 0xFFF), kPci));
    ASSERT_TRUE(DriveUntil([&] { return Sent().size() >= 4; })); // polling the first transfer
    Master().Stop();
    ASSERT_TRUE(DriveMaster());
    const auto sent = Sent();
    EXPECT_EQ(sent.back(), "F24");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "F23"), 1);
    EXPECT_EQ(observer.events.back(), "IDLE");
    EXPECT_TRUE(board->Find<sim::SimTarget>()->Enabled());
}

TEST_F(MasterRunTest, ClosingTheWindowDuringARunSendsNothingMore) {
    master->SetTransferMs(1000);
    ASSERT_TRUE(Master().Go(Op(MasterOperation::Read, kMemory, kMemory + 0xFFF), kPci));
    ASSERT_TRUE(DriveUntil([&] { return Sent().size() >= 4; }));
    masterRun.reset();
    ASSERT_TRUE(DriveUntil([&] { return link->IsIdle(); }));
    const auto before = Sent();
    fakeClock.AdvanceMs(5000);
    EXPECT_FALSE(timer.Running());
    queue.RunPending();
    EXPECT_EQ(Sent(), before);
    EXPECT_EQ(std::count(before.begin(), before.end(), "F24"), 0);
}

TEST_F(MasterRunTest, DataTypeTargetCarriesWhatTheTargetFillPutThere) {
    TargetSetup fill;
    fill.targetStart = 0;
    fill.targetEnd = 0x3F;
    fill.command = static_cast<int>(TargetCommand::Write);
    fill.dataValue = 0x1122334455667788;
    ASSERT_TRUE(Target().Go(fill, kPci));
    ASSERT_TRUE(DriveTarget());
    MasterCommand write = Op(MasterOperation::Write, kMemory + 0x200, kMemory + 0x23F);
    write.dataType = static_cast<int>(MasterDataType::Target);
    ASSERT_TRUE(RunMaster(write));
    // No data travel from the host for a Target run: only the setup's own 32 bytes.
    for (const auto& frame : Sent())
        EXPECT_NE(frame, "W816:32");
    ASSERT_TRUE(RunMaster(Op(MasterOperation::Read, kMemory + 0x200, kMemory + 0x23F)));
    ASSERT_EQ(Master().Capture().Length(), 64u);
    for (std::uint32_t i = 0; i < 64; ++i)
        ASSERT_EQ(Master().Capture().Data()[i],
                  static_cast<std::uint8_t>(0x1122334455667788ull >> (8 * (i % 8))))
            << i;
}

TEST_F(MasterRunTest, FileAndRangeProblemsSendNothing) {
    struct Case {
        const char* name;
        MasterCommand command;
        bool answer;
        std::string message;
    };
    const std::string existing = Write("exists.dat", "00");
    auto withFile = [](MasterOperation op, const std::string& file) {
        MasterCommand command = Op(op, kMemory, kMemory + 15);
        command.dataType = static_cast<int>(MasterDataType::File);
        command.dataFile = file;
        return command;
    };
    const Case cases[] = {
        {"no file name", withFile(MasterOperation::Write, ""), true,
         "File name must first be specified by pressing the FILE button."},
        {"missing input", withFile(MasterOperation::Write, (folder.Path() / "none.dat").string()), true,
         "Error opening file for master read operation."},
        {"keep output", withFile(MasterOperation::Read, existing), false, "File already exists. Overwrite?"},
        {"output in no folder", withFile(MasterOperation::Read, (folder.Path() / "no/such.dat").string()),
         true, "Error creating file for master operation."},
        {"short file, no", withFile(MasterOperation::Write, Write("ten.dat", "0 1 2 3 4 5 6 7 8 9")), false,
         "Warning: File length of 10 is less than address length of 16. Zeros will be padded at the end of "
         "the file. Continue?"},
        {"end below start", Op(MasterOperation::Read, 0x20, 0x1F), true,
         "End Address must be >= Start Address."},
    };
    for (const Case& c : cases) {
        messages.Clear();
        messages.SetAnswer(c.answer);
        board->ClearReceivedBytes();
        EXPECT_FALSE(Master().Go(c.command, kPci)) << c.name;
        queue.RunPending();
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(Sent().empty()) << c.name;
        EXPECT_FALSE(Master().Running());
    }
    EXPECT_EQ(Slurp(existing), "00");
}

TEST_F(MasterRunTest, ShortFileIsPaddedWithZerosAndRepeatsFromItsStart) {
    messages.SetAnswer(true);
    MasterCommand write = Op(MasterOperation::Write, kMemory, kMemory + 15);
    write.dataType = static_cast<int>(MasterDataType::File);
    write.dataFile = Write("ten.dat", "a0 a1 a2 a3 a4 a5 a6 a7 a8 a9");
    ASSERT_TRUE(RunMaster(write));
    ASSERT_TRUE(RunMaster(Op(MasterOperation::Read, kMemory, kMemory + 15)));
    EXPECT_EQ(Bytes(Master().Capture().Data(), Master().Capture().Data() + 16),
              (Bytes{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0, 0, 0, 0, 0, 0}));

    // Over 64 bytes, repeated: every pass sends the file from its start again.
    write.end = kMemory + 63;
    write.repeat = "2";
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += "5a ";
    write.dataFile = Write("forty.dat", forty);
    messages.Clear();
    ASSERT_TRUE(RunMaster(write));
    EXPECT_TRUE(messages.Contains(FileLengthQuestion(40, 64)));
    // Each pass sends the setup's or the file's first 32 bytes, then the last 8 (and zeros) in a file
    // block; the second pass starts from the file's start again.
    const auto sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "W816:32"), 3);
}

TEST_F(MasterRunTest, ValueWithoutFileDataAsksNothing) {
    MasterCommand write = Op(MasterOperation::Write, kMemory, kMemory + 15);
    write.dataType = static_cast<int>(MasterDataType::File);
    write.dataFile = Write("none.dat", "xyz ?? --\n");
    write.dataValue = 0x4142434445464748;
    messages.SetAnswer(false);
    ASSERT_TRUE(RunMaster(write));
    EXPECT_TRUE(messages.Messages().empty());
    ASSERT_TRUE(RunMaster(Op(MasterOperation::Read, kMemory, kMemory + 15)));
    // The value travels as the first transfer's data block, the rest of it zeros.
    EXPECT_EQ(Bytes(Master().Capture().Data(), Master().Capture().Data() + 9),
              (Bytes{0x48, 0x47, 0x46, 0x45, 0x44, 0x43, 0x42, 0x41, 0}));
}

TEST_F(MasterRunTest, AReadBeyondTheCaptureKeepsWhatFitsAndRunsToTheEnd) {
    link->EnterDemoMode(); // every command completes at once: the run's own rules are what is measured
    messages.Clear();
    MasterCommand read = Op(MasterOperation::Read, 0, CaptureBuffer::kCapacity + 40 - 1);
    read.dataType = static_cast<int>(MasterDataType::File);
    read.dataFile = (folder.Path() / "big.dat").string();
    ASSERT_TRUE(Master().Go(read, kPci));
    ASSERT_TRUE(DriveMaster());
    EXPECT_EQ(Master().TransfersDone(), 6252); // 6251 of 32 bytes and one of 8
    EXPECT_EQ(Master().Capture().Length(), CaptureBuffer::kCapacity);
    const std::string text = Slurp(read.dataFile);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6250);
    EXPECT_EQ(text.size(), 6250u * (32 * 3 + 1));
}

TEST_F(MasterRunTest, DemoModeEveryTransferPasses) {
    link->EnterDemoMode();
    messages.Clear();
    ASSERT_TRUE(Master().Go(Op(MasterOperation::Read, 0, 0x7F), kPci));
    ASSERT_TRUE(DriveMaster());
    EXPECT_EQ(Master().Results(), std::vector<std::string>(4, "Pass"));
    EXPECT_EQ(Master().Capture().Length(), 128u);
}

} // namespace

namespace {

class VmeMasterRunTest : public MasterRunTest {
protected:
    sim::SimBoardConfig Config() override { return sim::SimBoardConfig::ForModel("Falcon"); }
};

TEST_F(VmeMasterRunTest, ABusRequestMaskOfZeroGetsNoBusGrant) {
    const analyzer::BoardCapabilities vme{5, false, 2, 32};
    MasterCommand command = Op(MasterOperation::Write, kMemory, kMemory + 3);
    command.busRequestLevel = 8;
    ASSERT_TRUE(RunMaster(command, vme));
    EXPECT_EQ(Master().Results(), (std::vector<std::string>{"Pass"}));
    command.busRequestLevel = 0;
    ASSERT_TRUE(RunMaster(command, vme));
    EXPECT_EQ(Master().Results(), (std::vector<std::string>{"No Bus Grant", "Fail"}));
}

TEST_F(VmeMasterRunTest, TheCyclesGoOutOnTheVmeTrafficWithTheirModifier) {
    {
        auto guard = board->Lock();
        sim::SimBus::Record record{};
        board->Bus().NextClock(record.data());
    }
    MasterCommand command = Op(MasterOperation::Write, kMemory, kMemory + 3);
    command.addressModifier = 0x0D;
    command.dataValue = 0xA1B2C3D4;
    ASSERT_TRUE(RunMaster(command, {5, false, 2, 32}));
    sim::SimCycle cycle;
    cycle.address = kMemory;
    cycle.write = true;
    cycle.data = {0xD4, 0xC3, 0xB2, 0xA1};
    const auto expected =
        sim::SimVmeMasterClocks(signals::BusKind::Vme).Of(cycle, sim::SimResponse::Completed, 0x0D);
    ASSERT_NE(expected[1].record, sim::SimBus::Record{});
    auto guard = board->Lock();
    std::vector<sim::SimBus::Record> seen;
    for (int i = 0; i < 20000; ++i) {
        sim::SimBus::Record record{};
        board->Bus().NextClock(record.data());
        seen.push_back(record);
    }
    // From the address strobe through the slave's acknowledge of the one beat.
    const auto found =
        std::search(seen.begin(), seen.end(), std::next(expected.begin()), std::next(expected.begin(), 4),
                    [](const sim::SimBus::Record& a, const sim::SimBus::Clock& b) { return a == b.record; });
    EXPECT_NE(found, seen.end());
}

} // namespace

namespace {

class VsbMasterRunTest : public MasterRunTest {
protected:
    sim::SimBoardConfig Config() override { return sim::SimBoardConfig::ForModel("Skua"); }
};

TEST_F(VsbMasterRunTest, TheCyclesGoOutOnTheVsbTraffic) {
    const analyzer::BoardCapabilities vsb{13, false, 9, 32};
    ASSERT_TRUE(board->BusSetting().caps.IsVsb());
    struct Case {
        const char* name;
        MasterOperation op;
        std::uint64_t address;
        int space; // Sys, I/O, Alt
        sim::SimSpace simSpace;
        sim::SimResponse response;
    };
    const Case cases[] = {
        {"system write", MasterOperation::Write, kMemory + 0x20, 0, sim::SimSpace::Memory,
         sim::SimResponse::Completed},
        {"read where nothing answers", MasterOperation::Read, 0x70000000, 0, sim::SimSpace::Memory,
         sim::SimResponse::MasterAbort},
        {"I/O write", MasterOperation::Write, 0x1000, 1, sim::SimSpace::Io, sim::SimResponse::Completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto guard = board->Lock();
            board->Bus().RestartTraffic();
        }
        MasterCommand command = Op(c.op, c.address, c.address + 3);
        command.addressSpace = c.space;
        command.dataValue = 0xA1B2C3D4;
        ASSERT_TRUE(RunMaster(command, vsb));
        sim::SimCycle cycle;
        cycle.space = c.simSpace;
        cycle.address = c.address;
        cycle.write = c.op == MasterOperation::Write;
        cycle.data = cycle.write ? Bytes{0xD4, 0xC3, 0xB2, 0xA1} : Bytes(4, 0xFF);
        const auto expected = sim::SimVsbMasterClocks().Of(cycle, c.response);
        auto guard = board->Lock();
        std::vector<sim::SimBus::Record> seen;
        for (int i = 0; i < 20000; ++i) {
            sim::SimBus::Record record{};
            board->Bus().NextClock(record.data());
            seen.push_back(record);
        }
        // From the address strobe through the end of the one beat.
        const auto found = std::search(
            seen.begin(), seen.end(), std::next(expected.begin()), std::prev(expected.end()),
            [](const sim::SimBus::Record& a, const sim::SimBus::Clock& b) { return a == b.record; });
        EXPECT_NE(found, seen.end());
    }
}

class PciXMasterRunTest : public MasterRunTest {
protected:
    sim::SimBoardConfig Config() override {
        sim::SimBoardConfig config;
        config.busConfig = analyzer::EncodeBusConfig({1, 1, 1, 133, 0});
        return config;
    }
};

TEST_F(PciXMasterRunTest, TheCyclesCarryTheRequesterInTheirAttributePhase) {
    ASSERT_TRUE(board->BusSetting().caps.IsPciXMode());
    {
        auto guard = board->Lock();
        sim::SimBus::Record record{};
        board->Bus().NextClock(record.data());
    }
    MasterCommand command = Op(MasterOperation::Write, kMemory, kMemory + 7);
    command.dataCycle = 1;
    command.tag = 5, command.busNumber = 1, command.deviceNumber = 3, command.functionNumber = 2;
    ASSERT_TRUE(RunMaster(command, kPciX));
    sim::SimCycle cycle;
    cycle.address = kMemory;
    cycle.write = true;
    cycle.data.assign(8, 0);
    const auto expected = sim::SimPciMasterClocks().Of(cycle, sim::SimResponse::Completed,
                                                       sim::SimPciMasterClocks::Requester{5, 1, 3, 2});
    auto guard = board->Lock();
    std::vector<sim::SimBus::Record> seen;
    for (int i = 0; i < 20000; ++i) {
        sim::SimBus::Record record{};
        board->Bus().NextClock(record.data());
        seen.push_back(record);
    }
    // The address phase, then the attribute phase with the byte count and the requester.
    const auto first =
        std::search(seen.begin(), seen.end(), std::next(expected.begin()), std::next(expected.begin(), 3),
                    [](const sim::SimBus::Record& a, const sim::SimBus::Clock& b) { return a == b.record; });
    EXPECT_NE(first, seen.end());
}

TEST_F(PciXMasterRunTest, SplitCompletionsCarryTheirDataToTheRequester) {
    sim::SimPciDevice::Setup setup;
    setup.bus = 2, setup.device = 7, setup.function = 1;
    auto& requester = board->Bus().AddDevice(std::make_unique<sim::SimPciDevice>(setup));
    {
        auto guard = board->Lock();
        sim::SimBus::Record record{};
        board->Bus().NextClock(record.data());
    }
    // 40 bytes from an unaligned start: a completion of 32 bytes, then one of 8.
    MasterCommand command = Op(MasterOperation::SplitCompletion, kMemory + 5, kMemory + 5 + 39);
    command.dataValue = 0x1122334455667788;
    command.tag = 9, command.busNumber = 2, command.deviceNumber = 7, command.functionNumber = 1;
    ASSERT_TRUE(RunMaster(command, kPciX));
    EXPECT_EQ(Master().Results(), (std::vector<std::string>{"Pass", "Pass"}));
    Bytes pattern;
    for (int i = 0; i < 32; ++i)
        pattern.push_back(static_cast<std::uint8_t>(0x1122334455667788ull >> (8 * (i % 8))));
    ASSERT_EQ(requester.Completions().size(), 2u);
    EXPECT_EQ(requester.Completions()[0].tag, 9);
    EXPECT_EQ(requester.Completions()[0].data, pattern);
    EXPECT_EQ(requester.Completions()[1].data, Bytes(pattern.begin(), pattern.begin() + 8));

    // On the bus: the address phase names the requester with the split completion command, the
    // attribute phase the byte count, then the data.
    sim::SimCycle cycle;
    cycle.space = sim::SimSpace::SplitCompletion;
    cycle.address = sim::SimCycle::RequesterAddress(9, 2, 7, 1, static_cast<int>((kMemory + 5) & 0x7F));
    cycle.write = true;
    cycle.data = pattern;
    const auto expected = sim::SimPciMasterClocks().Of(cycle, sim::SimResponse::Completed,
                                                       sim::SimPciMasterClocks::Requester{9, 2, 7, 1});
    {
        auto guard = board->Lock();
        std::vector<sim::SimBus::Record> seen;
        for (int i = 0; i < 20000; ++i) {
            sim::SimBus::Record record{};
            board->Bus().NextClock(record.data());
            seen.push_back(record);
        }
        const auto found = std::search(
            seen.begin(), seen.end(), std::next(expected.begin()), std::next(expected.begin(), 6),
            [](const sim::SimBus::Record& a, const sim::SimBus::Clock& b) { return a == b.record; });
        EXPECT_NE(found, seen.end());
    }

    // Another function of the same device is not the requester: nothing takes the completion.
    command.functionNumber = 2;
    ASSERT_TRUE(RunMaster(command, kPciX));
    EXPECT_EQ(Master().Results().front(), "No Device Select");
    EXPECT_EQ(requester.Completions().size(), 2u);
}

} // namespace
