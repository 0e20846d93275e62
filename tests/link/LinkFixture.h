#pragma once

#include "link/AnalyzerLink.h"
#include "link/SerialTransport.h"
#include "link/UsbTransport.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimBoard.h"
#include "sim/SimLine.h"
#include "sim/SimSerialPort.h"
#include "sim/SimUsbDevice.h"

#include "support/Completions.h"
#include "support/CountingPort.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace linktest {

using testsupport::Completions;
using testsupport::Eventually;
using Id = analyzer::LinkCommandId;
using Functions = std::vector<analyzer::BoardFunction>;

// A link connected to an in-process simulated board over either transport kind.
class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override { MakeLink(realClock, waiter); }

    // A link whose timeouts count on `clock` and whose waits go through `wait`.
    void MakeLink(platform::Clock& clock, platform::WaitHelper& wait) {
        link.reset();
        counting = nullptr;
        lineReads = {};
        wakeReader = {};
        boardTookAll = {};
        link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, wait);
    }

    // A link on the fake clock: timeouts fire only as the test moves the clock, and pauses pass at once.
    void MakeFakeClockLink() { MakeLink(fakeClock, fakeWaiter); }

    // Lets the worker take a whole look at the head command from now on: once the board has taken
    // what the host sent and answered it, the line is read twice more, so the engine's step between
    // the two saw the answer. A read waiting for bytes is woken, so no look waits out a read's time.
    // Nothing to wait for without a serial line to watch, or once the link has let it go (its worker
    // then ends).
    void LetWorkerLook() {
        if (!lineReads)
            return;
        if (boardTookAll) {
            ASSERT_TRUE(Eventually([&] { return boardTookAll(); }));
        }
        const int seen = lineReads();
        ASSERT_TRUE(Eventually([&] {
            if (wakeReader)
                wakeReader();
            return lineReads() >= seen + 2 || !link->IsConnected();
        }));
    }

    // Moves the fake clock a second at a time, letting the worker look after each, until `done`. Over
    // USB the engine never waits on the clock: there the condition is simply waited for.
    bool AdvanceUntil(const std::function<bool()>& done, int maxSeconds = 200) {
        if (!lineReads)
            return Eventually(done);
        for (int s = 0; s < maxSeconds; ++s) {
            if (done())
                return true;
            fakeClock.AdvanceSeconds(1);
            LetWorkerLook();
        }
        return done();
    }

    // A serial line to the board whose reads are counted (`counting`).
    void ConnectStream(const sim::SimBoardConfig& config = {}, std::uint32_t probedRate = 57600) {
        board = std::make_shared<sim::SimBoard>(config);
        line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Serial);
        auto sim = std::make_unique<sim::SimSerialPort>(line);
        simPort = sim.get();
        int error = 0;
        sim->SetRate(config.rate, error);
        auto port = std::make_unique<testsupport::CountingPort>(std::move(sim));
        counting = port.get();
        lineReads = [port = counting] { return port->reads.load(); };
        wakeReader = [l = line] { l->WakeHostRead(); };
        boardTookAll = [l = line] { return l->BoardTookAll(); };
        link->Attach(std::make_unique<analyzer::SerialTransport>(std::move(port), messages), probedRate);
    }

    // `boardClock` runs the board's own clock (the system's when null).
    void ConnectPacket(const sim::SimBoardConfig& config = {}, platform::Clock* boardClock = nullptr) {
        board = std::make_shared<sim::SimBoard>(config, boardClock);
        line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Usb);
        auto device = std::make_unique<sim::SimUsbDevice>(line);
        usb = device.get();
        auto transport = std::make_unique<analyzer::UsbTransport>(std::move(device), messages);
        ASSERT_TRUE(transport->Open());
        link->Attach(std::move(transport), 0);
    }

    // A command whose completion the test collects.
    std::unique_ptr<analyzer::LinkCommand> Command(Id id, std::uint32_t p0 = 0, std::uint32_t p1 = 0) {
        auto command = link->CreateCommand(id, completions.Callback());
        command->param[0] = p0;
        command->param[1] = p1;
        return command;
    }

    // Submits and waits for the command's callback.
    std::unique_ptr<analyzer::LinkCommand> Run(std::unique_ptr<analyzer::LinkCommand> command) {
        link->Submit(std::move(command));
        return completions.Next();
    }
    std::unique_ptr<analyzer::LinkCommand> Run(Id id, std::uint32_t p0 = 0, std::uint32_t p1 = 0) {
        return Run(Command(id, p0, p1));
    }
    std::unique_ptr<analyzer::LinkCommand> Read(Id id, std::uint32_t p0, std::uint32_t p1,
                                                std::span<std::uint8_t> into) {
        auto command = Command(id, p0, p1);
        command->destination = into;
        return Run(std::move(command));
    }
    std::unique_ptr<analyzer::LinkCommand> Write(Id id, std::uint32_t p0, std::uint32_t p1,
                                                 std::vector<std::uint8_t> bytes) {
        auto command = Command(id, p0, p1);
        command->bytes = std::move(bytes);
        return Run(std::move(command));
    }
    // A structured write whose builder gives `block`.
    std::unique_ptr<analyzer::LinkCommand> WriteBlock(Id id, std::vector<std::uint8_t> block) {
        auto command = Command(id);
        command->buildBlock = [block = std::move(block)](const analyzer::LinkCommand&) { return block; };
        return Run(std::move(command));
    }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock realClock;
    platform::PollingWaitHelper waiter{realClock};
    platform::FakeClock fakeClock;
    platform::PollingWaitHelper fakeWaiter{fakeClock};
    Completions completions;
    std::shared_ptr<sim::SimBoard> board;
    std::shared_ptr<sim::SimLine> line;
    sim::SimSerialPort* simPort = nullptr;
    testsupport::CountingPort* counting = nullptr;
    sim::SimUsbDevice* usb = nullptr;
    // How often the worker has read the serial line, and how to end a read that waits for bytes: set
    // by ConnectStream; a test with a line of its own sets its own.
    std::function<int()> lineReads;
    std::function<void()> wakeReader;
    std::function<bool()> boardTookAll;
    std::unique_ptr<analyzer::AnalyzerLink> link;
};

} // namespace linktest
