#include "app/BoardInfoText.h"
#include "app/ConnectSequence.h"
#include "link/AnalyzerLink.h"
#include "link/BoardModel.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimBoard.h"
#include "sim/SimPortFactory.h"

#include <gtest/gtest.h>

using namespace analyzer;

namespace {

class ConnectSequenceTest : public ::testing::Test {
protected:
    // The tests read the callbacks' results straight after this returns, so they rely on Run
    // having made both calls by then.
    void Connect(const sim::SimBoardConfig& board, int configuredBaud = 57600) {
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, "SIM");
        profile.SetInt(platform::keys::kSetup, platform::keys::kBaudRate, configuredBaud);
        ports = std::make_unique<sim::SimPortFactory>(board);
        link = std::make_unique<AnalyzerLink>(profile, messages, realClock, fastWaiter);
        link->SetPortFactory(ports.get());
        app::ConnectSequence(*link, profile, fastWaiter)
            .Run(
                [&] {
                    ++afterConnect;
                    // This clock moves with the waiter's pauses, so a difference between two
                    // readings measures the pauses asked for, not the time the test took.
                    connectedAt = fakeClock.NowMs();
                },
                [&] {
                    identifiedAt = fakeClock.NowMs();
                    modelWhenIdentified = link->GetModelName();
                });
    }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock realClock;
    // Pauses pass at once on the fake clock; link timeouts count on the real one.
    platform::FakeClock fakeClock;
    platform::PollingWaitHelper fastWaiter{fakeClock};
    std::unique_ptr<sim::SimPortFactory> ports;
    std::unique_ptr<AnalyzerLink> link;
    int afterConnect = 0;
    std::int64_t identifiedAt = 0, connectedAt = 0;
    std::string modelWhenIdentified;
};

TEST_F(ConnectSequenceTest, ABoardAtAnotherRateIsMovedToTheConfiguredOne) {
    sim::SimBoardConfig board = sim::SimBoardConfig::ForModel("Harrier");
    board.rate = 38400;
    board.busConfig = {0x02, 20};
    Connect(board, 57600);
    // The link reports the rate at which it found the board, 38400, while the board itself already
    // runs at the configured 57600.
    EXPECT_EQ(link->GetCurrentBaud(), 38400u);
    EXPECT_EQ(ports->Board().Rate(), 57600u);
    // The rate change wrote code 4 at address 15.
    {
        // The block ends the lock before the link is questioned again below.
        auto guard = ports->Board().Lock();
        EXPECT_EQ(ports->Board().Memory().At(15), 4);
    }
    EXPECT_EQ(link->GetModelId(), kHarrier);
    EXPECT_EQ(link->GetBusConfig().busMode, k2eSst);
    EXPECT_EQ(afterConnect, 1);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ConnectSequenceTest, TheModelIsKnownBeforeTheBoardSettles) {
    // A board moved to another rate is given 2 s to settle after the model is shown; one that
    // answered at the configured rate, and demo mode, are not kept waiting.
    const struct {
        const char* port;
        std::uint32_t boardRate;
        const char* model;
        bool settles;
    } cases[] = {{"SIM", 38400, "Osprey-1", true},
                 {"SIM", 57600, "Osprey-1", false},
                 {"/dev/quillon-no-such-port", 57600, "Demo Mode", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " at " + std::to_string(c.boardRate));
        sim::SimBoardConfig board = sim::SimBoardConfig::ForModel("Osprey");
        board.rate = c.boardRate;
        Connect(board, 57600);
        if (std::string(c.port) != "SIM") {
            profile.SetString(platform::keys::kSetup, platform::keys::kComPort, c.port);
            app::ConnectSequence(*link, profile, fastWaiter)
                .Run([&] { connectedAt = fakeClock.NowMs(); },
                     [&] {
                         identifiedAt = fakeClock.NowMs();
                         modelWhenIdentified = link->GetModelName();
                     });
        }
        EXPECT_EQ(modelWhenIdentified, c.model);
        if (c.settles)
            EXPECT_GE(connectedAt - identifiedAt, app::ConnectSequence::kSettleMs);
        else
            EXPECT_LT(connectedAt - identifiedAt, app::ConnectSequence::kSettleMs);
    }
}

TEST_F(ConnectSequenceTest, BoardInfoLinesCarryTheCaptions) {
    sim::SimBoardConfig board = sim::SimBoardConfig::ForModel("Osprey");
    board.variant = 2;
    // The first number yields the mode, width, voltage and lock lines together, the second only
    // the frequency line.
    board.busConfig = {0x95, 66};
    Connect(board);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Model:", "Osprey-2"},       {"Serial Number:", "1234"},   {"Buffer Size:", "1024K"},
        {"Firmware Version:", "4.8"}, {"Hardware Version:", "2.0"}, {"Bus Mode:", "PCI-X"},
        {"Bus Width:", "64 bit"},     {"Bus Voltage:", "3.3V"},     {"Bus Frequency:", "66 MHz"},
        {"Master Lock:", "yes"},
    };
    EXPECT_EQ(app::BoardInfoLines(*link), expected);
}

} // namespace
