// The waveform's ruler: round steps far enough apart for their labels, counted from the trigger, with
// unlabelled ticks between them only where they stay apart; labels in the TIME column's units from the
// trigger, or sample numbers.

#include "display/WaveformRuler.h"

#include "link/BoardModel.h"
#include "platform/RecordingMessageSink.h"
#include "signals/SignalCatalogs.h"
#include "support/TrafficDocument.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceViewSource.h"

#include <gtest/gtest.h>

namespace {

namespace wf = display::waveform;

TEST(WaveformRuler, RoundSteps) {
    const struct {
        double lines;
        std::int64_t step;
    } cases[] = {{0.2, 1}, {1, 1}, {1.01, 2}, {3.8, 5}, {5, 5}, {7, 10}, {532, 1000}, {178828, 200000}};
    for (const auto& c : cases)
        EXPECT_EQ(wf::RoundStep(c.lines), c.step) << c.lines;
}

TEST(WaveformRuler, LabelledTicksFromTheTriggerAndTicksBetweenWhereTheyFit) {
    const struct {
        int zoom;
        std::int32_t first, origin;
        std::int64_t step;
        std::int32_t firstMajor;
        int minorGap; // lines from one unlabelled tick to the next; 0 for none
    } cases[] = {
        {20, 990, 1000, 5, 990, 1},            // every sample is 20 pixels: a tick each
        {20, 990, 1003, 5, 993, 1},            // counted from the trigger, not from the left edge
        {2, 0, 1000, 50, 0, 10},               // 100 pixels a step, a tick every 20 pixels
        {1, 400, 1000, 100, 400, 20},          //
        {-7, 0, 500000, 1000, 0, 200},         // seven samples a pixel
        {-2353, 0, 2000000, 200000, 0, 40000}, // a 4 000 000-sample trace at Zoom to Fit
        {-1, 10, 1000, 100, 100, 20},
    };
    for (const auto& c : cases) {
        wf::Axis axis;
        axis.zoom = c.zoom;
        axis.traceLeft = 126;
        axis.traceWidth = 1700;
        axis.lineCount = 4000000;
        axis.firstLine = c.first;
        const wf::Ruler ruler = wf::MakeRuler(axis, c.origin, 76);
        SCOPED_TRACE("zoom " + std::to_string(c.zoom));
        EXPECT_EQ(ruler.step, c.step);
        ASSERT_FALSE(ruler.major.empty());
        EXPECT_EQ(ruler.major.front().line, c.firstMajor);
        for (std::size_t i = 0; i < ruler.major.size(); ++i) {
            EXPECT_EQ((ruler.major[i].line - c.origin) % c.step, 0);
            EXPECT_EQ(ruler.major[i].x, axis.XOfLine(ruler.major[i].line));
            EXPECT_GE(ruler.major[i].x, axis.traceLeft);
            EXPECT_LT(ruler.major[i].x, axis.TraceRight());
            if (i > 0) {
                EXPECT_GE(ruler.major[i].x - ruler.major[i - 1].x, 76);
            }
        }
        if (c.minorGap == 0) {
            EXPECT_TRUE(ruler.minor.empty());
            continue;
        }
        // Between two labelled ticks: step / gap − 1 unlabelled ones, evenly spaced.
        const std::size_t between = static_cast<std::size_t>(c.step / c.minorGap - 1);
        EXPECT_GE(ruler.minor.size(), (ruler.major.size() - 1) * between);
        const std::int64_t gap = axis.XOfLine(c.firstMajor + c.minorGap) - axis.XOfLine(c.firstMajor);
        EXPECT_GE(gap, 5);
    }
    // A short trace: no tick past its last sample.
    wf::Axis axis;
    axis.zoom = 20;
    axis.traceLeft = 126;
    axis.traceWidth = 1700;
    axis.lineCount = 12;
    const wf::Ruler ruler = wf::MakeRuler(axis, 0, 76);
    ASSERT_EQ(ruler.major.size(), 3u);
    EXPECT_EQ(ruler.major.back().line, 10);
    EXPECT_EQ(ruler.minor.size(), 12u - 3u);
}

TEST(WaveformRuler, LabelsAreTimesFromTheTriggerOrSampleNumbers) {
    const analyzer::BoardCapabilities board(analyzer::kOsprey, false, analyzer::kPci, 0);
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(board);
    platform::RecordingMessageSink messages;
    trace::TraceDocContext context;
    context.catalogs = &catalogs;
    context.board = board;
    context.messages = &messages;
    trace::CVantorDoc doc(context, false);
    // 30 ns between samples; the trigger at index 1000.
    testsupport::FillDocumentWithTraffic(doc, {}, 1000, 999, 30u << 2);
    trace::ListingContext listing = trace::TraceViewSource(doc, false).MakeListingContext();
    const struct {
        std::int32_t sample;
        const char* time;
        const char* number;
    } cases[] = {
        {1000, "0ns", "0"},       {1100, "3.000us", "100"}, {900, "-3.000us", "-100"},
        {0, "-30.00us", "-1000"}, {1001, "30ns", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wf::RulerLabel(listing, c.sample, false), c.time);
        EXPECT_EQ(wf::RulerLabel(listing, c.sample, true), c.number);
    }
    // Without a trigger there is no time from it: the sample numbers stand in.
    listing.trigger = -1;
    EXPECT_EQ(wf::RulerLabel(listing, 1100, false), "100");
}

} // namespace
