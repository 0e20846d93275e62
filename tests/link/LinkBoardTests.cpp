/*
 * Checks what the link makes of a board's memory: identity, bus configuration, capture status and
 * line rate. Most tests prepare the simulated board or the saved profile, connect, call one of the
 * link's own operations and compare its getters with the board. Identification comes before the
 * bus configuration is used, because the same register code stands for different bus modes on
 * different models. The link's worker runs alongside, so tests wait for idleness before they read
 * results, and take the board's lock to touch its memory.
 */
#include "LinkFixture.h"

#include "link/BoardModel.h"
#include "platform/ProfileKeys.h"

using namespace analyzer;
using linktest::Id;
using testsupport::Eventually;
using Bytes = std::vector<std::uint8_t>;

namespace {

class LinkBoardTest : public linktest::LinkFixture {
protected:
    // Returns the two bus configuration bytes at address 18, just behind the 18-byte board record:
    // mode and flag bits first, then the frequency.
    Bytes Register() {
        auto guard = board->Lock();
        return board->Memory().Read(18, 2);
    }
};

TEST_F(LinkBoardTest, IdentifiesEveryModelFromItsBoardRecord) {
    for (int id = kOsprey; id <= kSkua; ++id) {
        // A fresh link for each model, so that nothing identified in the previous pass can satisfy
        // the checks.
        MakeLink(realClock, waiter);
        sim::SimBoardConfig config = sim::SimBoardConfig::ForModel(ModelName(id));
        config.variant = 3;
        ConnectStream(config);
        link->Identify();
        link->WaitIdle();
        EXPECT_EQ(link->GetModelId(), id) << ModelName(id);
        EXPECT_EQ(link->GetModelName(), ModelName(id) + "-3");
        EXPECT_EQ(link->GetSerialNumber(), 1234);
        EXPECT_EQ(link->GetFirmwareVersion(), "4.8");
    }
}

TEST_F(LinkBoardTest, ReadsTheBusConfigurationAsTheModelMeansIt) {
    sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Harrier");
    // Code 3 sits in the low bits, 0x80 is the master lock, and the second byte is the frequency.
    config.busConfig = {0x03 | 0x80, 40};
    ConnectStream(config);
    link->Identify();
    link->WaitIdle();
    BusConfig bus = link->ReadBusConfig();
    EXPECT_EQ(bus.busMode, kVme); // code 3 reads as VME on a Harrier
    EXPECT_EQ(bus.masterLock, 1);
    EXPECT_EQ(bus.busFrequency, 40);
    EXPECT_EQ(link->GetMasterLock(), 1);
    EXPECT_TRUE(link->Capabilities().IsVmeFamily());
}

TEST_F(LinkBoardTest, LoadBusConfigWritesTheSavedConfigurationCorrectedForTheModel) {
    using namespace platform::keys;
    // With this set, LoadBusConfig writes the saved values to the board; otherwise it reads the
    // board's own.
    profile.SetInt(kSetup, kSaveBusConfig, 1);
    profile.SetInt(kSetup, kBusMode, k2eSst);
    profile.SetInt(kSetup, kBusWidth, 1);
    profile.SetInt(kSetup, kBusVoltage, 1);
    profile.SetInt(kSetup, kBusFrequency, 300);
    ConnectStream(sim::SimBoardConfig::ForModel("Osprey"));
    link->Identify();
    link->WaitIdle();
    link->LoadBusConfig();
    // The saved mode does not exist on an Osprey and is replaced by kPci; width, voltage and
    // frequency are kept.
    EXPECT_EQ(link->GetBusConfig(), (BusConfig{kPci, 1, 1, 300, 0}));
    // The mode code is 0 and the two set bits come from width and voltage. The frequency byte
    // holds only the low part: 300 becomes 44.
    EXPECT_EQ(Register(), (Bytes{0x14, 300 % 256}));

    // The profile belongs to the fixture and survives the new link, so the same saved values are
    // now corrected for another model.
    MakeLink(realClock, waiter);
    ConnectStream(sim::SimBoardConfig::ForModel("Kite"));
    link->Identify();
    link->WaitIdle();
    link->LoadBusConfig();
    EXPECT_EQ(link->GetBusConfig().busMode, kVmeP2);
    // Code 0 again, which means kPci on an Osprey but kVmeP2 on a Kite.
    EXPECT_EQ(Register()[0] & 0x03, 0);
}

TEST_F(LinkBoardTest, LoadBusConfigReadsTheBoardWhenNothingIsSaved) {
    sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Osprey");
    config.busConfig = {0x01, 133};
    ConnectPacket(config);
    link->Identify();
    link->WaitIdle();
    link->LoadBusConfig();
    EXPECT_EQ(link->GetBusConfig(), (BusConfig{kPciX, 0, 0, 133, 0}));
    EXPECT_TRUE(link->Capabilities().IsPciXMode());
}

TEST_F(LinkBoardTest, DemoModeWritesNoBusConfigurationButTellsTheCatalogs) {
    profile.SetString(platform::keys::kSetup, platform::keys::kComPort, "/dev/quillon-no-such-port");
    link->Open();
    EXPECT_TRUE(link->IsDemoMode());
    EXPECT_EQ(messages.Messages().size(), 1u);
    int rebuilt = 0;
    // The listener has run by the time WriteBusConfig returns, so a plain counter can be checked
    // straight away.
    link->SetDemoBusConfigListener([&] { ++rebuilt; });
    link->WriteBusConfig({k2eSst, 0, 0, 33, 0});
    EXPECT_EQ(rebuilt, 1);
    EXPECT_TRUE(link->Capabilities().IsVmeFamily());
    EXPECT_EQ(link->ReadBusConfig().busMode, k2eSst);
    link->WriteBusConfig({kVsb, 0, 0, 33, 0});
    EXPECT_TRUE(link->Capabilities().IsVsb());
    EXPECT_FALSE(link->Capabilities().IsVmeFamily());
}

TEST_F(LinkBoardTest, CaptureStatusIsReadAndCleared) {
    ConnectStream();
    {
        auto guard = board->Lock();
        // State, two 3-byte counts with the low byte first, then the occurrences in two bytes:
        // 0x10, 0x27, 0 is 0x2710, or 10000.
        const std::uint8_t status[9] = {2, 0x10, 0x27, 0, 0x20, 0x4E, 0, 3, 0};
        board->Memory().Write(425, status, 9);
    }
    link->ReadCaptureStatus();
    link->WaitIdle();
    CaptureStatus status = link->GetCaptureStatus();
    EXPECT_EQ(status.captureState, 2);
    EXPECT_EQ(status.samplesBeforeTrigger, 10000u);
    EXPECT_EQ(status.samplesAfterTrigger, 20000u);
    EXPECT_EQ(link->GetEventOccurrences(), 3);
    link->ClearCaptureStatus();
    status = link->GetCaptureStatus();
    EXPECT_EQ(status.captureState, 0);
    EXPECT_EQ(status.samplesAfterTrigger, 0u);
    // Clearing resets the state and the sample counts but leaves the occurrences as last read.
    EXPECT_EQ(link->GetEventOccurrences(), 3);
}

TEST_F(LinkBoardTest, BaudChangeMovesBoardAndLineToTheNewRate) {
    // Must come before ConnectStream, because it replaces the link and any transport attached to
    // it.
    MakeFakeClockLink();
    ConnectStream();
    link->ChangeBaudRate(115200);
    EXPECT_EQ(board->Rate(), 115200u);
    EXPECT_EQ(simPort->Rate(), 115200u);
    EXPECT_EQ(link->GetCurrentBaud(), 57600u); // the probed rate is kept
    std::uint8_t record[18];
    // A read that succeeds shows that both ends still understand each other at the new rate.
    auto done = Read(Id::ReadBlock, 0, 18, record);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
}

TEST_F(LinkBoardTest, ClosingCompletesWhatIsStillQueued) {
    ConnectStream();
    // Without answers from the board none of the three commands can finish by itself before Close.
    board->StaySilentFor(100);
    for (int i = 0; i < 3; ++i)
        link->Submit(Command(Id::StartCapture));
    link->Close();
    for (int i = 0; i < 3; ++i) {
        auto done = completions.Next();
        ASSERT_TRUE(done);
        // Success here means only that the command was released; the board never acknowledged it.
        EXPECT_EQ(done->status, kSuccess);
    }
    EXPECT_FALSE(link->IsConnected());
    EXPECT_TRUE(Eventually([&] { return link->IsIdle(); }));
}

} // namespace
