/*
 * Drives the link's command engine against a simulated board and checks both ends: the bytes and
 * functions the board received, and the status, retries and data the host got back. A test
 * connects a transport through the fixture, builds a command, submits it and takes the finished
 * command from the shared completion queue. Tests that hold for both transports run twice;
 * acknowledgement handling is tested on the stream and transfer errors on USB. The last group
 * attaches no transport, so it shows how commands complete when there is no board to talk to.
 */
#include "LinkFixture.h"

#include "link/BoardModel.h"
#include "support/CallbackFunction.h"

#include <atomic>
#include <thread>

using namespace analyzer;
using linktest::Functions;
using linktest::Id;
using testsupport::Eventually;
using Bytes = std::vector<std::uint8_t>;

namespace {

// One row of the wire table: a command, its first two parameters, the block it sends and the exact
// bytes expected at the board.
struct WireCase {
    const char* name;
    Id command;
    std::uint32_t p0;
    std::uint32_t p1;
    // When this is empty the test gives the command a destination instead, even for commands that
    // read nothing back.
    Bytes data;
    // Frames are pairs of selector and value: 4, 6 and 8 carry the address from low to high byte,
    // 10 and 12 the count, and 2 the function. Block bytes follow without selectors. Address 425
    // is 0x1A9 and goes out as 4, 0xA9, 6, 1, 8, 0; a count of 300 is 0x12C and goes out as 10,
    // 0x2C, 12, 1.
    Bytes wire;
};

// The bytes the host puts on the wire for each command shape.
const WireCase kWireCases[] = {
    {"block write", Id::WriteSearchControl, 5, 0, {}, {4, 0xB8, 6, 1, 8, 0, 10, 1, 12, 0, 2, 2, 5}},
    {"block read", Id::ReadBlock, 425, 9, {}, {4, 0xA9, 6, 1, 8, 0, 10, 9, 12, 0, 2, 1}},
    {"samples before trigger",
     Id::ReadSamplesBeforeTrigger,
     100,
     32,
     {},
     {4, 100, 6, 0, 8, 0, 10, 32, 12, 0, 2, 3}},
    {"samples from trigger",
     Id::ReadSamplesFromTrigger,
     0x10203,
     300,
     {},
     {4, 3, 6, 2, 8, 1, 10, 0x2C, 12, 1, 2, 5}},
    {"power zoom first", Id::ReadPowerZoomFirst, 255, 255, {}, {4, 255, 6, 0, 8, 0, 10, 255, 12, 0, 2, 35}},
    {"power zoom second", Id::ReadPowerZoomSecond, 0, 256, {}, {4, 0, 6, 0, 8, 0, 10, 0, 12, 1, 2, 36}},
    {"single function", Id::StartCapture, 0, 0, {}, {2, 11}},
    {"stop backplane", Id::StopBackplaneTest, 0, 0, {}, {2, 40}},
    {"firmware record",
     Id::LoadFirmwareRecord,
     0x123456,
     3,
     {1, 2, 3},
     {4, 0x56, 6, 0x34, 8, 0x12, 10, 3, 12, 0, 2, 30, 1, 2, 3}},
    {"baud change", Id::ChangeBaudRate, 9600, 0, {}, {4, 15, 6, 0, 8, 0, 10, 1, 12, 0, 2, 2, 0, 2, 29}},
    {"target write",
     Id::WriteTargetMemory,
     0x10,
     4,
     {9, 8, 7, 6},
     {4, 0x10, 6, 0, 8, 0, 10, 4, 12, 0, 2, 10, 9, 8, 7, 6}},
    {"target read", Id::ReadTargetMemory, 0x10, 4, {}, {4, 0x10, 6, 0, 8, 0, 10, 4, 12, 0, 2, 9}},
    {"keep-alive", Id::KeepAlive, 0, 0, {}, {4, 0}},
};

class EngineTest : public linktest::LinkFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Picks the transport from the test parameter: true for packets, false for a stream.
    void Connect(const sim::SimBoardConfig& config = {}) {
        if (GetParam())
            ConnectPacket(config);
        else
            ConnectStream(config);
    }
};

