#include "display/WaveformText.h"

#include "display/BusRowWalk.h"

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

// A Waveform list of the small PCI catalog plus a sample-number signal over PAR, over 64 samples:
// AD[7:0] is 11 for samples 0..7, 22 for 8..11 and 33 after; C/BE reads Mem Rd before sample 8 and
// I/O Rd from there; PAR toggles; every sample is an address phase, so COMMAND shows.
class WaveformTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        SmallCatalog(catalogs);
        DecodedSignal sample;
        sample.name = "SAMPLE";
        sample.decodeKind = 6;
        sample.show = {1, 1, 1};
        sample.anchor = "AD[7:0]";
        sample.patterns = {Pattern("Any", 86, "x")};
        catalogs.DecodedSignals().push_back(sample);
        BuildDefault(list, catalogs, kPci32, kSamples, ListKind::Waveform);
        records = Records(kSamples);
        for (std::uint32_t i = 0; i < kSamples; ++i) {
            SetSampleBits(records, i, 0, 8, i < 8 ? 0x11 : (i < 12 ? 0x22 : 0x33));
            SetSampleBits(records, i, 64, 4, i < 8 ? 0x6 : 0x2);
            SetSampleBit(records, i, 86, i % 2 == 1);
            SetSampleBit(records, i, kAddressPhaseBit);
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

TEST_F(WaveformTextTest, TransitionsWherePackedValuesChangeAndAtEverySampleNumber) {
    const struct {
        const char* row;
        std::uint32_t sample;
        bool transition;
    } cases[] = {
        {"AD[7:0]", 0, false}, {"AD[7:0]", 7, false},  {"AD[7:0]", 8, true}, {"AD[7:0]", 12, true},
        {"COMMAND", 5, false}, {"COMMAND", 8, true},   {"SAMPLE", 3, true},  {"SAMPLE", 4, true},
        {"PAR", 1, true},      {"AD[7:0]", 64, false},
    };
    // A walk over the sample before and the sample itself, as the pane walks a trace without filter.
    const auto transitionAt = [&](const SignalDef& row, std::uint32_t sample) {
        if (sample == 0 || sample >= row.NumSamples())
            return false;
        wf::BusRowWalk walk(row, false);
        walk.Next(0, sample - 1);
        return walk.Next(1, sample);
    };
    for (const auto& c : cases)
        EXPECT_EQ(transitionAt(Row(c.row), c.sample), c.transition) << c.row << " at " << c.sample;
}

// The one-pass walk the pane draws with: transitions against the line before, seeded with the sample
// left of the span, and under a filter against the sample shown before, not the one before in time.
TEST_F(WaveformTextTest, RowWalkFindsTransitionsAgainstTheLineShownBefore) {
    const auto walk = [&](const char* row, std::vector<std::uint32_t> samples, int before = -1) {
        wf::BusRowWalk w(Row(row), false);
        if (before >= 0)
            w.Before(static_cast<std::uint32_t>(before));
        std::vector<std::uint32_t> at;
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (w.Next(static_cast<std::int32_t>(i), samples[i]))
                at.push_back(samples[i]);
        return at;
    };
    using At = std::vector<std::uint32_t>;
    EXPECT_EQ(walk("AD[7:0]", {6, 7, 8, 9, 10, 11, 12, 13}), (At{8, 12}));
    // The first line on screen has nothing to its left unless seeded.
    EXPECT_EQ(walk("AD[7:0]", {8, 9}), (At{}));
    EXPECT_EQ(walk("AD[7:0]", {8, 9}, 7), (At{8}));
    // Every second sample shown: 6 and 10 differ although no line shows the change at 8.
    EXPECT_EQ(walk("AD[7:0]", {2, 4, 6, 10, 14}), (At{10, 14}));
    EXPECT_EQ(walk("SAMPLE", {0, 1, 2}), (At{1, 2}));
    EXPECT_EQ(walk("COMMAND", {6, 7, 8, 9}), (At{8}));
}

TEST_F(WaveformTextTest, ValueRunsFollowTheLinesShown) {
    const auto identity = [](std::int32_t line) { return line; };
    using Runs = std::vector<std::tuple<std::int32_t, std::int32_t, std::string>>;
    const auto flat = [](const std::vector<wf::ValueRun>& runs) {
        Runs out;
        for (const auto& r : runs)
            out.emplace_back(r.firstLine, r.endLine, r.text);
        return out;
    };
    EXPECT_EQ(flat(wf::ValueRuns(context, Row("AD[7:0]"), 0, 16, identity)),
              (Runs{{0, 8, "11"}, {8, 12, "22"}, {12, 16, "33"}}));
    EXPECT_EQ(flat(wf::ValueRuns(context, Row("COMMAND"), 4, 16, identity)),
              (Runs{{4, 8, "Mem Rd"}, {8, 16, "I/O Rd"}}));
    EXPECT_EQ(flat(wf::ValueRuns(context, Row("SAMPLE"), 9, 12, identity)),
              (Runs{{9, 10, "-1"}, {10, 11, "0"}, {11, 12, "1"}}));
    // Under a filter showing every second sample, the runs count display lines.
    const auto everySecond = [](std::int32_t line) { return 2 * line; };
    EXPECT_EQ(flat(wf::ValueRuns(context, Row("AD[7:0]"), 0, 8, everySecond)),
              (Runs{{0, 4, "11"}, {4, 6, "22"}, {6, 8, "33"}}));
    // The samples end the last run.
    EXPECT_EQ(flat(wf::ValueRuns(context, Row("AD[7:0]"), 60, 70, identity)), (Runs{{60, 64, "33"}}));
    // Runs too short to label keep their place but get no text.
    EXPECT_EQ(flat(wf::ValueRuns(context, Row("AD[7:0]"), 0, 16, identity, 5)),
              (Runs{{0, 8, "11"}, {8, 12, ""}, {12, 16, ""}}));
}

TEST(WaveformSpan, NoTracesUntilEverySampleOfTheSpanHasArrived) {
    const auto identity = [](std::int32_t line) { return line; };
    const auto firstBlock = [](std::int32_t sample) { return sample < 32; };
    EXPECT_EQ(wf::FirstMissingSample(0, 31, identity, firstBlock), -1);
    EXPECT_EQ(wf::FirstMissingSample(20, 40, identity, firstBlock), 32);
    const auto everySecond = [](std::int32_t line) { return 2 * line; };
    EXPECT_EQ(wf::FirstMissingSample(10, 20, everySecond, firstBlock), 32);
    EXPECT_EQ(wf::FirstMissingSample(0, 15, everySecond, firstBlock), -1);
}

} // namespace
