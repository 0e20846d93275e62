// The page arithmetic of printing a trace: the Print Trace dialog's range checks, and how the listing
// and the waveform are cut into pages.

#include "display/PrintLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace display::print;

TEST(PrintRange, ChecksStartThenEndThenOrder) {
    const SampleRange range = PrintableRange(100, 200, false);
    EXPECT_EQ(range.first, -100);
    EXPECT_EQ(range.last, 200);
    const struct {
        int start, end;
        const char* message;
    } cases[] = {
        {-5, -10, "End sample must be >= start sample."},
        {-101, 300, "Start sample of -101 must be between -100 and 200."},
        {201, 0, "Start sample of 201 must be between -100 and 200."},
        {0, 201, "End sample of 201 must be between -100 and 200."},
        {-100, 200, ""},
        {7, 7, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckRange(c.start, c.end, range), c.message) << c.start << ".." << c.end;
}

TEST(PrintRange, PowerZoomOffersItsOwnRangeAndNeedsNoFetch) {
    const SampleRange range = PrintableRange(100, 200, true);
    EXPECT_EQ(range.first, -255);
    EXPECT_EQ(range.last, 256);
    EXPECT_EQ(CheckRange(-255, 256, range), "");
    EXPECT_FALSE(NeedsFetch(true, 511));
    EXPECT_FALSE(NeedsFetch(false, 0));
    EXPECT_TRUE(NeedsFetch(false, 1));
    EXPECT_EQ(FetchPercent(0, 0), 100);
    EXPECT_EQ(FetchPercent(37, 100), 37);
}

// A US letter page at 300 dpi less the margins the printer keeps.
constexpr int kWidth = 2400;
constexpr int kHeight = 3150;

TEST(ListingPages, ScaleWidthToPagePutsEveryColumnOnOnePageAcross) {
    const std::vector<int> wide(30, 80); // 2400 units, far beyond 900
    const ListingLayout fit = LayoutListing(kWidth, kHeight, 60, wide, true, false, 1000);
    ASSERT_EQ(fit.pageColumns.size(), 1u);
    EXPECT_EQ(fit.pageColumns[0].end, 30u);
    EXPECT_DOUBLE_EQ(fit.scale, 2400.0 / (60 + 1 + 2400));
    // Rows: (3150 − 2 × 157 − 18s) div 14s.
    EXPECT_EQ(fit.rowsPerPage, static_cast<int>((kHeight - 2 * 157 - 18 * fit.scale) / (14 * fit.scale)));
    EXPECT_EQ(fit.pageCount, 1 + (1000 - 1) / fit.rowsPerPage);
}

TEST(ListingPages, WithoutScalingColumnsBeyond900UnitsGoToFurtherPageColumns) {
    // 61 + 4 × 200 = 861 fits, the fifth column starts the second page column.
    const std::vector<int> widths = {200, 200, 200, 200, 200, 200, 1000, 50};
    const ListingLayout layout = LayoutListing(kWidth, kHeight, 60, widths, false, false, 500);
    ASSERT_EQ(layout.pageColumns.size(), 4u);
    EXPECT_EQ(layout.pageColumns[0].first, 0u);
    EXPECT_EQ(layout.pageColumns[0].end, 4u);
    EXPECT_EQ(layout.pageColumns[1].first, 4u);
    EXPECT_EQ(layout.pageColumns[1].end, 6u);
    EXPECT_EQ(layout.pageColumns[2].end, 7u) << "a column wider than the page has one of its own";
    EXPECT_EQ(layout.pageColumns[3].first, 7u);
    EXPECT_DOUBLE_EQ(layout.scale, 2400.0 / 900);
    const int blocks = 1 + (500 - 1) / layout.rowsPerPage;
    EXPECT_EQ(layout.pageCount, 4 * blocks);

    // Page 2 is the second page column of the first row block; page 5 the first of the second.
    const ListingPage two = ListingPageOf(layout, 2);
    EXPECT_EQ(two.pageColumn, 1u);
    EXPECT_EQ(two.firstLine, 0);
    EXPECT_EQ(two.lastLine, layout.rowsPerPage - 1);
    const ListingPage five = ListingPageOf(layout, 5);
    EXPECT_EQ(five.pageColumn, 0u);
    EXPECT_EQ(five.firstLine, layout.rowsPerPage);
    const ListingPage last = ListingPageOf(layout, layout.pageCount);
    EXPECT_EQ(last.pageColumn, 3u);
    EXPECT_EQ(last.lastLine, 499);
}

TEST(ListingPages, LandscapeTakes1350UnitsAndAnEmptyRangeOnePage) {
    const std::vector<int> widths(6, 200);
    const ListingLayout landscape = LayoutListing(3150, 2400, 60, widths, false, true, 0);
    EXPECT_EQ(landscape.pageColumns.size(), 1u);
    EXPECT_EQ(landscape.pageCount, 1);
    EXPECT_DOUBLE_EQ(landscape.scale, 3150.0 / 1350);
}

TEST(WaveformPages, SignalPagesDownAndSampleBlocksAcross) {
    // 300 dpi: s = 2.5; the body is 3150 − 2 × 157 = 2836 high, less 17s for the header strip.
    const std::vector<int> heights(100, 20); // 51 printer pixels a row
    const WaveformLayout layout = LayoutWaveform(kWidth, kHeight, 300, 20, heights, 75, 50, 1000);
    EXPECT_DOUBLE_EQ(layout.scale, 2.5);
    EXPECT_EQ(layout.zoom, 20);
    const int perPage = static_cast<int>((2836 - 17 * 2.5) / 51);
    ASSERT_EQ(layout.signalPageStarts.size(), static_cast<std::size_t>((100 + perPage - 1) / perPage));
    EXPECT_EQ(layout.signalPageStarts[1], static_cast<std::size_t>(perPage));
    EXPECT_EQ(layout.traceWidth, 2400 - static_cast<int>(125 * 2.5));
    EXPECT_EQ(layout.samplesPerPage, layout.traceWidth / 20);
    const int blocks = (1000 - 1) / layout.samplesPerPage + 1;
    EXPECT_EQ(layout.pageCount, static_cast<int>(layout.signalPageStarts.size()) * blocks);

    const WaveformPage two = WaveformPageOf(layout, 2, 1000);
    EXPECT_EQ(two.firstSignal, static_cast<std::size_t>(perPage));
    EXPECT_EQ(two.firstSample, 0);
    const WaveformPage next = WaveformPageOf(layout, 3, 1000);
    EXPECT_EQ(next.firstSignal, 0u);
    EXPECT_EQ(next.firstSample, layout.samplesPerPage);
    EXPECT_EQ(WaveformPageOf(layout, layout.pageCount, 1000).lastSample, 999);
}

TEST(WaveformPages, ZoomFollowsThePrinterResolution) {
    EXPECT_EQ(PrintZoom(20, 600), 40);
    EXPECT_EQ(PrintZoom(-7, 600), -14);
    EXPECT_EQ(PrintZoom(1, 150), 1) << "never 0";
    EXPECT_EQ(PrintZoom(5, 0), 5) << "300 dpi when the printer does not tell";
    const WaveformLayout hidden = LayoutWaveform(kWidth, kHeight, 0, 20, {20, 0, 0, 20}, 75, 50, 10);
    EXPECT_EQ(hidden.signalPageStarts.size(), 1u);
    EXPECT_EQ(hidden.pageCount, 1);
}

} // namespace
