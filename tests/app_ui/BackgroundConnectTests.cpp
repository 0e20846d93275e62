#include "UiFixture.h"

#include "link/LinkCommand.h"

#include <QStatusBar>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace analyzer;
using enum shell::CommandId;

namespace {

// Waits of the connect sequence pass at once, except its pauses off the user-interface thread, which
// hold until the test lets them go: the sequence can be stopped in the middle, after the board has
// answered and moved to the new rate.
class GatedWaiter : public platform::WaitHelper {
public:
    explicit GatedWaiter(platform::Clock& clock) : inner(clock) {}
    bool WaitUntil(const std::function<bool()>& done, int stepMs, int maxSteps) override {
        return inner.WaitUntil(done, stepMs, maxSteps);
    }
    void Pause(int) override {
        std::unique_lock guard(lock);
        ++pauses;
        changed.notify_all();
        changed.wait(guard, [this] { return open; });
    }
    bool Paused() {
        std::lock_guard guard(lock);
        return pauses > 0;
    }
    void Open() {
        std::lock_guard guard(lock);
        open = true;
        changed.notify_all();
    }

private:
    platform::PollingWaitHelper inner;
    std::mutex lock;
    std::condition_variable changed;
    int pauses = 0;
    bool open = false;
};

class BackgroundConnectTest : public UiFixture {
protected:
    ~BackgroundConnectTest() override {
        if (gate)
            gate->Open();
        frame.reset();
        if (link)
            link->Close();
    }

    // A main frame over a board that answers at 38400 bit/s while 57600 is configured, so that the
    // sequence changes the rate and pauses; the pauses hold unless `open`.
    void MakeGatedFrame(bool open) {
        frame.reset();
        if (link)
            link->Close();
        link.reset();
        templates = {};
        gate = std::make_unique<GatedWaiter>(fakeClock);
        if (open)
            gate->Open();
        sim::SimBoardConfig board = sim::SimBoardConfig::ForModel("Harrier");
        board.rate = 38400;
        board.busConfig = {0x02, 20};
        profile.SetInt(platform::keys::kSetup, platform::keys::kBaudRate, 57600);
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, "SIM");
        ports = std::make_unique<sim::SimPortFactory>(board);
        link = std::make_unique<AnalyzerLink>(profile, messages, clock, *gate);
        link->SetPortFactory(ports.get());
        shell::RegisterDocumentTypes(templates);
        frame = std::make_unique<app::ui::CMainFrame>(app::ui::MainFrameServices{
            *link, profile, messages, *gate, ui, templates, platform::DataFolders("/nowhere", {}, {}),
            [this] { ++catalogBuilds; }});
        RegisterTypes();
    }

    std::unique_ptr<GatedWaiter> gate;
};

TEST_F(BackgroundConnectTest, TheWindowsWorkWhileTheBoardComesUpAndBoardWorkWaitsForIt) {
    // What the board receives from the sequence run on the user-interface thread, for comparison.
    MakeGatedFrame(true);
    frame->RunConnectSequence();
    const std::vector<std::uint8_t> wire = ports->Board().ReceivedBytes();
    ASSERT_FALSE(wire.empty());

    MakeGatedFrame(false);
    bool done = false;
    frame->StartConnectSequence([&] { done = true; });
    ASSERT_TRUE(Pump([&] { return gate->Paused(); }));
    // The board has answered and is settling: its model shows, the rest of the bar says so, and the
    // windows take events.
    ASSERT_TRUE(Pump([&] { return frame->PaneText(1) == "Harrier-1"; }));
    EXPECT_TRUE(frame->IsConnecting());
    EXPECT_EQ(frame->statusBar()->currentMessage(), QString::fromUtf8("Connecting\u2026"));
    EXPECT_EQ(frame->PaneText(0), QString::fromUtf8("Connecting\u2026"));
    frame->UpdateCommandStates();
    EXPECT_FALSE(Enabled(NewTarget));
    // Board work of the windows waits for the sequence.
    std::atomic<int> captureStatus{kPending};
    link->Submit(link->CreateCommand(LinkCommandId::StartCapture, [&](std::unique_ptr<LinkCommand> finished) {
        captureStatus = finished->status;
    }));
    EXPECT_EQ(captureStatus, kPending);
    EXPECT_FALSE(done);

    gate->Open();
    ASSERT_TRUE(Pump([&] { return done && captureStatus != kPending; }));
    EXPECT_EQ(captureStatus, kSuccess);
    EXPECT_FALSE(frame->IsConnecting());
    EXPECT_EQ(frame->statusBar()->currentMessage(), "");
    EXPECT_EQ(frame->PaneText(0), "");
    EXPECT_EQ(frame->PaneText(2), "2eSST");
    EXPECT_EQ(frame->PaneText(3), "20 MHz");
    EXPECT_EQ(catalogBuilds, 2);
    frame->UpdateCommandStates();
    EXPECT_TRUE(Enabled(NewTarget));
    // The same bytes as on the user-interface thread, then the held command's.
    const std::vector<std::uint8_t> received = ports->Board().ReceivedBytes();
    ASSERT_GT(received.size(), wire.size());
    EXPECT_EQ(std::vector<std::uint8_t>(received.begin(), received.begin() + static_cast<long>(wire.size())),
              wire);
    EXPECT_EQ(ports->Board().Functions().back(), BoardFunction::StartCapture);
}

// A utility that works on the board opens only when the sequence has ended.
TEST_F(BackgroundConnectTest, WaitingForTheConnectFinishesIt) {
    MakeGatedFrame(false);
    frame->StartConnectSequence();
    ASSERT_TRUE(Pump([&] { return gate->Paused(); }));
    std::thread([&] { gate->Open(); }).detach();
    frame->WaitForConnect();
    EXPECT_FALSE(frame->IsConnecting());
    EXPECT_EQ(frame->PaneText(3), "20 MHz");
    EXPECT_EQ(frame->statusBar()->currentMessage(), "");
}

} // namespace
