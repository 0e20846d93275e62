#include "sim/SimBus.h"
#include "sim/SimDeviceFile.h"
#include "sim/SimPciDevice.h"

#include <gtest/gtest.h>

namespace {

using sim::SimCycle;
using sim::SimSpace;

constexpr const char* kBridgeAndDevice =
    "0000:00:1e.0 PCI bridge: Intel Corporation 82801 PCI Bridge (rev d9)\n"
    "00: 86 80 4e 24 07 00 10 00 d9 01 04 06 00 00 01 00\n"
    "10: 00 00 00 00 00 00 00 00 00 01 01 20 f0 00 80 22\n"
    "20: 00 fe 00 fe f1 ff 01 00 00 00 00 00 00 00 00 00\n"
    "30: 00 00 00 00 50 00 00 00 00 00 00 00 ff 00 00 00\n"
    "\n"
    "# a 64-bit memory BAR, an I/O BAR, an error bit set\n"
    "01:00.0 Ethernet controller\n"
    "00: 86 80 d3 10 07 04 10 20 00 00 00 02 10 00 00 00\n"
    "10: 04 00 c0 fe 01 00 00 00 81 e0 00 00 00 00 00 00\n"
    "20: 00 00 00 00 00 00 00 00 00 00 00 00 86 80 00 00\n"
    "30: 00 00 00 00 c8 00 00 00 00 00 00 00 0b 01 00 00\n";

TEST(SimDeviceFileTest, ReadsLspciOutputWithADomainAndComments) {
    std::vector<sim::SimPciDevice::Image> devices;
    std::string error;
    ASSERT_TRUE(sim::SimDeviceFile::Parse(kBridgeAndDevice, devices, error)) << error;
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].device, 0x1e);
    EXPECT_EQ(devices[1].bus, 1);
    EXPECT_EQ(devices[1].bytes[0x10], 0x04);
    EXPECT_EQ(devices[1].knownBytes, 64);
}

TEST(SimDeviceFileTest, DamagedFilesNameTheLineAtFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "no devices in the file"},
        {"00: 86 80\n", "line 1"},
        {"00:00.0 x\n00: 86 80 00\n", "line 2"},
        {"00:00.0 x\n10: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n",
         "line 2: expected the row at offset 0"},
        {"00:00.0 x\n00: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n",
         "ends before its 64-byte header"},
        {"00:20.0 x\n", "line 1"},
        {"00:00.0 x\nfault melting\n", "unknown fault \"melting\""},
        {"hello world\n", "neither a device location"},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<sim::SimPciDevice::Image> devices;
        std::string error;
        EXPECT_FALSE(sim::SimDeviceFile::Parse(text, devices, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave " << error;
    }
    std::vector<sim::SimPciDevice::Image> devices;
    std::string error;
    EXPECT_FALSE(sim::SimDeviceFile::Load("/nonexistent/devices.txt", devices, error));
    EXPECT_NE(error.find("/nonexistent/devices.txt"), std::string::npos);
}

class SimImageDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<sim::SimPciDevice::Image> devices;
        std::string error;
        ASSERT_TRUE(sim::SimDeviceFile::Parse(kBridgeAndDevice, devices, error));
        for (const auto& image : devices)
            bus.AddDevice(std::make_unique<sim::SimPciDevice>(image));
    }
    std::uint32_t Read(int offset, int size = 4) {
        SimCycle cycle{SimSpace::Config, SimCycle::ConfigAddress(1, 0, 0, offset), false,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(size))};
        bus.Cycle(cycle);
        std::uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = v << 8 | cycle.data[static_cast<std::size_t>(i)];
        return v;
    }
    void Write(int offset, std::uint32_t value, int size = 4) {
        SimCycle cycle{SimSpace::Config, SimCycle::ConfigAddress(1, 0, 0, offset), true, {}};
        for (int i = 0; i < size; ++i)
            cycle.data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        bus.Cycle(cycle);
    }
    sim::SimBus bus;
};

TEST_F(SimImageDeviceTest, BarsSizeByTheirBasesAlignmentAndA64BitBarKeepsItsUpperHalf) {
    Write(0x10, 0xFFFFFFFFu);
    EXPECT_EQ(Read(0x10), 0xFFFFF004u); // 4 KB, 64-bit type kept
    Write(0x14, 0xFFFFFFFFu);
    EXPECT_EQ(Read(0x14), 0xFFFFFFFFu); // the upper half keeps every address bit
    Write(0x14, 0x00000001u);
    Write(0x10, 0xFEC00004u);
    // The window now lies above 4 GB.
    SimCycle write{SimSpace::Memory, 0x1FEC00010ull, true, {0x42}};
    EXPECT_EQ(bus.Cycle(write), sim::SimResponse::Completed);
    Write(0x18, 0xFFFFFFFFu);
    EXPECT_EQ(Read(0x18), 0xFFFFFFC1u); // 64 bytes of I/O
}

TEST_F(SimImageDeviceTest, StatusErrorBitsClearWhenOnesAreWrittenAndNothingElseMoves) {
    EXPECT_EQ(Read(0x06, 2), 0x2010u); // a received master abort, and a capability list
    Write(0x06, 0xFFFF, 2);
    EXPECT_EQ(Read(0x06, 2), 0x0010u);
    // The capability list a 64-byte dump points at: one power management capability.
    EXPECT_EQ(Read(0xC8, 2), 0x0001u);
    Write(0x00, 0xFFFFFFFFu);
    EXPECT_EQ(Read(0x00), 0x10D38086u);
}

} // namespace