TEST_P(EngineTest, EveryCommandShapeSendsItsBytes) {
    // A baud change moves a serial board to another rate; give it one that keeps it at 9600.
    sim::SimBoardConfig config;
    config.rate = 9600;
    Connect(config);
    // ConnectPacket leaves simPort null, so the port may only be touched on a stream.
    if (!GetParam()) {
        int error = 0;
        simPort->SetRate(9600, error);
    }
    for (const WireCase& c : kWireCases) {
        SCOPED_TRACE(c.name);
        // Drops the previous row's bytes, so that the comparison below sees one command alone.
        board->ClearReceivedBytes();
        // Large enough for the longest sample read in the table, 300 records of 18 bytes.
        Bytes buffer(18 * 300 + 16, 0xEE);
        auto command = Command(c.command, c.p0, c.p1);
        if (c.data.empty())
            command->destination = buffer;
        else
            command->bytes = c.data;
        auto done = Run(std::move(command));
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status, kSuccess);
        // A restarted command would send its frames again and spoil the byte comparison, so a
        // retry is reported on its own first.
        EXPECT_EQ(done->retries, 0);
        EXPECT_EQ(board->ReceivedBytes(), c.wire);
    }
    // The board keeps only the record's data; the address and count frames are not part of it.
    EXPECT_EQ(board->FirmwareRecords(), (std::vector<Bytes>{{1, 2, 3}}));
}

