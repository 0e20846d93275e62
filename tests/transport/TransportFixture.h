/*
 * Runs the link against a simulated board over a pseudo-terminal, so that the serial code works on
 * an actual tty. A test starts the board with Serve, puts the port name and rate into the
 * in-memory profile with SelectPort, and builds the link with MakeLink before opening it. Finished
 * commands come back through `completions`, which ReadBlock waits on. The port factory keeps a
 * pointer to the counted port, so that a test can see how often the line was read.
 */
#pragma once

#include "link/AnalyzerLink.h"
#include "link/PortFactory.h"
#include "link/SystemPortFactory.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/PtyBoardServer.h"
#include "sim/SimBoard.h"

#include "support/Completions.h"
#include "support/CountingPort.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace transporttest {

using Bytes = std::vector<std::uint8_t>;

using testsupport::Completions;
using testsupport::CountingPort;
using testsupport::Eventually;

// The system's ports, with every serial line wrapped so that its reads are counted.
class CountingPortFactory : public analyzer::PortFactory {
public:
    explicit CountingPortFactory(const platform::Profile& profile) : system(&profile) {}
    std::unique_ptr<analyzer::SerialPort> OpenSerialPort(const std::string& name) override {
        auto port = system.OpenSerialPort(name);
        if (!port)
            return nullptr;
        auto counting = std::make_unique<CountingPort>(std::move(port));
        // Ownership goes to the caller, so `last` is good only while the link keeps the port. A
        // failed open returns earlier and leaves `last` as it was, null if none has succeeded.
        last = counting.get();
        return counting;
    }
    UsbOpenResult OpenUsbDevice(platform::MessageSink& messages) override {
        return system.OpenUsbDevice(messages);
    }
    std::string LastOpenError() const override { return system.LastOpenError(); }

    analyzer::SystemPortFactory system;
    CountingPort* last = nullptr;
};

// A simulated board served on a pseudo-terminal and a link that reaches it through the system's
// serial ports. Link timeouts count on `linkClock`; pauses of the wait helper pass at once.
class PtyFixture : public ::testing::Test {
protected:
    void TearDown() override {
        // The link goes first, while the board still serves the line it has to close. A test that
        // does not call Serve has no server to stop.
        link.reset();
        if (server)
            server->Stop();
    }

    void Serve(const sim::SimBoardConfig& config = {}, bool pace = false) {
        board = std::make_shared<sim::SimBoard>(config);
        server = std::make_unique<sim::PtyBoardServer>(board, pace);
        std::string error;
        // A failed assertion in this void helper leaves only Serve, not the calling test.
        ASSERT_TRUE(server->Start(error)) << error;
    }

    void MakeLink(platform::Clock& clock) {
        link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, fastWaiter);
        link->SetPortFactory(&ports);
    }

    void SelectPort(const std::string& name, int baud = 57600) {
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, name);
        profile.SetInt(platform::keys::kSetup, platform::keys::kBaudRate, baud);
    }

    // Reads `into.size()` bytes of the board's memory at `address` and waits for the read's callback.
    std::unique_ptr<analyzer::LinkCommand> ReadBlock(std::uint32_t address, std::span<std::uint8_t> into) {
        link->Submit(ReadCommand(address, into));
        // Returns the next command to complete, so no other command may be outstanding when this
        // is called.
        return completions.Next();
    }
    std::unique_ptr<analyzer::LinkCommand> ReadCommand(std::uint32_t address, std::span<std::uint8_t> into) {
        auto command = link->CreateCommand(analyzer::LinkCommandId::ReadBlock, completions.Callback());
        command->param[0] = address;
        command->param[1] = static_cast<std::uint32_t>(into.size());
        command->destination = into;
        return command;
    }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock realClock;
    platform::FakeClock fakeClock;
    platform::PollingWaitHelper fastWaiter{fakeClock};
    CountingPortFactory ports{profile};
    Completions completions;
    std::shared_ptr<sim::SimBoard> board;
    std::unique_ptr<sim::PtyBoardServer> server;
    // Declared last and so destroyed first, before the profile, sink, factory and completions it
    // was given.
    std::unique_ptr<analyzer::AnalyzerLink> link;
};

} // namespace transporttest
