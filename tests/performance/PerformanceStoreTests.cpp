// The result store, the value boxes, the performance file and its CSV export, and the graphs'
// arithmetic over the store.

#include "display/MinMaxGraphModel.h"
#include "display/TimeGraphModel.h"
#include "performance/CPerformanceDoc.h"
#include "performance/ReadingFollower.h"
#include "platform/RecordingMessageSink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace performance;
using Reading = PerformanceResults::Reading;

Reading Same(std::int32_t v) {
    Reading r;
    r.fill(v);
    return r;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(PerformanceResults, TheRingKeepsTheLast160000Readings) {
    PerformanceResults store;
    for (std::int32_t n = 0; n <= PerformanceResults::kRingSize; ++n)
        store.AppendReading(Same(n + 1));
    EXPECT_EQ(store.ResultCount(), 160001);
    EXPECT_EQ(store.NextResultIndex(), 1);
    EXPECT_TRUE(store.Wrapped());
    EXPECT_EQ(store.GetReading(0, 0), 0); // older than the ring keeps
    EXPECT_EQ(store.GetReading(3, 1), 2);
    EXPECT_EQ(store.GetReading(7, 160000), 160001);
    EXPECT_EQ(store.GetReading(8, 5), 0);
    EXPECT_FALSE(store.HasReading(160001));
    store.ClearResults();
    EXPECT_EQ(store.ResultCount(), 0);
    EXPECT_FALSE(store.Wrapped());
    EXPECT_EQ(store.GetReading(0, 0), 0);
}

TEST(ReadingFollower, ValueBoxesByMode) {
    CPerformanceDoc doc;
    PerformanceSetup setup = doc.Setup();
    setup.items[0].type = 1; // item B stays "None"
    doc.ApplySetup(setup);
    for (std::int32_t v : {5, 10, 0}) {
        Reading r{};
        r[0] = v;
        r[1] = 77;
        doc.Results().AppendReading(r);
    }
    ReadingFollower follower;
    int handed = 0;
    EXPECT_EQ(follower.Follow(doc, [&](const Reading&) { ++handed; }), 3);
    EXPECT_EQ(handed, 3);
    EXPECT_EQ(follower.BoxText(doc, 0, ValueMode::Instantaneous), "0");
    EXPECT_EQ(follower.BoxText(doc, 0, ValueMode::Average), "5");
    EXPECT_EQ(follower.BoxText(doc, 0, ValueMode::Min), "0");
    EXPECT_EQ(follower.BoxText(doc, 0, ValueMode::Max), "10");
    EXPECT_EQ(follower.BoxText(doc, 1, ValueMode::Instantaneous), "");
    EXPECT_EQ(follower.Statistics(1).Count(), 0);
    EXPECT_EQ(follower.Follow(doc, {}), 0);
    // Negative values average toward zero.
    ItemStatistics negative;
    negative.Add(-3), negative.Add(-4);
    EXPECT_EQ(negative.Text(ValueMode::Average), "-3");
}

class PerformanceFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    std::unique_ptr<CPerformanceDoc> ReadText(const std::string& text) {
        std::ofstream(Path("in.per"), std::ios::binary) << text;
        return CPerformanceDoc::Read(Path("in.per"), {}, messages);
    }

    testsupport::TempFolder folder;
    platform::RecordingMessageSink messages;
};

