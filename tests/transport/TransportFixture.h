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

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace transporttest {

using Bytes = std::vector<std::uint8_t>;

// Waits in real time for what another thread does; the bound only matters once a test is failing.
inline bool Eventually(const std::function<bool()>& done, int boundMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Collects the commands handed to their callbacks.
class Completions {
public:
    analyzer::Completion Callback() {
        return [this](std::unique_ptr<analyzer::LinkCommand> done) {
            std::lock_guard guard(lock);
            finished.push_back(std::move(done));
            signal.notify_all();
        };
    }
    std::unique_ptr<analyzer::LinkCommand> Next(int boundMs = 10000) {
        std::unique_lock guard(lock);
        signal.wait_for(guard, std::chrono::milliseconds(boundMs), [this] { return !finished.empty(); });
        if (finished.empty())
            return nullptr;
        auto first = std::move(finished.front());
        finished.erase(finished.begin());
        return first;
    }
    std::size_t Count() {
        std::lock_guard guard(lock);
        return finished.size();
    }

private:
    std::mutex lock;
    std::condition_variable signal;
    std::vector<std::unique_ptr<analyzer::LinkCommand>> finished;
};

// A serial line that counts the reads made on it, so a test can tell whether the reader still runs.
class CountingPort : public analyzer::SerialPort {
public:
    explicit CountingPort(std::unique_ptr<analyzer::SerialPort> inner) : inner(std::move(inner)) {}
    const std::string& Name() const override { return inner->Name(); }
    bool ReadState(int& e) override { return inner->ReadState(e); }
    bool ApplySettings(std::uint32_t r, int& e) override { return inner->ApplySettings(r, e); }
    bool ApplyTimeouts(int& e) override { return inner->ApplyTimeouts(e); }
    bool SetRate(std::uint32_t r, int& e) override { return inner->SetRate(r, e); }
    int Read(std::uint8_t* b, std::size_t m, int& e) override {
        const int n = inner->Read(b, m, e);
        ++reads;
        if (n < 0)
            ++failedReads;
        return n;
    }
    bool Write(const std::uint8_t* d, std::size_t c, int& e) override { return inner->Write(d, c, e); }
    std::uint32_t ClearErrors() override { return inner->ClearErrors(); }
    void Close() override { inner->Close(); }

    std::atomic<int> reads{0};
    std::atomic<int> failedReads{0};

private:
    std::unique_ptr<analyzer::SerialPort> inner;
};

// The system's ports, with every serial line wrapped so that its reads are counted.
class CountingPortFactory : public analyzer::PortFactory {
public:
    explicit CountingPortFactory(const platform::Profile& profile) : system(&profile) {}
    std::unique_ptr<analyzer::SerialPort> OpenSerialPort(const std::string& name) override {
        auto port = system.OpenSerialPort(name);
        if (!port)
            return nullptr;
        auto counting = std::make_unique<CountingPort>(std::move(port));
        last = counting.get();
        return counting;
    }
    UsbOpenResult OpenUsbDevice(platform::MessageSink& messages) override {
        return system.OpenUsbDevice(messages);
    }

    analyzer::SystemPortFactory system;
    CountingPort* last = nullptr;
};

// A simulated board served on a pseudo-terminal and a link that reaches it through the system's
// serial ports. Link timeouts count on `linkClock`; pauses of the wait helper pass at once.
class PtyFixture : public ::testing::Test {
protected:
    void TearDown() override {
        link.reset();
        if (server)
            server->Stop();
    }

    void Serve(const sim::SimBoardConfig& config = {}, bool pace = false) {
        board = std::make_shared<sim::SimBoard>(config);
        server = std::make_unique<sim::PtyBoardServer>(board, pace);
        std::string error;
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
    platform::FakeClock fakeClock;
    platform::PollingWaitHelper fastWaiter{fakeClock};
    CountingPortFactory ports{profile};
    Completions completions;
    std::shared_ptr<sim::SimBoard> board;
    std::unique_ptr<sim::PtyBoardServer> server;
    std::unique_ptr<analyzer::AnalyzerLink> link;
};

} // namespace transporttest
