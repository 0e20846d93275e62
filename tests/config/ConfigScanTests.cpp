#include "config/ConfigScan.h"
#include "link/LinkFixture.h"
#include "sim/SimConfigScan.h"
#include "sim/StandardBoard.h"
#include "support/CallbackFunction.h"

#include <gtest/gtest.h>

namespace {

using config::ScanControl;

// A link on the fake clock to a board on the same clock, whose waits pass at once.
class ConfigScanTest : public linktest::LinkFixture {
protected:
    void SetUp() override {
        MakeFakeClockLink();
        ConnectPacket({}, &fakeClock);
    }
    config::ScanOutcome Scan(ScanControl control) {
        return config::ConfigScan(*link, fakeClock, fakeWaiter, messages).Run(control, record);
    }
    // The scan status stays `status`; the record reads as `record`.
    void StatusStays(std::uint8_t status) {
        testsupport::CallbackFunction::Callbacks callbacks;
        callbacks.codes = {analyzer::BoardFunction::StartConfigScan};
        callbacks.regions = {{851, 1}};
        callbacks.beforeRead = [this, status](std::uint32_t, std::uint32_t) {
            board->Memory().Set(851, status);
        };
        board->Add<testsupport::CallbackFunction>(std::move(callbacks));
    }
    config::ConfigDeviceRecord record;
};

TEST_F(ConfigScanTest, ABusyScanTimesOutAfterTenToElevenSecondsOfFakeTime) {
    StatusStays(0x80);
    const std::int64_t started = fakeClock.NowMs();
    EXPECT_FALSE(Scan(ScanControl::First).found);
    const std::int64_t waited = fakeClock.NowMs() - started;
    EXPECT_GE(waited, 10'000);
    EXPECT_LE(waited, 11'100);
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Timeout while waiting for configuration scan to complete."});
}

TEST_F(ConfigScanTest, NoDeviceFoundKeepsThePreviousDevice) {
    {
        auto guard = board->Lock();
        sim::EquipStandardBoard(*board);
    }
    ASSERT_TRUE(Scan(ScanControl::First).found);
    EXPECT_EQ(record.VendorId(), 0x8086);
    EXPECT_EQ(config::DeviceLocation::FromAddress(record.Address()).Text(), "00:00.0");
    // Back from the first device: nothing before it.
    EXPECT_FALSE(Scan(ScanControl::Previous).found);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"No device found."});
    EXPECT_EQ(record.VendorId(), 0x8086);
}

TEST_F(ConfigScanTest, NextAndBackWalkEveryFunctionOfEveryBus) {
    {
        auto guard = board->Lock();
        sim::EquipStandardBoard(*board);
    }
    std::vector<std::string> walked;
    std::vector<int> functions;
    for (auto outcome = Scan(ScanControl::First); outcome.found; outcome = Scan(ScanControl::Next)) {
        walked.push_back(config::DeviceLocation::FromAddress(record.Address()).Text());
        functions.push_back(config::FunctionOf(outcome.statusByte));
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"00:00.0", "00:03.0", "00:05.0", "00:07.0", "00:1e.0",
                                                "00:1f.0", "00:1f.3", "01:00.0"}));
    EXPECT_EQ(functions, (std::vector<int>{0, 0, 0, 0, 0, 0, 3, 0}));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"No device found."});
    // The last device stays current: Back goes to the one before it.
    ASSERT_TRUE(Scan(ScanControl::Previous).found);
    EXPECT_EQ(config::DeviceLocation::FromAddress(record.Address()).Text(), "00:1f.3");
    EXPECT_EQ(record.ClassCode(), 0x068000u);
}

TEST_F(ConfigScanTest, AFailedStatusReadSaysSoAndNoDeviceFound) {
    StatusStays(0x01);
    board->StaySilentFor(1000);
    EXPECT_FALSE(Scan(ScanControl::First).found);
    const auto shown = messages.Messages();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "Error reading configuration scan status from analyzer.");
    EXPECT_EQ(shown.back(), "No device found.");
}

} // namespace