TEST_F(PerformanceFileTest, TenReadingsRoundTrip) {
    CPerformanceDoc doc;
    doc.SetChartKind(4);
    PerformanceSetup setup = doc.Setup();
    setup.setupName = "Reads";
    setup.updateInterval = 40;
    setup.grid = true;
    setup.items[1].lowAddress = 0x80000000;
    setup.items[1].highAddress = 0x8000FFFF;
    setup.items[6].color = 0x00112233;
    doc.ApplySetup(setup);
    for (int n = 0; n < 10; ++n) {
        Reading r;
        for (int i = 0; i < 8; ++i)
            r[i] = n * 10 + i;
        doc.Results().AppendReading(r);
    }
    ASSERT_TRUE(doc.Write(Path("ten.per"), messages));
    EXPECT_FALSE(doc.IsModified());
    const auto lines = Lines(FileText(folder / "ten.per"));
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], "\"FileType\",\"Performance File\"\r");
    EXPECT_EQ(lines[2], "\"Type\",\"Statistics\"\r");
    EXPECT_EQ(lines[4], "\"UpdateInterval\",40\r");
    EXPECT_EQ(lines[6], "\"Grid\",\"On\"\r");
    EXPECT_EQ(lines[10], "\r");
    EXPECT_EQ(lines[13], "\"Performance Item\",2,\"Cycle\",\"Mem Wr\",0000000080000000,\"000000008000ffff\","
                         "\"000000ff\",1\r");
    EXPECT_EQ(lines[21], "\"Results\",\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\",\"H\"\r");
    EXPECT_EQ(lines[22], "0, 0, 1, 2, 3, 4, 5, 6, 7\r");
    EXPECT_EQ(lines[31], "9, 90, 91, 92, 93, 94, 95, 96, 97\r");

    const auto loaded = CPerformanceDoc::Read(Path("ten.per"), {}, messages);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(loaded->Setup(), doc.Setup());
    EXPECT_EQ(loaded->Results().ResultCount(), 10);
    for (int n = 0; n < 10; ++n)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(loaded->Results().GetReading(i, n), n * 10 + i);
    EXPECT_EQ(loaded->Title(), "ten");
}

TEST_F(PerformanceFileTest, AFullRingWritesItsPositionsAndTheWholeCount) {
    CPerformanceDoc doc;
    for (int n = 0; n < PerformanceResults::kRingSize + 5; ++n)
        doc.Results().AppendReading(Same(n));
    ASSERT_TRUE(doc.Write(Path("full.per"), messages));
    const auto lines = Lines(FileText(folder / "full.per"));
    EXPECT_EQ(lines[7], "\"Number of Results\",160005\r");
    EXPECT_EQ(lines[8], "\"Next Result Index\",5\r");
    EXPECT_EQ(lines[9], "\"Wrapped\",1\r");
    EXPECT_EQ(lines.size(), 22u + PerformanceResults::kRingSize);
    EXPECT_EQ(lines[22], "0, 160000, 160000, 160000, 160000, 160000, 160000, 160000, 160000\r");

    const auto loaded = CPerformanceDoc::Read(Path("full.per"), {}, messages);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Results().ResultCount(), 160005);
    EXPECT_EQ(loaded->Results().GetReading(2, 160004), 160004);
    EXPECT_EQ(loaded->Results().GetReading(2, 5), 5);
    EXPECT_EQ(loaded->Results().GetReading(2, 4), 0);
    // Only the readings the ring holds go to the value boxes and the bars.
    ReadingFollower follower;
    EXPECT_EQ(follower.Follow(*loaded, {}), PerformanceResults::kRingSize);
}

const char* const kGoodHeader = "\"FileType\",\"Performance File\"\r\n\"Version\",\"1.0\"\r\n";

TEST_F(PerformanceFileTest, UnknownNamesAndPositionsOutsideTheRingAreSkipped) {
    const auto doc =
        ReadText(std::string(kGoodHeader) +
                 "\"Type\",\"Latency\"\r\n\"Number of Results\",2\r\n\"Next Result Index\",2\r\n"
                 "\"Performance Item\",1,\"Bus Busy\",\"Nowhere\",12,\"\",\"ff\",2\r\n"
                 "\"Performance Item\",2,\"Target\",\"Cfg Rd\",0000000000001000,0000000000001fff,0,0\r\n"
                 "\"Performance Item\",9,\"Master\",\"All\",0,0,0,0\r\n"
                 "\"Results\",\"A\"\r\n200000, 1, 2, 3, 4, 5, 6, 7, 8\r\n1, 4, 4, 4, 4, 4, 4, 4\r\n"
                 "1, 9, 9, 9, 9, 9, 9, 9, 9\r\n");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Setup().chartKind, 2);
    EXPECT_EQ(doc->Setup().items[0].type, 0u); // "Bus Busy" is no latency type
    EXPECT_EQ(doc->Setup().items[0].cycle, 0u);
    EXPECT_EQ(doc->Setup().items[0].lowAddress, 0x1200000000000000ull);
    EXPECT_EQ(doc->Setup().items[0].highAddress, 0u);
    EXPECT_EQ(doc->Setup().items[1].type, 3u);
    EXPECT_EQ(doc->Setup().items[1].cycle, 8u);
    EXPECT_EQ(doc->Setup().items[1].highAddress, 0x1fffu);
    EXPECT_EQ(doc->Results().GetReading(0, 1), 9); // the short line was skipped
    EXPECT_EQ(doc->Results().GetReading(0, 0), 0);
}

