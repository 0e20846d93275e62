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
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace linktest {

using testsupport::Completions;
using testsupport::Eventually;

// A link connected to an in-process simulated board over either transport kind.
class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override { MakeLink(realClock, waiter); }

    // A link whose timeouts count on `clock` and whose waits go through `wait`.
    void MakeLink(platform::Clock& clock, platform::WaitHelper& wait) {
        link.reset();
        link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, wait);
    }

    // A link on the fake clock: timeouts fire only as the test moves the clock, and pauses pass at once.
    void MakeFakeClockLink() { MakeLink(fakeClock, fakeWaiter); }

    // Moves the fake clock a second at a time, giving the link's worker time to look, until `done`.
    bool AdvanceUntil(const std::function<bool()>& done, int maxSeconds = 200) {
        for (int s = 0; s < maxSeconds; ++s) {
            if (done())
                return true;
            fakeClock.AdvanceSeconds(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return done();
    }

    void ConnectStream(const sim::SimBoardConfig& config = {}, std::uint32_t probedRate = 57600) {
        board = std::make_shared<sim::SimBoard>(config);
        line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Serial);
        auto port = std::make_unique<sim::SimSerialPort>(line);
        simPort = port.get();
        int error = 0;
        port->SetRate(config.rate, error);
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

    // Submits and waits for the command's callback.
    std::unique_ptr<analyzer::LinkCommand> Run(std::uint32_t number, std::uint32_t p0 = 0,
                                               std::uint32_t p1 = 0, void* data = nullptr) {
        auto command = link->CreateCommand(number, this, completions.Callback());
        command->param[0] = p0;
        command->param[1] = p1;
        command->data = data;
        link->Submit(std::move(command));
        return completions.Next();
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
    sim::SimUsbDevice* usb = nullptr;
    std::unique_ptr<analyzer::AnalyzerLink> link;
};

} // namespace linktest
