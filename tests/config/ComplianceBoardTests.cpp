// The compliance tests of our checklist run through the link against the simulated board: the standard
// bus's well-formed devices pass every test, and each planted fault fails exactly the test that names
// it, with a failure code.
#include "config/CComplianceDoc.h"
#include "config/ComplianceRun.h"
#include "config/ConfigScan.h"
#include "link/LinkFixture.h"
#include "sim/SimCompliance.h"
#include "sim/SimDeviceFile.h"
#include "sim/StandardBoard.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class ComplianceBoardTest : public linktest::LinkFixture {
protected:
    void Connect(const std::vector<sim::SimPciDevice::Image>& devices = {}) {
        MakeFakeClockLink();
        sim::SimBoardConfig config;
        config.devices = devices;
        ConnectPacket(config, &fakeClock);
        auto guard = board->Lock();
        sim::EquipStandardBoard(*board);
    }
    // Runs every test of the checklist on the device at `location`; the results by identifier.
    std::map<std::string, std::string> RunAll(const std::string& location) {
        config::CComplianceDoc doc(platform::DataFolders(QUILLON_DATA_DIR, {}, {}));
        config::ConfigScan scan(*link, fakeClock, fakeWaiter, messages);
        bool found = false;
        for (auto o = scan.Run(config::ScanControl::First, doc.Device()); o.found;
             o = scan.Run(config::ScanControl::Next, doc.Device()))
            if ((found = config::DeviceLocation::FromAddress(doc.Device().Address()).Text() == location))
                break;
        EXPECT_TRUE(found) << location;
        config::ComplianceRun run(*link, messages, doc, {});
        EXPECT_TRUE(run.Go(true, false));
        for (int ticks = 0; run.Running() && ticks < 1000; ++ticks) {
            fakeClock.AdvanceMs(config::ComplianceRun::kTimerMs);
            run.Tick();
        }
        EXPECT_FALSE(run.Running());
        std::map<std::string, std::string> results;
        for (const config::ComplianceResult& result : doc.Results())
            results[result.id.Text()] = result.ResultText();
        return results;
    }
    static std::vector<std::string> Failures(const std::map<std::string, std::string>& results) {
        std::vector<std::string> failed;
        for (const auto& [id, text] : results)
            if (text != "Passed ")
                failed.push_back(id + " " + text);
        return failed;
    }
};

TEST_F(ComplianceBoardTest, EveryTestOfTheChecklistIsOneTheBoardJudges) {
    config::ComplianceChecklist checklist;
    ASSERT_TRUE(checklist.Load(platform::DataFolders(QUILLON_DATA_DIR, {}, {})));
    std::vector<std::string> tests;
    for (const config::ChecklistEntry& entry : checklist.Entries())
        if (!entry.section)
            tests.push_back(config::ComplianceTestId::FromLine(entry.text).Text());
    EXPECT_EQ(tests, sim::SimCompliance::KnownTests());
}

TEST_F(ComplianceBoardTest, TheStandardWellFormedDevicesPassEveryTest) {
    Connect();
    for (const char* location :
         {"00:00.0", "00:03.0", "00:05.0", "00:1e.0", "00:1f.0", "00:1f.3", "01:00.0"}) {
        const auto results = RunAll(location);
        EXPECT_EQ(results.size(), sim::SimCompliance::KnownTests().size()) << location;
        EXPECT_EQ(Failures(results), std::vector<std::string>{}) << location;
    }
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{});
}

TEST_F(ComplianceBoardTest, TheStandardPlantedFaultFailsItsTest) {
    Connect();
    EXPECT_EQ(Failures(RunAll("00:07.0")), std::vector<std::string>{"CS2 Failed(1) "});
}

// A well-formed function of each kind as lspci -x shows it: a device with memory and I/O windows and a
// capability list, and a PCI-to-PCI bridge.
constexpr const char* kDevice = "00:04.0 Ethernet controller\n"
                                "00: 17 13 85 09 07 01 10 02 11 00 00 02 08 20 00 00\n"
                                "10: 01 c0 00 00 00 00 bc fe 00 00 00 00 00 00 00 00\n"
                                "20: 00 00 00 00 00 00 00 00 00 00 00 00 17 13 74 05\n"
                                "30: 00 00 ba fe 40 00 00 00 00 00 00 00 0b 01 00 00\n";
