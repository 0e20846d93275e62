#include "LinkFixture.h"

#include "link/BoardModel.h"
#include "support/CallbackFunction.h"

#include <thread>

using namespace analyzer;
using testsupport::Eventually;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct WireCase {
    const char* name;
    std::uint32_t command;
    std::uint32_t p0;
    std::uint32_t p1;
    Bytes data;
    Bytes wire;
};

// The bytes the host puts on the wire for each command shape.
const WireCase kWireCases[] = {
    {"block write", 12, 5, 0, {}, {4, 0xB8, 6, 1, 8, 0, 10, 1, 12, 0, 2, 2, 5}},
    {"block read", 3, 425, 9, {}, {4, 0xA9, 6, 1, 8, 0, 10, 9, 12, 0, 2, 1}},
    {"samples before trigger", 4, 100, 32, {}, {4, 100, 6, 0, 8, 0, 10, 32, 12, 0, 2, 3}},
    {"samples from trigger", 5, 0x10203, 300, {}, {4, 3, 6, 2, 8, 1, 10, 0x2C, 12, 1, 2, 5}},
    {"power zoom first", 39, 255, 255, {}, {4, 255, 6, 0, 8, 0, 10, 255, 12, 0, 2, 35}},
    {"power zoom second", 40, 0, 256, {}, {4, 0, 6, 0, 8, 0, 10, 0, 12, 1, 2, 36}},
    {"single function", 9, 0, 0, {}, {2, 11}},
    {"stop backplane", 49, 0, 0, {}, {2, 40}},
    {"firmware record", 1, 0x123456, 3, {1, 2, 3}, {4, 0x56, 6, 0x34, 8, 0x12, 10, 3, 12, 0, 2, 30, 1, 2, 3}},
    {"baud change", 2, 9600, 0, {}, {4, 15, 6, 0, 8, 0, 10, 1, 12, 0, 2, 2, 0, 2, 29}},
    {"target write", 47, 0x10, 4, {9, 8, 7, 6}, {4, 0x10, 6, 0, 8, 0, 10, 4, 12, 0, 2, 10, 9, 8, 7, 6}},
    {"target read", 46, 0x10, 4, {}, {4, 0x10, 6, 0, 8, 0, 10, 4, 12, 0, 2, 9}},
    {"keep-alive", 52, 0, 0, {}, {4, 0}},
};

class EngineTest : public linktest::LinkFixture, public ::testing::WithParamInterface<bool> {
protected:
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
    if (!GetParam()) {
        int error = 0;
        simPort->SetRate(9600, error);
    }
    for (const WireCase& c : kWireCases) {
        SCOPED_TRACE(c.name);
        board->ClearReceivedBytes();
        Bytes data = c.data;
        Bytes buffer(18 * 300 + 16, 0xEE);
        void* pointer = data.empty() ? buffer.data() : data.data();
        auto done = Run(c.command, c.p0, c.p1, pointer);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status, kSuccess);
        EXPECT_EQ(done->retries, 0);
        EXPECT_EQ(board->ReceivedBytes(), c.wire);
    }
    EXPECT_EQ(board->FirmwareRecords(), (std::vector<Bytes>{{1, 2, 3}}));
}

TEST_P(EngineTest, ReadsCopyExactlyTheRepliedBytes) {
    Connect();
    testsupport::AddSampleReader(*board, [](std::uint8_t function, std::uint32_t distance,
                                            std::uint32_t count, std::uint8_t* records) {
        for (std::uint32_t i = 0; i < 18 * count; ++i)
            records[i] = static_cast<std::uint8_t>(function + distance + i);
    });
    Bytes samples(18 * 32 + 1, 0xEE);
    auto done = Run(4, 7, 32, samples.data());
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
    for (int i = 0; i < 18 * 32; ++i)
        ASSERT_EQ(samples[i], static_cast<std::uint8_t>(3 + 7 + i)) << i;
    EXPECT_EQ(samples[18 * 32], 0xEE);

    {
        auto guard = board->Lock();
        const std::uint8_t status[9] = {3, 1, 0, 0, 2, 0, 0, 9, 0};
        board->Memory().Write(425, status, 9);
    }
    Bytes block(9);
    ASSERT_EQ(Run(3, 425, 9, block.data())->status, kSuccess);
    EXPECT_EQ(block, (Bytes{3, 1, 0, 0, 2, 0, 0, 9, 0}));

    Bytes written = {1, 2, 3, 4, 5};
    ASSERT_EQ(Run(47, 0x1000, 5, written.data())->status, kSuccess);
    Bytes readBack(5);
    ASSERT_EQ(Run(46, 0x1000, 5, readBack.data())->status, kSuccess);
    EXPECT_EQ(readBack, written);
}

TEST_P(EngineTest, QueuedCommandsRunInOrderOneAtATime) {
    Connect();
    std::vector<std::uint32_t> order;
    std::mutex lock;
    for (std::uint32_t number : {3u, 12u, 9u, 47u, 3u}) {
        auto command = link->CreateCommand(number, nullptr, [&](std::unique_ptr<LinkCommand> done) {
            std::lock_guard guard(lock);
            order.push_back(done->command * 10 + static_cast<std::uint32_t>(done->status));
        });
        static std::uint8_t buffer[64];
        command->param[1] = 4;
        command->data = buffer;
        link->Submit(std::move(command));
    }
    link->WaitIdle();
    EXPECT_TRUE(link->IsIdle());
    EXPECT_EQ(order, (std::vector<std::uint32_t>{31, 121, 91, 471, 31}));
}

