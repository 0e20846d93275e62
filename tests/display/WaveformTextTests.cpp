#include "display/WaveformText.h"

#include "display/WaveformScan.h"
#include "trace/ChangeSummary.h"

#include "link/BoardModel.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalList.h"
#include "signals/SignalListFixtures.h"
#include "signals/SignalUpdate.h"

#include <gtest/gtest.h>

namespace {

namespace wf = display::waveform;
using namespace signals;
using namespace signals::testing;

const analyzer::BoardCapabilities kPci32(analyzer::kOsprey, false, 0, 0);
constexpr std::uint32_t kSamples = 64;
constexpr int kAddressPhaseBit = 95;

// A Waveform list of the small PCI catalog plus a sample-number signal over PAR and a DATA8 signal over
// AD, over 64 samples: AD[7:0] is 11 for samples 0..7, 22 for 8..11 and 33 after; C/BE reads Mem Rd
// before sample 8 and I/O Rd from there, except for byte lane 0 disabled at 44 and 45; PAR toggles;
// samples 40..47 are data phases (DATA8 shows, COMMAND does not), all others address phases.
class WaveformTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        SmallCatalog(catalogs);
        DecodedSignal sample;
        sample.name = "SAMPLE";
        sample.decodeKind = signals::DecodeKind::Sample;
        sample.show = {1, 1, 1};
        sample.anchor = "AD[7:0]";
        sample.patterns = {Pattern("Any", 86, "x")};
        catalogs.DecodedSignals().push_back(sample);
        DecodedSignal data;
        data.name = "DATA8";
        data.decodeKind = signals::DecodeKind::Data;
        data.show = {1, 1, 1};
        data.anchor = "AD[7:0]";
        data.patterns = {Pattern("00", 0, "xxxxxxxx")};
        catalogs.DecodedSignals().push_back(data);
        BuildDefault(list, catalogs, kPci32, kSamples, ListKind::Waveform);
        records = Records(kSamples);
        for (std::uint32_t i = 0; i < kSamples; ++i) {
            SetSampleBits(records, i, 0, 8, i < 8 ? 0x11 : (i < 12 ? 0x22 : 0x33));
            SetSampleBits(records, i, 64, 4, i < 8 ? 0x6 : (i == 44 || i == 45 ? 0x3 : 0x2));
            SetSampleBit(records, i, 86, i % 2 == 1);
            SetSampleBit(records, i, kAddressPhaseBit, i < 40 || i > 47);
        }
        UpdateFromSamples(list, 0, kSamples, records.data());
        context.list = &list;
        context.records = records.data();
        context.sampleCount = kSamples;
        context.sampleNumberOffset = -10;
        context.trigger = 10;
        context.board = kPci32;
    }

    const SignalDef& Row(const std::string& title) const {
        for (const auto& s : list)
            if (s->EffectiveHeight() > 0 && (s->grouped ? s->groupName : s->name) == title)
                return *s;
        ADD_FAILURE() << "no row " << title;
        return list[0];
    }

    SignalCatalogs catalogs;
    SignalList list;
    std::vector<std::uint8_t> records;
    trace::ListingContext context;

    // The row scanned over lines first .. first + count − 1 at 10 pixels a line, the lines being the
    // samples or those of `lineMap`; the line left of the span is known unless `beforeKnown` is false.
    wf::BusRow Scan(const SignalDef& row, std::int32_t first, std::int32_t count,
                    const std::vector<std::int32_t>* lineMap = nullptr, bool beforeKnown = true,
                    int minLabel = 1) const {
        trace::ChangeSummary lines;
        lines.Build(records.data(), lineMap ? static_cast<std::uint32_t>(lineMap->size()) : kSamples,
                    lineMap ? lineMap->data() : nullptr);
        wf::Axis axis;
        axis.zoom = 10;
        axis.traceWidth = count * 10;
        axis.lineCount = static_cast<std::int32_t>(lines.Count());
        axis.firstLine = first;
        return wf::ScanBus(wf::SpanScan(lines, axis, beforeKnown), context, row, minLabel);
    }
    // The lines of a scan's transitions.
    static std::vector<std::int32_t> EdgeLines(const wf::BusRow& row, std::int32_t first) {
        std::vector<std::int32_t> lines;
        for (int x : row.edges)
            lines.push_back(first + x / 10);
        return lines;
    }
    using Runs = std::vector<std::tuple<std::int32_t, std::int32_t, std::string>>;
    static Runs Labels(const wf::BusRow& row) {
        Runs out;
        for (const auto& l : row.labels)
            out.emplace_back(l.firstLine, l.endLine, l.text);
        return out;
    }
};