TEST_P(EngineTest, ReadsCopyExactlyTheRepliedBytes) {
    Connect();
    // Gives every byte a value that depends on function, distance and position. With function code
    // 3 and distance 7 the first byte is 10, and byte 246 wraps round to 0.
    testsupport::AddSampleReader(*board, [](BoardFunction function, std::uint32_t distance,
                                            std::uint32_t count, std::uint8_t* records) {
        for (std::uint32_t i = 0; i < 18 * count; ++i)
            records[i] = static_cast<std::uint8_t>(Code(function) + distance + i);
    });
    // One byte longer than the 576 bytes of the reply; the extra 0xEE shows a copy that runs past
    // the end.
    Bytes samples(18 * 32 + 1, 0xEE);
    auto done = Read(Id::ReadSamplesBeforeTrigger, 7, 32, samples);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
    for (int i = 0; i < 18 * 32; ++i)
        ASSERT_EQ(samples[i], static_cast<std::uint8_t>(3 + 7 + i)) << i;
    EXPECT_EQ(samples[18 * 32], 0xEE);

    {
        // The guard ends with this block, so the test does not hold the board's lock while it
        // waits for the read.
        auto guard = board->Lock();
        const std::uint8_t status[9] = {3, 1, 0, 0, 2, 0, 0, 9, 0};
        board->Memory().Write(425, status, 9);
    }
    Bytes block(9);
    ASSERT_EQ(Read(Id::ReadBlock, 425, 9, block)->status, kSuccess);
    EXPECT_EQ(block, (Bytes{3, 1, 0, 0, 2, 0, 0, 9, 0}));
    // A destination shorter than the reply takes what fits; the bytes after it stay as they were.
    Bytes shortOne(9, 0xEE);
    ASSERT_EQ(Read(Id::ReadBlock, 425, 9, std::span(shortOne).first(4))->status, kSuccess);
    EXPECT_EQ(shortOne, (Bytes{3, 1, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));

    const Bytes written = {1, 2, 3, 4, 5};
    ASSERT_EQ(Write(Id::WriteTargetMemory, 0x1000, 5, written)->status, kSuccess);
    Bytes readBack(5);
    ASSERT_EQ(Read(Id::ReadTargetMemory, 0x1000, 5, readBack)->status, kSuccess);
    EXPECT_EQ(readBack, written);
}

TEST_P(EngineTest, QueuedCommandsRunInOrderOneAtATime) {
    Connect();
    std::vector<std::uint32_t> order;
    std::mutex lock;
    for (Id id :
         {Id::ReadBlock, Id::WriteSearchControl, Id::StartCapture, Id::WriteTargetMemory, Id::ReadBlock}) {
        // Packs command number and status into one value, so a single comparison covers order and
        // outcome: ReadBlock is number 3 and ends with status 1, which gives 31.
        auto command = link->CreateCommand(id, [&](std::unique_ptr<LinkCommand> done) {
            std::lock_guard guard(lock);
            order.push_back(Number(done->command) * 10 + static_cast<std::uint32_t>(done->status));
        });
        // Static because the commands are still queued when a loop pass ends. They all share it,
        // which is fine here as its contents are not checked.
        static std::uint8_t buffer[64];
        command->param[1] = 4;
        command->destination = buffer;
        link->Submit(std::move(command));
    }
    // order is read below without the mutex, so the callbacks must be finished by then.
    link->WaitIdle();
    EXPECT_TRUE(link->IsIdle());
    EXPECT_EQ(order, (std::vector<std::uint32_t>{31, 121, 91, 471, 31}));
}

TEST_P(EngineTest, CommandWithoutCallbackIsReleased) {
    Connect();
    // No callback is passed, so nothing reaches completions; idleness and the board's function
    // list are the only evidence that the command ran.
    link->Submit(link->CreateCommand(Id::StartCapture));
    link->WaitIdle();
    EXPECT_TRUE(link->IsIdle());
    EXPECT_EQ(board->Functions(), (Functions{BoardFunction::StartCapture}));
}

TEST_P(EngineTest, RunAndWaitReturnsTheStatusAfterTheCommandsOwnCompletion) {
    Connect();
    std::uint8_t record[18] = {};
    bool ownCompletionRan = false;
    // A plain bool is enough: it is read only after RunAndWait has returned, and this callback
    // must have run by then.
    auto command = link->CreateCommand(Id::ReadBlock, [&](std::unique_ptr<LinkCommand> done) {
        ownCompletionRan = done->status == kSuccess;
    });
    // Address 0 and 18 bytes: the board record, which begins with the model name in plain
    // characters.
    command->param = {0, 18, 0, 0};
    command->destination = record;
    EXPECT_EQ(link->RunAndWait(std::move(command)), kSuccess);
    EXPECT_TRUE(ownCompletionRan);
    EXPECT_EQ(std::string(record, record + 6), "Osprey");
}

// The parameter becomes the last part of the test name, as Packet or Stream, so a failure shows
// which transport it came from.
INSTANTIATE_TEST_SUITE_P(BothKinds, EngineTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Packet" : "Stream"; });

class StreamEngineTest : public linktest::LinkFixture {};

TEST_F(StreamEngineTest, WrongAcknowledgementRestartsWithRestoredParametersAndRebuiltBlock) {
    ConnectStream();
    std::vector<std::uint32_t> builderSaw;
    auto command = Command(Id::WriteTraceParameters);
    // Called anew for each start of the command. Recording param[0] shows whether the restart sees
    // the submitted 7 or a value left over from the first attempt.
    command->buildBlock = [&](const LinkCommand& c) {
        builderSaw.push_back(c.param[0]);
        return Bytes{static_cast<std::uint8_t>(c.param[0]), static_cast<std::uint8_t>(c.param[1]),
                     static_cast<std::uint8_t>(c.param[2])};
    };
    command->param = {7, 8, 9, 0};
    // Spoils the answer to the first frame, so the first attempt ends after 4, 0xA4 and the second
    // sends everything from the beginning.
    board->SendWrongAcknowledgement();
    link->Submit(std::move(command));
    auto done = completions.Next();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
    EXPECT_EQ(done->retries, 1);
    EXPECT_EQ(builderSaw, (std::vector<std::uint32_t>{7, 7}));
    EXPECT_EQ(board->CommandStarts(), 2);
    // The whole command went out again, block included.
    EXPECT_EQ(board->ReceivedBytes(), (Bytes{4, 0xA4, 4, 0xA4, 6, 1, 8, 0, 10, 3, 12, 0, 2, 2, 7, 8, 9}));
    // Address 420 is 0x1A4, the one in the frames above. The block must have arrived there once,
    // in its final form.
    auto guard = board->Lock();
    EXPECT_EQ(board->Memory().Read(420, 3), (Bytes{7, 8, 9}));
}

TEST_F(StreamEngineTest, LaterCommandsStartAfterTheCallbackOfTheFirstReturned) {
    ConnectStream();
    // The first command stays on the wire until the second has been queued behind it: the board holds
    // back its acknowledgement of the start function until then. Without this the first may finish
    // before the second is submitted, and a command submitted to an empty queue rightly starts at once.
    std::atomic<bool> secondQueued{false};
    testsupport::CallbackFunction::Callbacks holdBack;
    holdBack.codes = {BoardFunction::StartCapture};
    holdBack.run = [&](BoardFunction) { testsupport::Eventually([&] { return secondQueued.load(); }); };
    board->Add<testsupport::CallbackFunction>(std::move(holdBack));
    // What the host had written when the first callback ran: the start's one frame and nothing of the
    // second command, whose first frame goes out only once the callback has returned.
    std::atomic<int> writesDuringFirst{-1};
    auto first = link->CreateCommand(
        Id::StartCapture, [&](std::unique_ptr<LinkCommand>) { writesDuringFirst = counting->writes.load(); });
    link->Submit(std::move(first));
    std::uint8_t buffer[4];
    auto second = Command(Id::ReadBlock, 0, 4);
    second->destination = buffer;
    link->Submit(std::move(second));
    // Set only after Submit has returned; setting it earlier would let the board answer while the
    // queue is still empty.
    secondQueued = true;
    // The first command has its own callback and never enters completions, so this is the second
    // one.
    auto done = completions.Next();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
    EXPECT_EQ(done->retries, 0);
    EXPECT_EQ(writesDuringFirst, 1);
    // One write for the start function plus six for the block read: three address frames, two
    // count frames and the function.
    EXPECT_EQ(counting->writes, 7);
}

TEST_F(StreamEngineTest, KeepAliveIsSentOnlyOverUsb) {
    ConnectStream();
    // A KeepAlive command submitted directly does send 4, 0 on a stream, as the wire table shows;
    // this call must leave the line silent.
    link->SendKeepAlive();
    link->WaitIdle();
    EXPECT_TRUE(board->ReceivedBytes().empty());
}

class PacketEngineTest : public linktest::LinkFixture {};

TEST_F(PacketEngineTest, ShortReadEndsTheCommandWithStatus5AtOnce) {
    ConnectPacket();
    std::uint8_t record[18];
    // The next read delivers 17 of the 18 bytes asked for.
    usb->AnswerNextReadShort();
    auto done = Read(Id::ReadBlock, 0, 18, record);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTransferError);
    // A single start shows that a failed transfer is not retried, unlike a wrong acknowledgement
    // on a stream.
    EXPECT_EQ(board->CommandStarts(), 1);
    EXPECT_TRUE(messages.Contains("Error reading from usb port, read 17 expected 18"));
}

TEST_F(PacketEngineTest, UnpluggedDeviceEndsTheCommandAndTheLinkGoesOn) {
    ConnectPacket();
    usb->Unplug();
    auto done = Run(Id::StartCapture);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTransferError);
    EXPECT_TRUE(messages.Contains("Error from DeviceIoControl - IOCTL_ADAPT_SEND_NON_EP0_DIRECT"));
    std::uint8_t buffer[4];
    // The device is still gone, so this fails as well. What matters is that it completes at all:
    // the first failure must not block the queue.
    auto next = Read(Id::ReadBlock, 0, 4, buffer);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, kTransferError);
}