TEST_P(EngineTest, CommandWithoutCallbackIsReleased) {
    Connect();
    link->Submit(link->CreateCommand(9));
    link->WaitIdle();
    EXPECT_TRUE(link->IsIdle());
    EXPECT_EQ(board->Functions(), (Bytes{11}));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, EngineTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Packet" : "Stream"; });

class StreamEngineTest : public linktest::LinkFixture {};

TEST_F(StreamEngineTest, WrongAcknowledgementRestartsWithRestoredParametersAndRebuiltBlock) {
    ConnectStream();
    std::vector<std::uint32_t> builderSaw;
    link->RegisterBlockBuilder(8, [&](const LinkCommand& c) {
        builderSaw.push_back(c.param[0]);
        return Bytes{static_cast<std::uint8_t>(c.param[0]), static_cast<std::uint8_t>(c.param[1]),
                     static_cast<std::uint8_t>(c.param[2])};
    });
    auto command = link->CreateCommand(8, nullptr, completions.Callback());
    command->param = {7, 8, 9, 0};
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
    holdBack.codes = {11};
    holdBack.run = [&](std::uint8_t) { testsupport::Eventually([&] { return secondQueued.load(); }); };
    board->Add<testsupport::CallbackFunction>(std::move(holdBack));
    std::atomic<bool> secondStartedDuringFirst{false};
    auto first = link->CreateCommand(9, nullptr, [&](std::unique_ptr<LinkCommand>) {
        const int starts = board->CommandStarts();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (board->CommandStarts() != starts)
            secondStartedDuringFirst = true;
    });
    link->Submit(std::move(first));
    std::uint8_t buffer[4];
    auto second = link->CreateCommand(3, nullptr, completions.Callback());
    second->param = {0, 4, 0, 0};
    second->data = buffer;
    link->Submit(std::move(second));
    secondQueued = true;
    auto done = completions.Next();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
    EXPECT_EQ(done->retries, 0);
    EXPECT_FALSE(secondStartedDuringFirst);
}

TEST_F(StreamEngineTest, KeepAliveIsSentOnlyOverUsb) {
    ConnectStream();
    link->SendKeepAlive();
    link->WaitIdle();
    EXPECT_TRUE(board->ReceivedBytes().empty());
}

class PacketEngineTest : public linktest::LinkFixture {};

TEST_F(PacketEngineTest, ShortReadEndsTheCommandWithStatus5AtOnce) {
    ConnectPacket();
    std::uint8_t record[18];
    usb->AnswerNextReadShort();
    auto done = Run(3, 0, 18, record);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTransferError);
    EXPECT_EQ(board->CommandStarts(), 1);
    EXPECT_TRUE(messages.Contains("Error reading from usb port, read 17 expected 18"));
}

TEST_F(PacketEngineTest, UnpluggedDeviceEndsTheCommandAndTheLinkGoesOn) {
    ConnectPacket();
    usb->Unplug();
    auto done = Run(9);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTransferError);
    EXPECT_TRUE(messages.Contains("Error from DeviceIoControl - IOCTL_ADAPT_SEND_NON_EP0_DIRECT"));
    std::uint8_t buffer[4];
    auto next = Run(3, 0, 4, buffer);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, kTransferError);
}

TEST_F(PacketEngineTest, OpenSelectsAlternateSettingTwoAndClearsBothEndpoints) {
    ConnectPacket();
    EXPECT_EQ(usb->AltSetting(), 2);
    EXPECT_EQ(usb->ClearedHalts(), (Bytes{0x02, 0x82}));
}

TEST_F(PacketEngineTest, KeepAliveSendsTheAddressLowFrame) {
    ConnectPacket();
    link->SendKeepAlive();
    link->WaitIdle();
    EXPECT_EQ(board->ReceivedBytes(), (Bytes{4, 0}));
}

class NoConnectionTest : public linktest::LinkFixture {};

TEST_F(NoConnectionTest, EveryCommandCompletesAtOnceOnTheSubmittingThread) {
    for (std::uint32_t number = 1; number <= 52; ++number) {
        std::uint8_t buffer[32] = {0xAB};
        std::thread::id ranOn;
        int status = 0;
        auto command = link->CreateCommand(number, this, [&](std::unique_ptr<LinkCommand> done) {
            ranOn = std::this_thread::get_id();
            status = done->status;
        });
        command->param[1] = 1;
        command->data = buffer;
        link->Submit(std::move(command));
        EXPECT_EQ(status, kSuccess) << number;
        EXPECT_EQ(ranOn, std::this_thread::get_id()) << number;
        EXPECT_EQ(buffer[0], 0xAB) << number;
    }
    link->Submit(link->CreateCommand(9));
    EXPECT_TRUE(link->IsIdle());
}

TEST_F(NoConnectionTest, PortNamesThatSelectNothingStayOutOfDemoMode) {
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
    EXPECT_EQ(link->GetModelName(), "-0");
    EXPECT_EQ(link->GetModelId(), kNotIdentified);
    EXPECT_EQ(link->GetFirmwareVersion(), "0.0");
    BusConfig bus = link->ReadBusConfig();
    EXPECT_EQ(bus, BusConfig{});
}

} // namespace