constexpr const char* kBridge = "00:1e.0 PCI bridge\n"
                                "00: 86 80 4e 24 07 00 10 00 d9 01 04 06 00 00 01 00\n"
                                "10: 00 00 00 00 00 00 00 00 00 01 01 20 f0 00 80 22\n"
                                "20: 00 fe 00 fe f1 ff 01 00 00 00 00 00 00 00 00 00\n"
                                "30: 00 00 00 00 50 00 00 00 00 00 00 00 ff 00 00 00\n";

TEST_F(ComplianceBoardTest, EachPlantedFaultFailsExactlyTheTestThatNamesIt) {
    using Bytes = std::vector<std::pair<int, std::uint8_t>>;
    struct Case {
        const char* device;
        const char* fault; // a fault line; empty for none
        Bytes bytes;       // header bytes changed: offset, value
        const char* failed;
    };
    const Case cases[] = {
        {kDevice, "", {}, ""},
        {kBridge, "", {}, ""},
        {kDevice, "", {{0x00, 0x00}, {0x01, 0x00}}, "HF1 Failed(1) "},
        {kDevice, "", {{0x02, 0xFF}, {0x03, 0xFF}}, "HF2 Failed(1) "},
        {kDevice, "identity-writable", {}, "HF3 Failed(1) "},
        {kDevice, "", {{0x0E, 0x05}}, "HF4 Failed(1) "},
        {kDevice, "", {{0x0B, 0x20}}, "HF5 Failed(1) "},
        {kDevice, "", {{0x3D, 0x07}}, "HF6 Failed(1) "},
        {kDevice, "interrupt-line-read-only", {}, "HF7 Failed(1) "},
        {kDevice, "", {{0x06, 0x13}}, "RB1 Failed(1) "},
        {kDevice, "command-reserved-writable", {}, "RB2 Failed(2) "},
        {kDevice, "command-stuck", {}, "CS1 Failed(1) "},
        {kDevice, "status-writable", {}, "CS2 Failed(1) "},
        {kDevice, "bar-not-power-of-two", {}, "BA1 Failed(1) "},
        {kDevice, "bar-type-writable", {}, "BA2 Failed(1) "},
        {kDevice, "", {{0x30, 0x02}}, "BA4 Failed(1) "},
        {kDevice, "", {{0x40, 0x01}, {0x41, 0x40}}, "CL1 Failed(3) "}, // the capability points at itself
        {kDevice, "", {{0x34, 0x42}}, "CL1 Failed(1) "},               // an unaligned pointer
        // A PCI-X capability after the power management one: well-formed, then with stale numbers.
        {kDevice, "", {{0x40, 0x01}, {0x41, 0x50}, {0x50, 0x07}}, ""},
        {kDevice, "pci-x-numbers-stale", {{0x40, 0x01}, {0x41, 0x50}, {0x50, 0x07}}, "PX1 Failed(1) "},
        {kBridge, "bus-numbers-read-only", {}, "BR1 Failed(1) "},
        {kDevice, "decodes-when-disabled", {}, "DC2 Failed(2) "}, // the I/O window answers first
    };
    for (const Case& c : cases) {
        std::vector<sim::SimPciDevice::Image> devices;
        std::string text = c.device;
        if (*c.fault)
            text.insert(text.find('\n') + 1, std::string("fault ") + c.fault + "\n");
        std::string error;
        ASSERT_TRUE(sim::SimDeviceFile::Parse(text, devices, error)) << error;
        for (const auto& [offset, value] : c.bytes) {
            devices[0].bytes[static_cast<std::size_t>(offset)] = value;
            // A capability list written out byte by byte is the whole header.
            if (offset >= 0x40)
                devices[0].knownBytes = sim::SimPciDevice::kConfigBytes;
        }
        Connect(devices);
        const std::vector<std::string> expected =
            *c.failed ? std::vector<std::string>{c.failed} : std::vector<std::string>{};
        EXPECT_EQ(Failures(RunAll(text.substr(0, 7))), expected) << c.device << " " << c.fault;
    }
}

} // namespace