TEST_F(PacketEngineTest, OpenSelectsAlternateSettingTwoAndClearsBothEndpoints) {
    ConnectPacket();
    EXPECT_EQ(usb->AltSetting(), 2);
    // Bit 7 of a USB endpoint address gives the direction, so these are endpoint 2 out and
    // endpoint 2 in.
    EXPECT_EQ(usb->ClearedHalts(), (Bytes{0x02, 0x82}));
}

TEST_F(PacketEngineTest, KeepAliveSendsTheAddressLowFrame) {
    ConnectPacket();
    link->SendKeepAlive();
    link->WaitIdle();
    EXPECT_EQ(board->ReceivedBytes(), (Bytes{4, 0}));
}

// Uses the link as SetUp made it, with no transport attached.
class NoConnectionTest : public linktest::LinkFixture {};

// Without a board every command succeeds, its completion posted: it runs on a thread of the link, not
// inside the Submit that started it, and the buffer of a read is left as it was.
TEST_F(NoConnectionTest, EveryCommandCompletesWithSuccessOffTheSubmittingThread) {
    const std::thread::id testThread = std::this_thread::get_id();
    // Command numbers start at 1 and the last one equals kCommandCount, so the bound is inclusive.
    for (std::uint32_t number = 1; number <= kCommandCount; ++number) {
        const Id id = static_cast<Id>(number);
        std::uint8_t buffer[32] = {0xAB};
        auto command = Command(id, 0, 1);
        command->destination = buffer;
        // The collecting callback is moved into the capture before the assignment replaces it, and
        // the wrapper passes the command on to it after checking the thread.
        command->callback = [&, inner = std::move(command->callback)](std::unique_ptr<LinkCommand> done) {
            EXPECT_NE(std::this_thread::get_id(), testThread) << number;
            inner(std::move(done));
        };
        link->Submit(std::move(command));
        // Waiting here also keeps buffer alive until the command that points to it has finished.
        auto done = completions.Next();
        ASSERT_TRUE(done) << number;
        EXPECT_EQ(done->status, kSuccess) << number;
        EXPECT_EQ(buffer[0], 0xAB) << number;
    }
    link->Submit(link->CreateCommand(Id::StartCapture));
    EXPECT_TRUE(Eventually([&] { return link->IsIdle(); }));
}

