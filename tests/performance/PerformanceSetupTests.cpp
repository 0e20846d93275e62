// The performance setup: defaults, the chart kinds' item types, the name tables, the setup file and
// the block the analyzer takes.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "performance/PerformanceBlock.h"
#include "performance/PerformanceNames.h"
#include "performance/PerformanceSetup.h"
#include "performance/PerformanceSetupFile.h"
#include "platform/RecordingMessageSink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace performance;

TEST(PerformanceSetup, DefaultsGiveEachItemItsColourAndStyle) {
    PerformanceSetup setup;
    EXPECT_EQ(setup.updateInterval, 100);
    EXPECT_EQ(setup.items[1].color, 0x0000FFu);
    EXPECT_EQ(setup.items[7].color, 0x000080u);
    EXPECT_EQ(setup.items[4].lineStyle, 4u);
    EXPECT_EQ(setup.items[5].lineStyle, 0u);
    EXPECT_EQ(setup.items[0].highAddress, ~std::uint64_t{0});
    EXPECT_EQ(setup.items[0].type, 0u);
}

TEST(PerformanceSetup, ChartKindsSetTheirItemTypes) {
    struct Case {
        int kind;
        std::array<std::uint32_t, 8> types;
        std::array<std::uint32_t, 8> cycles;
    };
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8}, {}},
        {1, {1, 2, 3, 4, 5, 0, 0, 0}, {}},
        {2, {1, 2, 3, 4, 0, 0, 0, 0}, {}},
        {3, {1, 1, 1, 1, 0, 0, 0, 0}, {0, 1, 4, 7, 0, 0, 0, 0}},
        {4, {1, 1, 1, 1, 1, 1, 0, 0}, {2, 3, 5, 6, 8, 9, 0, 0}},
    };
    for (const Case& c : cases) {
        PerformanceSetup setup;
        setup.SetChartKind(c.kind);
        EXPECT_EQ(setup.chartKind, c.kind);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(setup.items[i].type, c.types[i]) << "kind " << c.kind << " item " << i;
            EXPECT_EQ(setup.items[i].cycle, c.cycles[i]) << "kind " << c.kind << " item " << i;
        }
    }
    // Burst distribution on PCI: All, Mem, I/O, Cfg.
    const analyzer::BoardCapabilities pci;
    EXPECT_EQ(PerformanceNames::CycleName(pci, 4), "I/O");
    EXPECT_EQ(PerformanceNames::CycleName(pci, 7), "Cfg");
}

TEST(PerformanceNames, VmeOffersItsCyclesWithTheirTableIndex) {
    const analyzer::BoardCapabilities vme(analyzer::kHarrier, false, analyzer::kVme, 0);
    ASSERT_TRUE(vme.IsVmeFamily());
    const auto offered = PerformanceNames::OfferedCycles(vme);
    std::vector<std::string> names;
    for (const auto& cycle : offered)
        names.push_back(cycle.name);
    EXPECT_EQ(names, (std::vector<std::string>{"All", "Mem", "Mem Rd", "Mem Wr", "Int Ack", "E1", "E2", "E3",
                                               "E4", "E5", "E6", "E7", "E8"}));
    EXPECT_EQ(offered[4].index, 14);
    EXPECT_EQ(offered[5].index, 16);
    EXPECT_EQ(PerformanceNames::OfferedCycles(analyzer::BoardCapabilities()).size(), 24u);
}

TEST(PerformanceNames, IntervalTexts) {
    const std::pair<int, const char*> cases[] = {{1, "1 ms"},       {800, "800 ms"},  {1000, "1 sec"},
                                                 {40000, "40 sec"}, {60000, "1 min"}, {600000, "10 min"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(PerformanceNames::IntervalText(ms), text);
    EXPECT_EQ(PerformanceNames::Intervals().size(), 18u);
    EXPECT_EQ(PerformanceNames::ChartKindName(5), "Max Types");
    EXPECT_EQ(PerformanceNames::TypeIndex(0, "Wait States"), 6);
    EXPECT_EQ(PerformanceNames::TypeIndex(1, "Wait States"), -1);
}

TEST(PerformanceSetupFile, ReadsTheLinesItKnowsAndWarnsOfTheVersion) {
    platform::RecordingMessageSink messages;
    PerformanceSetup setup;
    setup.items[0].type = 5;
    setup.updateInterval = 400;
    PerformanceSetupFile::Parse(setup,
                                "// Performance Setup\nChartType=Pie\nGrid=Yes\nItem9=3\nColor2=0x000000ff\n"
                                "Item1=4\nCycle1=7\nStyle1=3\n",
                                messages);
    EXPECT_TRUE(setup.pieChart);
    EXPECT_TRUE(setup.grid);
    EXPECT_EQ(setup.updateInterval, 100);
    EXPECT_EQ(setup.items[0].type, 0u); // reset before reading
    EXPECT_EQ(setup.items[2].color, 0x0000FFu);
    EXPECT_EQ(setup.items[1].type, 4u);
    EXPECT_EQ(setup.items[1].cycle, 7u);
    EXPECT_EQ(setup.items[1].lineStyle, 3u);
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Warning: Expected version number 1.000000 in "
                                                             "performance setup file, found 0.000000."}));
}