TEST_F(PerformanceFileTest, DamagedFilesGiveTheirMessage) {
    struct Case {
        std::string text;
        std::string message; // empty: read without a message
    };
    const Case cases[] = {
        {"\"FileType\",\"Trace Data File\"\r\n\"Version\",\"1.0\"\r\n",
         "Invalid performance file type of 'Trace Data File'."},
        {"\"FileType\",\"Performance File\"\r\n\"Version\",\"2.0\"\r\n",
         "Invalid performance file version of '2.0'."},
        {"\"FileType\",\"Performance File\"\r\n\"Vers", "Invalid performance file version of ''."},
        {"", "Invalid performance file type of ''."},
        {std::string(kGoodHeader) +
             "\"Number of Results\",99999999999999999999\r\n\"Next Result Index\",-7\r\n"
             "\"UpdateInterval\",0\r\n\"Results\",\"A\"\r\n-1, 1, 2, 3, 4, 5, 6, 7, 8\r\n"
             "3, 99999999999, -99999999999, 0, 0, 0, 0, 0, 0\r\n",
         ""},
    };
    for (const Case& c : cases) {
        messages.Clear();
        const auto doc = ReadText(c.text);
        if (c.message.empty()) {
            ASSERT_TRUE(doc);
            EXPECT_TRUE(messages.Messages().empty());
            EXPECT_EQ(doc->Results().ResultCount(), 2147483647);
            EXPECT_EQ(doc->Results().NextResultIndex(), 0);
            EXPECT_EQ(doc->Setup().updateInterval, 100);
            EXPECT_EQ(doc->Results().AtPosition(3)[0], 2147483647);
            EXPECT_EQ(doc->Results().AtPosition(3)[1], -2147483647 - 1);
        } else {
            EXPECT_FALSE(doc);
            EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message});
        }
    }
}

TEST_F(PerformanceFileTest, ExportsTheReadingsAsCsv) {
    CPerformanceDoc doc;
    PerformanceSetup setup = doc.Setup();
    setup.items[0].type = 1;
    setup.items[2].type = 3;
    setup.updateInterval = 20;
    doc.ApplySetup(setup);
    doc.Results().AppendReading({1, 2, 3, 4, 5, 6, 7, 8});
    doc.Results().AppendReading({11, 12, 13, 14, 15, 16, 17, 18});
    ASSERT_TRUE(doc.ExportCsv(Path("out.csv"), messages));
    EXPECT_EQ(FileText(folder / "out.csv"), "Reading,Time (ms),\"A Bus Busy : All\",\"C Transfers : All\"\r\n"
                                            "0,0,1,3\r\n1,20,11,13\r\n");
}

// A store the graph tests fill by hand.
class Readings : public display::ReadingSource {
public:
    void Add(std::int32_t value) { values.push_back(value); }
    bool HasReading(std::int64_t n) const override {
        return n >= 0 && n < static_cast<std::int64_t>(values.size());
    }
    std::int32_t GetReading(int, std::int64_t n) const override { return HasReading(n) ? values[n] : 0; }
    std::int64_t ResultCount() const override { return static_cast<std::int64_t>(values.size()); }

private:
    std::vector<std::int32_t> values;
};

TEST(TimeGraphModel, FollowsPageByPageAndScrollsBack) {
    display::TimeGraphModel graph;
    graph.ResetItems();
    graph.EnableItem(0);
    graph.EnableItem(9); // ignored
    Readings store;
    for (int n = 0; n < 45; ++n)
        store.Add(n);
    const auto tick = graph.Tick(store);
    EXPECT_TRUE(tick.redraw);
    EXPECT_TRUE(tick.countChanged);
    EXPECT_EQ(graph.FirstShown(), 30);
    EXPECT_EQ(graph.ShownCount(), 15);
    EXPECT_EQ(graph.Value(0, 0), 30);
    EXPECT_EQ(graph.Value(0, 14), 44);
    EXPECT_EQ(graph.ScrollMax(), 45);

    using Code = display::TimeGraphModel::ScrollCode;
    EXPECT_TRUE(graph.Scroll(Code::LineRight, 0, store));
    EXPECT_EQ(graph.FirstShown(), 44);
    EXPECT_EQ(graph.ShownCount(), 1);
    EXPECT_TRUE(graph.Scroll(Code::PageLeft, 0, store));
    EXPECT_EQ(graph.FirstShown(), 14);
    EXPECT_EQ(graph.ShownCount(), 30);
    EXPECT_TRUE(graph.Scroll(Code::PageLeft, 0, store));
    EXPECT_EQ(graph.FirstShown(), 0);
    EXPECT_FALSE(graph.Scroll(Code::Other, 0, store));
    EXPECT_TRUE(graph.Scroll(Code::ThumbTrack, 500, store));
    EXPECT_EQ(graph.FirstShown(), 44);

    // Scrolled back, the page stays while readings arrive; the count still follows.
    graph.Scroll(Code::ThumbPosition, 0, store);
    store.Add(45);
    const auto later = graph.Tick(store);
    EXPECT_FALSE(later.redraw);
    EXPECT_TRUE(later.countChanged);
    EXPECT_EQ(graph.FirstShown(), 0);
    EXPECT_EQ(graph.ScrollMax(), 46);
}

