#include "config/ConfigDeviceRecord.h"
#include "config/ConfigNameMaps.h"
#include "config/PciIdDatabase.h"
#include "platform/DataFolders.h"
#include "platform/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using config::ConfigDeviceRecord;

ConfigDeviceRecord::Raw RecordOf(std::uint16_t vendor, std::uint16_t device, std::uint32_t classCode,
                                 std::uint16_t command = 0, std::uint16_t status = 0) {
    ConfigDeviceRecord::Raw raw{};
    raw[0] = static_cast<std::uint8_t>(vendor), raw[1] = static_cast<std::uint8_t>(vendor >> 8);
    raw[2] = static_cast<std::uint8_t>(device), raw[3] = static_cast<std::uint8_t>(device >> 8);
    raw[4] = static_cast<std::uint8_t>(command), raw[5] = static_cast<std::uint8_t>(command >> 8);
    raw[6] = static_cast<std::uint8_t>(status), raw[7] = static_cast<std::uint8_t>(status >> 8);
    raw[9] = static_cast<std::uint8_t>(classCode), raw[10] = static_cast<std::uint8_t>(classCode >> 8);
    raw[11] = static_cast<std::uint8_t>(classCode >> 16);
    return raw;
}

TEST(NameMapTest, LinesAreTrimmedSplitAtTheFirstBlankAndKeptInOrder) {
    config::NameMap map;
    map.ReadText("  8086   Some Vendor Name  \n"
                 "1234\n"                  // only an ID: ignored
                 "0x10EC Realtek Semi\r\n" // a 0x prefix and a CR LF line end
                 "zz Not Hex\n"            // not hexadecimal: reads as 0
                 "8086 Second Entry\n");   // a duplicate: kept, the first wins
    ASSERT_EQ(map.Entries().size(), 4u);
    EXPECT_EQ(map.Entries()[0], (config::NameMap::Entry{0x8086, "Some Vendor Name"}));
    EXPECT_EQ(map.Entries()[1], (config::NameMap::Entry{0x10EC, "Realtek Semi"}));
    EXPECT_EQ(map.Entries()[2], (config::NameMap::Entry{0, "Not Hex"}));
    EXPECT_EQ(*map.Find(0x8086), "Some Vendor Name");
    EXPECT_EQ(map.Find(0x1234), nullptr);
}

TEST(NameMapTest, LookupsFallBackToTheUnknownTexts) {
    config::ConfigNameMaps maps;
    maps.Vendors().ReadText("8086 Intel\n");
    maps.Classes().ReadText("02 Network Controller\n");
    EXPECT_EQ(maps.VendorName(0x8086), "Intel");
    EXPECT_EQ(maps.VendorName(0x1234), "Unknown - ID 0x1234");
    EXPECT_EQ(maps.ClassName(0x020000), "Network Controller");
    EXPECT_EQ(maps.ClassName(0x028001), "Network Controller"); // by base class alone
    EXPECT_EQ(maps.ClassName(0x030000), "Unknown - ID 0x030000");
    config::ConfigNameMaps empty;
    EXPECT_EQ(empty.ClassName(0x020000), "Unknown - ID 0x020000");
}

TEST(NameMapTest, MissingFilesWarnWithTheirPathAndLeaveTheMapsEmpty) {
    const auto dir = std::filesystem::temp_directory_path() / "quillon-config-maps";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "PCIVendors.txt") << "1317 Admtek Inc.\n";
    std::filesystem::remove(dir / "PCIClass.txt");
    platform::DataFolders folders(dir, {}, {});
    platform::RecordingMessageSink messages;
    config::ConfigDeviceRecord record;
    record.Maps().Load(folders, messages);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0],
              "Warning: Class map file " + (dir / "PCIClass.txt").string() + " not found");
    record.Set(RecordOf(0x1317, 0x0985, 0x020000));
    EXPECT_EQ(record.VendorName(), "Admtek Inc.");
    EXPECT_EQ(record.ClassName(), "Unknown - ID 0x020000");
    std::filesystem::remove_all(dir);
}

TEST(DeviceRecordTest, StartsAtZeroAndDecodesTheRegisters) {
    ConfigDeviceRecord record;
    EXPECT_EQ(record.DeviceRevText(), "0000.00");
    EXPECT_EQ(record.StatusLines()[4].value, "Fast");
    EXPECT_EQ(record.VendorName(), "");

    auto raw = RecordOf(0x1317, 0x0985, 0x020000, 0x0007, 0x0290);
    raw[8] = 0x11;
    raw[64] = 0x00, raw[65] = 0x18, raw[66] = 0x00, raw[67] = 0x80;
    record.Set(raw);
    EXPECT_EQ(record.DeviceRevText(), "0985.11");
    EXPECT_EQ(record.AddressText(), "00000000 80001800");
    EXPECT_EQ(config::DeviceLocation::FromAddress(record.Address()).Text(), "00:03.0");

    std::vector<std::string> yes;
    for (const config::BitLine& line : record.CommandLines())
        if (line.value == "Yes")
            yes.push_back(line.name);
    EXPECT_EQ(yes, (std::vector<std::string>{"I/O Enabled", "Memory Enabled", "Master Enabled"}));
    EXPECT_EQ(record.CommandLines().size(), 10u);

    std::vector<std::string> status;
    for (const config::BitLine& line : record.StatusLines())
        status.push_back(line.name + "=" + line.value);
    EXPECT_EQ(status, (std::vector<std::string>{"Capabilities List=Yes", "66 MHz Capable=No",
                                                "Fast Back-Back=Yes", "MSTR Data Parity Error=No",
                                                "DEVSEL Timing=Medium", "Signaled Target Abort=No",
                                                "Received Target Abort=No", "Received Master Abort=No",
                                                "Signaled System Error=No", "Detected Parity Error=No"}));
}