TEST(PerformanceSetupFile, DamagedLinesAreSkippedOrTakenAsFarAsTheyRead) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        bool warns;
    };
    const Case cases[] = {
        {"Version=2.5\nItem0=99999999999999999999\nCycle1=-3\nColor2=0xzz\nStyle-1=4\nItem=5\nCycle99=1\n"s,
         true},
        {"Version=1.00\nItem3"s, false},
        {"\0\0Version=1.0\r\nGrid=Yes\r\n\0"s, false},
        {"Version=1e308\nChartType=\nItem7=1"s, true},
    };
    for (const Case& c : cases) {
        platform::RecordingMessageSink messages;
        PerformanceSetup setup;
        PerformanceSetupFile::Parse(setup, c.text, messages);
        EXPECT_EQ(messages.Messages().size(), c.warns ? 1u : 0u) << c.text;
    }
    platform::RecordingMessageSink messages;
    PerformanceSetup setup;
    PerformanceSetupFile::Parse(setup, cases[0].text, messages);
    EXPECT_EQ(setup.items[0].type, 0xFFFFFFFFu); // the low 32 bits of what was read
    EXPECT_EQ(setup.items[2].color, 0u);
    EXPECT_EQ(setup.items[1].cycle, 0xFFFFFFFDu); // as a 32-bit field takes -3
    EXPECT_EQ(setup.items[4].lineStyle, 4u);      // its default: "Style-1" names no item
    EXPECT_EQ(setup.items[7].cycle, 0u);          // "Cycle99" neither
}

TEST(PerformanceSetupFile, SavesAndLoadsUnderItsNameInTheFolder) {
    testsupport::TempFolder folder;
    PerformanceSetupFile files(folder.Path());
    platform::RecordingMessageSink messages;
    PerformanceSetup setup;
    setup.SetChartKind(4);
    setup.pieChart = true;
    setup.items[6].color = 0x123456;
    ASSERT_TRUE(files.Save(setup, "reads", messages));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Saved performance setup."});
    std::ifstream in(files.PathOf("reads"));
    std::string first, second;
    std::getline(in, first), std::getline(in, second);
    EXPECT_EQ(first, "// Performance Setup");
    EXPECT_EQ(second, "Version=1.00");

    messages.Clear();
    PerformanceSetup loaded;
    ASSERT_TRUE(files.Load(loaded, "reads", messages));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(loaded.items, setup.items);
    EXPECT_TRUE(loaded.pieChart);
    EXPECT_EQ(files.Names(), std::vector<std::string>{"reads"});
    EXPECT_FALSE(files.Load(loaded, "missing", messages));

    // A folder that cannot be written keeps nothing and says where.
    PerformanceSetupFile nowhere(folder / "no-such-folder");
    EXPECT_FALSE(nowhere.Save(setup, "x", messages));
    EXPECT_TRUE(messages.Contains("Error opening file " + nowhere.PathOf("x").string() + " to write setup."));
}

TEST(PerformanceSetupFile, SaveAsksOnlyWhenAnEditedNameMeetsAFile) {
    struct Case {
        std::string name;
        bool edited, exists;
        SetupSaveCheck expected;
    };
    const Case cases[] = {
        {"", false, false, SetupSaveCheck::NeedsName},
        {"a", false, true, SetupSaveCheck::Save},
        {"a", true, true, SetupSaveCheck::AskOverwrite},
        {"a", true, false, SetupSaveCheck::Save},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSetupSave(c.name, c.edited, c.exists), c.expected) << c.name << c.edited << c.exists;
}

TEST(PerformanceBlock, TwoItemsByteForByte) {
    PerformanceSetup setup;
    setup.items[0].type = 1;
    setup.items[0].cycle = 2;
    setup.items[0].lowAddress = 0x1122334455667788ull;
    setup.items[0].highAddress = 0x8877665544332211ull;
    setup.items[3].type = 0x105; // only the low byte goes out
    setup.items[3].cycle = 14;
    setup.items[3].lowAddress = 0x80000000;
    setup.items[3].highAddress = 0x8000FFFF;
    analyzer::LinkCommand command;
    command.param[0] = 0x102;
    const std::vector<std::uint8_t> block = PerformanceBlock::Builder(setup.items)(command);

    std::vector<std::uint8_t> expected(241, 0);
    expected[0] = 0x02;
    const std::uint8_t first[18] = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x11,
                                    0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 2,    1};
    std::copy(std::begin(first), std::end(first), expected.begin() + 1);
    for (int i : {1, 2, 4, 5, 6, 7})
        std::fill_n(expected.begin() + 1 + 30 * i + 8, 8, 0xFF); // all addresses
    const std::uint8_t fourth[18] = {0, 0, 0, 0x80, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0x80, 0, 0, 0, 0, 14, 0x05};
    std::copy(std::begin(fourth), std::end(fourth), expected.begin() + 1 + 90);
    EXPECT_EQ(block, expected);
}

} // namespace