// A chain of commands, each submitted by the completion of the one before (the next upload block, the
// next firmware record), never nests: each completion has returned before the next one runs.
TEST_F(NoConnectionTest, AChainOfCompletionsRunsOneAfterAnother) {
    constexpr int kLinks = 10000;
    std::atomic<int> depth{0};
    std::atomic<int> deepest{0};
    std::atomic<int> ran{0};
    // The callback calls next by reference, so this function object must outlive the whole chain;
    // the wait below sees to that.
    std::function<void()> next = [&] {
        link->Submit(link->CreateCommand(Id::ReadBlock, [&](std::unique_ptr<LinkCommand>) {
            // depth is 1 while one callback runs. If Submit ran the next completion inside this
            // one, the inner callback would raise it to 2 and deepest would keep that.
            deepest = std::max(deepest.load(), ++depth);
            if (++ran < kLinks)
                next();
            --depth;
        }));
    };
    next();
    // ran reaches the total inside the last callback, before depth is lowered, so the test waits
    // for idleness too.
    ASSERT_TRUE(Eventually([&] { return ran == kLinks && link->IsIdle(); }));
    EXPECT_EQ(deepest, 1);
}

TEST_F(NoConnectionTest, RunAndWaitSeesSuccessAtOnce) {
    EXPECT_EQ(link->RunAndWait(link->CreateCommand(Id::StartCapture)), kSuccess);
    // Demo mode must give the same result as a link that was never opened.
    link->EnterDemoMode();
    EXPECT_EQ(link->RunAndWait(link->CreateCommand(Id::WriteSearchControl)), kSuccess);
}

TEST_F(NoConnectionTest, PortNamesThatSelectNothingStayOutOfDemoMode) {
    // These names must fail quietly, with no message and no demo mode, whereas a device path that
    // cannot be opened does enter demo mode.
    for (const char* name : {"<None>", "COM", "COM9", "usb", ""}) {
        profile.SetString("Setup", "ComPort", name);
        EXPECT_FALSE(link->Open()) << name;
        EXPECT_FALSE(link->IsConnected()) << name;
        EXPECT_FALSE(link->IsDemoMode()) << name;
    }
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(NoConnectionTest, IdentifyWithoutInterfaceParsesTheHeldRecord) {
    profile.SetString("Setup", "ComPort", "<None>");
    link->Open();
    link->Identify();
    // No board has filled the record: the model name before the dash is empty and the variant
    // after it is 0.
    EXPECT_EQ(link->GetModelName(), "-0");
    EXPECT_EQ(link->GetModelId(), kNotIdentified);
    EXPECT_EQ(link->GetFirmwareVersion(), "0.0");
    BusConfig bus = link->ReadBusConfig();
    EXPECT_EQ(bus, BusConfig{});
}

} // namespace