TEST_F(WaveformTextTest, ValueColumnAtMarker1) {
    const struct {
        const char* row;
        std::int32_t marker;
        const char* text;
    } cases[] = {
        {"AD[7:0]", 5, "11"},     {"AD[7:0]", 9, "22"},     {"PAR", 5, "1"},     {"PAR", 6, "0"},
        {"COMMAND", 5, "Mem Rd"}, {"COMMAND", 8, "I/O Rd"}, {"SAMPLE", 5, "-5"}, {"SAMPLE", 12, "2"},
        {"AD[7:0]", -1, ""},      {"AD[7:0]", 64, ""},      {"PAR", 1000, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wf::ValueColumnText(context, Row(c.row), c.marker), c.text) << c.row << " at " << c.marker;

    // Members after a group's Start have no row and no value.
    const std::size_t ad = list.IndexOf(&Row("AD[7:0]"));
    EXPECT_EQ(wf::ValueColumnText(context, list[ad + 1], 5), "");
    // A filter does not turn the value at marker 1 into a time since a row above.
    context.filtered = true;
    context.previousSample = 3;
    EXPECT_EQ(wf::ValueColumnText(context, Row("AD[7:0]"), 5), "11");
}

TEST_F(WaveformTextTest, TransitionsWhereTheBitsOfTheCellChangeAndAtEverySampleNumber) {
    const struct {
        const char* row;
        std::uint32_t sample;
        bool transition;
    } cases[] = {
        {"AD[7:0]", 7, false}, {"AD[7:0]", 8, true}, {"AD[7:0]", 12, true}, {"AD[7:0]", 40, false},
        {"COMMAND", 5, false}, {"COMMAND", 8, true}, {"COMMAND", 40, true}, {"COMMAND", 48, true},
        {"DATA8", 40, true},   {"DATA8", 41, false}, {"DATA8", 44, true},   {"DATA8", 46, true},
        {"SAMPLE", 3, true},   {"SAMPLE", 4, true},  {"PAR", 1, true},
    };
    // The sample before and the sample itself, as the pane scans a trace without filter.
    for (const auto& c : cases) {
        const auto first = static_cast<std::int32_t>(c.sample) - 1;
        EXPECT_EQ(EdgeLines(Scan(Row(c.row), first, 2), first) == std::vector<std::int32_t>{first + 1},
                  c.transition)
            << c.row << " at " << c.sample;
    }
}

// Transitions against the line shown before: seeded with the line left of the span when it is known,
// and under a filter against the sample shown before, not the one before in time.
TEST_F(WaveformTextTest, TransitionsAgainstTheLineShownBefore) {
    using At = std::vector<std::int32_t>;
    const auto at = [&](const char* row, std::vector<std::int32_t> samples, bool beforeKnown = true) {
        const wf::BusRow scanned =
            Scan(Row(row), 1, static_cast<std::int32_t>(samples.size()) - 1, &samples, beforeKnown);
        At found;
        for (std::int32_t line : EdgeLines(scanned, 1))
            found.push_back(samples[static_cast<std::size_t>(line)]);
        return found;
    };
    EXPECT_EQ(at("AD[7:0]", {5, 6, 7, 8, 9, 10, 11, 12, 13}), (At{8, 12}));
    // The line left of the span counts once it has arrived: a run that goes on from it is labelled from
    // its start, one that may not is labelled from the left edge.
    std::vector<std::int32_t> lines{8, 9, 10};
    EXPECT_EQ(Labels(Scan(Row("AD[7:0]"), 1, 2, &lines)), (Runs{{0, 3, "22"}}));
    EXPECT_EQ(Labels(Scan(Row("AD[7:0]"), 1, 2, &lines, false)), (Runs{{1, 3, "22"}}));
    // Every second sample shown: 6 and 10 differ although no line shows the change at 8.
    EXPECT_EQ(at("AD[7:0]", {0, 2, 4, 6, 10, 14}), (At{10, 14}));
    EXPECT_EQ(at("SAMPLE", {0, 1, 2}), (At{2}));
    EXPECT_EQ(at("COMMAND", {5, 6, 7, 8, 9}), (At{8}));
}

TEST_F(WaveformTextTest, LabelsCoverTheRunsOfEqualCellsAndNothingWhereTheCellIsEmpty) {
    EXPECT_EQ(Labels(Scan(Row("AD[7:0]"), 0, 16)), (Runs{{0, 8, "11"}, {8, 12, "22"}, {12, 64, "33"}}));
    // COMMAND shows only in address phases; the run cut by the left edge reaches back to its start.
    EXPECT_EQ(Labels(Scan(Row("COMMAND"), 4, 50)),
              (Runs{{0, 8, "Mem Rd"}, {8, 40, "I/O Rd"}, {48, 64, "I/O Rd"}}));
    // DATA8 only in data phases, and not where its one byte lane is disabled.
    EXPECT_EQ(Labels(Scan(Row("DATA8"), 30, 30)), (Runs{{40, 44, "33"}, {46, 48, "33"}}));
    EXPECT_EQ(Labels(Scan(Row("SAMPLE"), 9, 3)), (Runs{{9, 10, "-1"}, {10, 11, "0"}, {11, 12, "1"}}));
    // Under a filter showing every second sample, the runs count display lines.
    std::vector<std::int32_t> everySecond;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kSamples); i += 2)
        everySecond.push_back(i);
    EXPECT_EQ(Labels(Scan(Row("AD[7:0]"), 0, 8, &everySecond)),
              (Runs{{0, 4, "11"}, {4, 6, "22"}, {6, 32, "33"}}));
    // Runs too narrow for a label get none.
    EXPECT_EQ(Labels(Scan(Row("AD[7:0]"), 0, 16, nullptr, true, 45)), (Runs{{0, 8, "11"}}));
}

} // namespace