TEST(DeviceRecordTest, DevselTimingHasThreeNamesAndAnEmptyFourth) {
    const char* expected[] = {"Fast", "Medium", "Slow", ""};
    for (int timing = 0; timing < 4; ++timing) {
        ConfigDeviceRecord record;
        record.Set(RecordOf(1, 1, 0, 0, static_cast<std::uint16_t>(timing << 9)));
        EXPECT_EQ(record.StatusLines()[4].value, expected[timing]) << timing;
    }
}

TEST(DeviceLocationTest, ParsesOnlyWholeLocations) {
    config::DeviceLocation at;
    EXPECT_TRUE(config::DeviceLocation::Parse("01:1f.7", at));
    EXPECT_EQ(at, (config::DeviceLocation{1, 31, 7}));
    for (const char* bad : {"", "01:1f", "01:20.0", "01:1f.8", "1:1f.0", "01:1f.0x", "zz:00.0"})
        EXPECT_FALSE(config::DeviceLocation::Parse(bad, at)) << bad;
}

class PciIdDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(database.Load(QUILLON_CONFIG_FIXTURES "/pci.ids", error)) << error;
    }
    config::PciIdDatabase database;
};

TEST_F(PciIdDatabaseTest, NamesVendorsDevicesClassesSubclassesAndInterfaces) {
    EXPECT_EQ(database.Vendor(0x8086), "Intel Corporation");
    EXPECT_EQ(database.Device(0x8086, 0x244e), "82801 PCI Bridge");
    EXPECT_EQ(database.Device(0x8086, 0xffff), "");
    EXPECT_EQ(database.Device(0x1317, 0x1317), ""); // a subsystem line is not a device
    EXPECT_EQ(database.Class(0x06), "Bridge");
    EXPECT_EQ(database.Subclass(0x06, 0x04), "PCI bridge");
    EXPECT_EQ(database.Interface(0x06, 0x04, 0x01), "Subtractive decode");
    EXPECT_EQ(database.ClassText(0x060401), "PCI bridge");
    EXPECT_EQ(database.ClassText(0x029900), "Network controller");
    EXPECT_EQ(database.ClassText(0x209900), "Class 2099");
}

TEST_F(PciIdDatabaseTest, LinesAsLspciPrintsThem) {
    struct Case {
        std::uint16_t vendor, device;
        std::uint32_t classCode;
        std::uint8_t revision;
        const char* line;
    };
    const Case cases[] = {
        {0x8086, 0x1237, 0x060000, 0x02,
         "00:03.0 Host bridge [0600]: Intel Corporation 440FX - 82441FX PMC [Natoma] [8086:1237] (rev 02)"},
        {0x1235, 0x5678, 0x209900, 0x05, "00:03.0 Class [2099]: Device [1235:5678] (rev 05)"},
        {0x8086, 0xffff, 0x029900, 0x00,
         "00:03.0 Network controller [0299]: Intel Corporation Device [8086:ffff]"},
    };
    for (const Case& c : cases) {
        auto raw = RecordOf(c.vendor, c.device, c.classCode);
        raw[8] = c.revision;
        raw[65] = 0x18, raw[67] = 0x80;
        ConfigDeviceRecord record;
        record.Set(raw);
        EXPECT_EQ(config::LspciLine(record, database), c.line);
    }
}

TEST(PciIdDatabaseFileTest, AMissingDatabaseSaysWhereItWasLookedFor) {
    config::PciIdDatabase database;
    std::string error;
    EXPECT_FALSE(database.Load("/nonexistent/pci.ids", error));
    EXPECT_NE(error.find("/nonexistent/pci.ids"), std::string::npos);
    EXPECT_NE(error.find("pci.ids"), std::string::npos);
    EXPECT_TRUE(database.Empty());
}

TEST(PciIdDatabaseFileTest, DamagedLinesAreSkipped) {
    config::PciIdDatabase database;
    database.ReadText("80 8 short\n\tzzzz bad device\nC xx bad class\n8086  Intel\n\t12  short id\n"
                      "\t1237\n\t1238  Good\nC 02  Network\n\t\t00  interface without subclass\n");
    EXPECT_EQ(database.Vendor(0x8086), "Intel");
    EXPECT_EQ(database.Device(0x8086, 0x1238), "Good");
    EXPECT_EQ(database.Device(0x8086, 0x1237), "");
    EXPECT_EQ(database.Class(0x02), "Network");
    EXPECT_EQ(database.VendorCount(), 1u);
}

} // namespace