TEST(TimeGraphModel, ScrolledPastWhatWasAppendedGoesOnFromThePageShown) {
    display::TimeGraphModel graph;
    graph.ResetItems();
    graph.EnableItem(0);
    Readings store;
    for (int n = 0; n < 10; ++n)
        store.Add(n);
    graph.Tick(store);
    graph.Scroll(display::TimeGraphModel::ScrollCode::ThumbPosition, 0, store);
    for (int n = 10; n < 70; ++n)
        store.Add(n);
    graph.Scroll(display::TimeGraphModel::ScrollCode::ThumbPosition, 65, store);
    EXPECT_EQ(graph.NextToFetch(), 65);
    store.Add(70);
    graph.Tick(store);
    EXPECT_EQ(graph.FirstShown(), 65);
    EXPECT_EQ(graph.ShownCount(), 6);
    EXPECT_EQ(graph.Value(0, 5), 70);
}

TEST(GraphScale, ValuesLieInsideThePlot) {
    display::GraphScale scale;
    scale.Set(0, 10, 11, "%");
    EXPECT_EQ(scale.Max(), 100);
    EXPECT_EQ(scale.ValueY(0, 20, 120), 119); // one pixel above the axis
    EXPECT_EQ(scale.ValueY(-5, 20, 120), 119);
    EXPECT_EQ(scale.ValueY(100, 20, 120), 20);
    EXPECT_EQ(scale.ValueY(55, 20, 120), 65);
    EXPECT_EQ(scale.TickY(10, 20, 120), 20);
    display::TimeGraphModel graph;
    graph.scale = scale;
    graph.ResetItems();
    graph.EnableItem(0);
    Readings store;
    store.Add(150);
    graph.Tick(store);
    EXPECT_EQ(graph.Value(0, 0), 100); // drawn at the top
    display::GraphScale flat;
    flat.Set(0, 0, 11, "");
    EXPECT_EQ(flat.ValueY(50, 20, 120), 119);
}

TEST(MinMaxGraphModel, BarsFromTheSmallestToTheLargestWithTheAverage) {
    display::MinMaxGraphModel graph;
    graph.scale.Set(0, 10, 11, "%");
    graph.ResetItems();
    graph.EnableItem(0);
    graph.EnableItem(1);
    EXPECT_FALSE(graph.BarOf(0)); // no reading yet: nothing drawn
    EXPECT_TRUE(graph.AddReading({10, 150, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(graph.AddReading({20, 150, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(graph.AddReading({40, 150, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(graph.AddReading({20, 150, 0, 0, 0, 0, 0, 0})); // only sums change: no repaint
    const auto bar = graph.BarOf(0);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->minimum, 10);
    EXPECT_EQ(bar->maximum, 40);
    EXPECT_EQ(bar->average, 22); // 90 / 4
    const auto capped = graph.BarOf(1);
    EXPECT_EQ(capped->minimum, 100);
    EXPECT_EQ(capped->maximum, 100);
    EXPECT_EQ(capped->average, 100);
    EXPECT_FALSE(graph.BarOf(2));

    display::MinMaxGraphModel three;
    three.scale.Set(0, 10, 11, "%");
    three.ResetItems();
    three.EnableItem(0);
    for (int v : {10, 20, 40})
        three.AddReading({v, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(three.BarOf(0)->average, 23);
}

} // namespace
