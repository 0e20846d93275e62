#include "TransportFixture.h"

#include "app/ConnectSequence.h"
#include "link/BoardModel.h"
#include "link/SerialTransport.h"
#include "link/TermiosPort.h"
#include "platform/Format.h"
#include "support/CallbackFunction.h"

#include <cerrno>

using namespace analyzer;
using namespace transporttest;

namespace {

// The demo-mode message for a port and the reason it failed.
std::string DemoMessage(const std::string& port, const std::string& why) {
    return "Unable to establish communications with the analyzer on " + port + ": " + why +
           ".\nGo to Utilities > Board Setup to select the proper interface.\nProgram will run in DEMO mode.";
}

class SerialPtyTest : public PtyFixture {};

TEST_F(SerialPtyTest, BoardLeftAt38400IsFoundOnTheFourthRateAndMovedToTheConfiguredRate) {
    sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Harrier");
    config.rate = 38400;
    Serve(config);
    SelectPort(server->SlavePath(), 57600);
    MakeLink(realClock);
    app::ConnectSequence(*link, profile, fastWaiter).Run();

    EXPECT_EQ(link->GetCurrentBaud(), 38400u);
    EXPECT_EQ(server->LineRate(), 57600u);
    EXPECT_EQ(board->Rate(), 57600u);
    // At 38400 the board heard the probe frame (0x0A, 0x00), the identification (command 3: address 0,
    // 18 bytes, function 1) and command 2: address 15, count 1, function 2, code 4, function 29.
    const Bytes expected = {0x0A, 0, 4, 0, 6, 0,  8, 0,  10, 18, 12, 0, 2, 1, 4,
                            15,   6, 0, 8, 0, 10, 1, 12, 0,  2,  2,  4, 2, 29};
    const Bytes received = board->ReceivedBytes();
    ASSERT_GE(received.size(), expected.size());
    EXPECT_EQ(Bytes(received.begin(), received.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(link->GetModelId(), kHarrier);
    EXPECT_EQ(link->GetModelName(), "Harrier-1");
    EXPECT_FALSE(link->IsDemoMode());
    EXPECT_TRUE(messages.Messages().empty());
}

// The probe on its own, against boards that answer in different ways.
class ProbeTest : public PtyFixture {
protected:
    std::uint32_t Probe() {
        int error = 0;
        auto port = TermiosPort::Open(server->SlavePath(), error);
        EXPECT_TRUE(port) << error;
        if (!port)
            return 0;
        SerialTransport transport(std::move(port), messages);
        return transport.Open(57600);
    }
};

TEST_F(ProbeTest, ABoardThatAnswersOnlyTheCompleteFrameIsFoundAtItsRate) {
    sim::SimBoardConfig config;
    config.rate = 19200;
    Serve(config);
    EXPECT_EQ(Probe(), 19200u);
    // The board heard only what was sent at its rate: the frame's first byte, unanswered, then the
    // second, which completed the frame and got the '*'.
    EXPECT_EQ(board->ReceivedBytes(), (Bytes{0x0A, 0x00}));
    EXPECT_EQ(server->LineRate(), 19200u);
}

TEST_F(ProbeTest, TwoReplyBytesDoNotCountEvenWhenTheFirstIsTheAcknowledgement) {
    sim::SimBoardConfig config;
    config.rate = 9600;
    Serve(config);
    server->SetReplyFilter([](Bytes& reply) { reply.push_back('*'); });
    EXPECT_EQ(Probe(), 0u);
    // Every try at 9600 was answered with two bytes; no rate counted, and the line is left at 57600.
    EXPECT_EQ(board->ReceivedBytes(), (Bytes{0x0A, 0, 0x0A, 0, 0x0A, 0}));
    EXPECT_EQ(server->LineRate(), 57600u);
}

TEST_F(SerialPtyTest, PortNamesThatSelectNothingOpenNothingAndStayOutOfDemoMode) {
    MakeLink(realClock);
    for (const char* name : {"COM", "<None>"}) {
        SelectPort(name);
        EXPECT_FALSE(link->Open()) << name;
        EXPECT_FALSE(link->IsConnected()) << name;
        EXPECT_FALSE(link->IsDemoMode()) << name;
    }
    EXPECT_EQ(ports.last, nullptr);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(SerialPtyTest, AMissingDevicePathEntersDemoModeWithItsMessage) {
    MakeLink(realClock);
    SelectPort("/dev/quillon-no-such-port");
    EXPECT_FALSE(link->Open());
    EXPECT_TRUE(link->IsDemoMode());
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{DemoMessage(
                  "/dev/quillon-no-such-port", "the port could not be opened (No such file or directory)")}));
    EXPECT_EQ(ports.system.LastError(), ENOENT);
}

TEST_F(SerialPtyTest, ComNamesOpenTheMatchingTtySDevice) {
    analyzer::SystemPortFactory system;
    // COM8 is /dev/ttyS7: present or not, the factory's answer is that of opening the device itself.
    int error = 0;
    const bool present = TermiosPort::Open("/dev/ttyS7", error) != nullptr;
    auto port = system.OpenSerialPort("COM8");
    EXPECT_EQ(port != nullptr, present);
    if (port)
        EXPECT_EQ(port->Name(), "/dev/ttyS7");
    else
        EXPECT_EQ(system.LastError(), error);
    EXPECT_EQ(system.OpenSerialPort("SIM"), nullptr);
    EXPECT_EQ(system.OpenSerialPort("<None>"), nullptr);
}

TEST_F(SerialPtyTest, SecondProgramCannotOpenTheSamePortAndTheLineSurvivesAReopen) {
    sim::SimBoardConfig config;
    config.rate = 19200; // found on the second probe rate
    Serve(config);
    int error = 0;
    auto first = TermiosPort::Open(server->SlavePath(), error);
    ASSERT_TRUE(first) << error;
    auto second = TermiosPort::Open(server->SlavePath(), error);
    EXPECT_FALSE(second);
    EXPECT_EQ(error, EBUSY);

    // A link told to use the held port cannot open it.
    SelectPort(server->SlavePath(), 19200);
    MakeLink(realClock);
    EXPECT_FALSE(link->Open());
    EXPECT_TRUE(link->IsDemoMode());
    EXPECT_TRUE(messages.Contains(DemoMessage(server->SlavePath(), "the port is in use by another program")));
    link.reset();
    messages.Clear();

    // Once closed, the port opens again, and the board is still there.
    first->Close();
    MakeLink(realClock);
    EXPECT_FALSE(link->Open());
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(link->GetCurrentBaud(), 19200u);
    Bytes record(18);
    auto done = ReadBlock(0, record);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
    EXPECT_EQ(std::string(record.begin(), record.begin() + 6), "Osprey");
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(SerialPtyTest, EveryRateOfTheBaudCodesReachesTheLine) {
    Serve();
    int error = 0;
    auto port = TermiosPort::Open(server->SlavePath(), error);
    ASSERT_TRUE(port) << error;
    ASSERT_TRUE(port->ApplySettings(9600, error)) << error;
    for (std::uint32_t rate : {9600u, 19200u, 28800u, 38400u, 57600u, 115200u, 750000u}) {
        ASSERT_TRUE(port->SetRate(rate, error)) << rate << " " << error;
        EXPECT_EQ(server->LineRate(), rate);
        EXPECT_EQ(port->CurrentRate(), rate);
    }
}

TEST_F(SerialPtyTest, BoardAt750000AnswersOnceTheLineIsThere) {
    sim::SimBoardConfig config;
    config.rate = 750000;
    Serve(config);
    int error = 0;
    auto port = TermiosPort::Open(server->SlavePath(), error);
    ASSERT_TRUE(port);
    ASSERT_TRUE(port->ApplySettings(57600, error));
    const std::uint8_t frame[2] = {4, 0};
    std::uint8_t reply[4] = {};
    ASSERT_TRUE(port->Write(frame, 2, error));
    EXPECT_EQ(port->Read(reply, sizeof reply, error), 0); // noise to the board at this rate
    ASSERT_TRUE(port->SetRate(750000, error));
    ASSERT_TRUE(port->Write(frame, 2, error));
    EXPECT_EQ(port->Read(reply, sizeof reply, error), 1);
    EXPECT_EQ(reply[0], '*');
}

TEST_F(SerialPtyTest, LongRepliesArriveWholeOverAPacedLine) {
    // The reader takes what has arrived in each read; the engine still sees every byte in order.
    sim::SimBoardConfig config;
    config.rate = 19200;
    Serve(config, true);
    testsupport::AddSampleReader(
        *board, [](analyzer::BoardFunction, std::uint32_t, std::uint32_t count, std::uint8_t* records) {
            for (std::uint32_t i = 0; i < 18 * count; ++i)
                records[i] = static_cast<std::uint8_t>(i * 7 + 1);
        });
    SelectPort(server->SlavePath(), 19200);
    MakeLink(realClock);
    link->Open();
    ASSERT_TRUE(link->IsConnected());
    Bytes samples(18 * 32);
    auto command = link->CreateCommand(LinkCommandId::ReadSamplesBeforeTrigger, completions.Callback());
    command->param = {0, 32, 0, 0};
    command->destination = samples;
    link->Submit(std::move(command));
    auto done = completions.Next();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
    EXPECT_EQ(done->retries, 0);
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], static_cast<std::uint8_t>(i * 7 + 1)) << i;
}

// The board side going away (the cable pulled, the simulator ended) must not leave commands hanging.
class BoardGoneTest : public PtyFixture {
protected:
    platform::FakeClock linkClock;
};

TEST_F(BoardGoneTest, ClosingTheBoardSideEndsTheReaderAndLaterCommandsTimeOut) {
    sim::SimBoardConfig config;
    config.rate = 19200;
    Serve(config);
    SelectPort(server->SlavePath(), 19200);
    MakeLink(linkClock);
    link->Open();
    ASSERT_TRUE(link->IsConnected());
    ASSERT_NE(ports.last, nullptr);
    CountingPort* port = ports.last;
    Bytes record(18);
    ASSERT_EQ(ReadBlock(0, record)->status, kSuccess);

    server->CloseBoardSide();
    ASSERT_TRUE(Eventually([&] { return port->failedReads > 0; }));
    const int readsAfterFailure = port->reads;

    // The clock never moves: each command ends as soon as the worker looks at it, and the worker looked
    // at each without reading the line again.
    for (int i = 0; i < 2; ++i) {
        link->Submit(ReadCommand(0, record));
        auto done = completions.Next();
        ASSERT_TRUE(done) << "a command submitted after the reader ended never completes";
        EXPECT_EQ(done->status, kTimeout);
        EXPECT_EQ(done->retries, 4);
    }
    EXPECT_EQ(port->reads, readsAfterFailure) << "the reader goes on reading a line that is gone";
    EXPECT_TRUE(
        messages.Contains(platform::Format("Error writing to %s, err %d", server->SlavePath().c_str(), EIO)));
}

} // namespace
