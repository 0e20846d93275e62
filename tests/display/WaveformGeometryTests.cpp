#include "display/WaveformGeometry.h"

#include <gtest/gtest.h>

namespace {

namespace wf = display::waveform;

// The controls that go out, with the out limit of a trace that fits at −7.
int ZoomOut(int zoom) {
    return wf::ZoomOut(zoom);
}
int ZoomBarLineLeft(int zoom) {
    return wf::ZoomBarLineLeft(zoom);
}
int ZoomBarPageLeft(int zoom) {
    return wf::ZoomBarPageLeft(zoom);
}
int ZoomFromThumb(int position) {
    return wf::ZoomFromThumb(position);
}

TEST(WaveformZoom, StepsAtTheirEdgesNeverReachZero) {
    const struct {
        int (*step)(int);
        const char* name;
        int from, to;
    } cases[] = {
        {wf::ZoomIn, "in", -5, 1},
        {wf::ZoomIn, "in", -7, -2},
        {wf::ZoomIn, "in", 20, 25},
        {wf::ZoomIn, "in", 398, 400},
        {wf::ZoomIn, "in", 400, 400},
        {ZoomOut, "out", 5, -1},
        {ZoomOut, "out", 4, -1},
        {ZoomOut, "out", 3, -2},
        {ZoomOut, "out", -4, -7},
        {ZoomOut, "out", -6, -7},
        {ZoomOut, "out", -7, -7},
        {ZoomBarLineLeft, "line left", 1, -2},
        {ZoomBarLineLeft, "line left", -6, -7},
        {ZoomBarLineLeft, "line left", -7, -7},
        {wf::ZoomBarLineRight, "line right", -1, 1},
        {wf::ZoomBarLineRight, "line right", -2, -1},
        {wf::ZoomBarLineRight, "line right", 400, 400},
        {ZoomBarPageLeft, "page left", 5, -2},
        {ZoomBarPageLeft, "page left", -3, -7},
        {ZoomBarPageLeft, "page left", -7, -7},
        {wf::ZoomBarPageRight, "page right", -5, 1},
        {wf::ZoomBarPageRight, "page right", 397, 400},
        {wf::ZoomBarPageRight, "page right", 400, 400},
        {ZoomFromThumb, "thumb", 0, 1},
        {ZoomFromThumb, "thumb", -9, -7},
        {ZoomFromThumb, "thumb", 500, 400},
        {ZoomFromThumb, "thumb", 33, 33},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.step(c.from), c.to) << c.name << " from " << c.from;

    // Walking every control across the whole range never lands on 0 or outside it.
    for (auto step : {wf::ZoomIn, ZoomOut, ZoomBarLineLeft, wf::ZoomBarLineRight, ZoomBarPageLeft,
                      wf::ZoomBarPageRight}) {
        for (int zoom = wf::kMinZoom; zoom <= wf::kMaxZoom; ++zoom) {
            if (zoom == 0)
                continue;
            const int next = step(zoom);
            EXPECT_NE(next, 0) << "from " << zoom;
            EXPECT_GE(next, wf::kMinZoom);
            EXPECT_LE(next, wf::kMaxZoom);
        }
    }
    EXPECT_FALSE(wf::CanZoomIn(400));
    EXPECT_FALSE(wf::CanZoomOut(-7));
    EXPECT_TRUE(wf::CanZoomOut(-6));
}

// Beyond −7 the controls go on through 10, 15, 20, 30, 50, 70, 100, ... samples per pixel out to the
// limit that shows the whole trace, and come back to −7 without skipping it.
TEST(WaveformZoom, BeyondMinusSevenOutToTheWholeTrace) {
    // 4 000 000 lines in 1700 pixels: 2353 per pixel at the most.
    const int limit = wf::OutLimit(4000000, 1700);
    EXPECT_EQ(limit, -2353);
    EXPECT_EQ(wf::OutLimit(10000, 1700), -7);
    EXPECT_EQ(wf::FitZoom(10000, 1700), -6);
    EXPECT_EQ(wf::FitZoom(511, 1700), 3);
    EXPECT_EQ(wf::FitZoom(2, 1700), 400);
    EXPECT_EQ(wf::FitZoom(1700, 1700), 1);
    EXPECT_EQ(wf::FitZoom(1701, 1700), -2);
    EXPECT_EQ(wf::FitZoom(0, 1700), wf::kDefaultZoom);

    const struct {
        int (*step)(int, int);
        const char* name;
        int from, to;
    } out[] = {
        {wf::ZoomOut, "out", -6, -7},
        {wf::ZoomOut, "out", -7, -15},
        {wf::ZoomOut, "out", -10, -20},
        {wf::ZoomOut, "out", -1500, -2353},
        {wf::ZoomOut, "out", -2353, -2353},
        {wf::ZoomBarLineLeft, "line", -7, -10},
        {wf::ZoomBarLineLeft, "line", -70, -100},
        {wf::ZoomBarLineLeft, "line", -2000, -2353},
        {wf::ZoomBarPageLeft, "page", -3, -7},
        {wf::ZoomBarPageLeft, "page", -7, -15},
        {wf::ZoomBarPageLeft, "page", -2000, -2353},
    };
    for (const auto& c : out)
        EXPECT_EQ(c.step(c.from, limit), c.to) << c.name << " from " << c.from;
    const struct {
        int (*step)(int);
        const char* name;
        int from, to;
    } in[] = {
        {wf::ZoomIn, "in", -2353, -1500},
        {wf::ZoomIn, "in", -15, -7},
        {wf::ZoomIn, "in", -10, -7},
        {wf::ZoomIn, "in", -7, -2},
        {wf::ZoomBarLineRight, "line", -2353, -2000},
        {wf::ZoomBarLineRight, "line", -10, -7},
        {wf::ZoomBarPageRight, "page", -30, -15},
        {wf::ZoomBarPageRight, "page", -15, -7},
    };
    for (const auto& c : in)
        EXPECT_EQ(c.step(c.from), c.to) << c.name << " from " << c.from;
    EXPECT_TRUE(wf::CanZoomOut(-7, limit));
    EXPECT_FALSE(wf::CanZoomOut(limit, limit));

    // The bar: one position per level, the limit last; positions and zooms round-trip.
    EXPECT_EQ(wf::ZoomBarPosition(-10), -8);
    EXPECT_EQ(wf::ZoomBarPosition(-15), -9);
    EXPECT_EQ(wf::ZoomBarPosition(20), 20);
    const int minimum = wf::ZoomBarMinimum(limit);
    EXPECT_EQ(minimum, -7 - 16); // 10 .. 2000, then the limit
    EXPECT_EQ(wf::ZoomFromThumb(minimum, limit), limit);
    EXPECT_EQ(wf::ZoomFromThumb(minimum - 5, limit), limit);
    EXPECT_EQ(wf::ZoomBarMinimum(-7), -7);
    for (int position = minimum; position <= wf::kMaxZoom; ++position) {
        const int zoom = wf::ZoomFromThumb(position, limit);
        ASSERT_NE(zoom, 0);
        if (position != 0) {
            EXPECT_EQ(wf::ZoomBarPosition(zoom), position) << "position " << position;
        }
    }
    // Walking out by lines visits every position once, and back in as well (−1 only on the way in).
    int zoom = 400, steps = 0;
    while (wf::CanZoomOut(zoom, limit) && steps < 1000)
        zoom = wf::ZoomBarLineLeft(zoom, limit), ++steps;
    EXPECT_EQ(zoom, limit);
    EXPECT_EQ(steps, 400 + 6 + 16 - 1);
    for (steps = 0; wf::CanZoomIn(zoom) && steps < 1000; ++steps)
        zoom = wf::ZoomBarLineRight(zoom);
    EXPECT_EQ(steps, 400 + 7 + 16 - 1);
}

// Zooming keeps the point under the anchor (the centre, marker 1, the pointer) in place; a drag moves the
// trace by its pixels.
TEST(WaveformAxis, ZoomAboutAnAnchorAndDrag) {
    const struct {
        int from, to;
        std::int32_t first;
        int offset;
        int anchor;
    } cases[] = {
        {20, 25, 1000, 0, 626},     {20, 1, 1000, 7, 300},      {1, -7, 5000, 0, 900},
        {-7, -150, 500000, 0, 626}, {-150, 20, 50000, 0, 1000}, {-2, 3, 20000, 0, 127},
    };
    for (const auto& c : cases) {
        wf::Axis axis;
        axis.traceLeft = 126;
        axis.traceWidth = 1000;
        axis.lineCount = 1000000;
        axis.zoom = c.from;
        axis.firstLine = c.first;
        axis.pixelOffset = c.offset;
        const std::int32_t before = axis.LineAt(c.anchor);
        axis.ZoomAbout(c.to, c.anchor);
        EXPECT_EQ(axis.zoom, c.to);
        // At a coarser zoom the anchor's pixel holds |Zoom| lines, the one before among them.
        const std::int32_t after = axis.LineAt(c.anchor);
        EXPECT_LE(std::abs(after - before), std::max(wf::SamplesPerPixel(c.to), wf::SamplesPerPixel(c.from)))
            << c.from << " to " << c.to;
    }
    // Near the start the trace cannot move right of its first line.
    wf::Axis axis;
    axis.traceLeft = 126;
    axis.traceWidth = 1000;
    axis.lineCount = 1000000;
    axis.zoom = 20;
    axis.firstLine = 2;
    axis.ZoomAbout(1, 626);
    EXPECT_EQ(axis.firstLine, 0);
    // Zoom to Fit shows it all from the start.
    axis.Fit();
    EXPECT_EQ(axis.zoom, -1000);
    EXPECT_EQ(axis.firstLine, 0);
    EXPECT_EQ(axis.LastVisibleLine(), 999999);

    axis.zoom = 20;
    axis.firstLine = 100;
    axis.ScrollByPixels(-30); // dragged left: later lines come in
    EXPECT_EQ(axis.firstLine, 101);
    EXPECT_EQ(axis.pixelOffset, 10);
    axis.ScrollByPixels(10'000'000);
    EXPECT_EQ(axis.firstLine, 0);
    axis.zoom = -7;
    axis.firstLine = 700;
    axis.ScrollByPixels(-10);
    EXPECT_EQ(axis.firstLine, 770);
    axis.ScrollByPixels(-10'000'000);
    EXPECT_EQ(axis.firstLine, axis.MaxFirstLine());
}

TEST(WaveformAxis, VisibleSamplesAtPositiveAndCompressedZoom) {
    const struct {
        int width, zoom;
        std::int32_t visible;
    } cases[] = {
        {1000, 20, 50},   {1019, 20, 50},   {1000, 400, 2}, {100, 400, 0},
        {1000, -7, 7000}, {1000, -1, 1000}, {1000, 0, 0},   {0, 20, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wf::VisibleSamples(c.width, c.zoom), c.visible) << c.width << " at " << c.zoom;
    EXPECT_EQ(wf::TraceWidth(1200, 75, 50), 1075);
    EXPECT_EQ(wf::TraceWidth(100, 75, 50), 0);
}

wf::Axis MakeAxis(int zoom, std::int32_t first, int offset, std::int32_t lines = 100000) {
    wf::Axis axis;
    axis.zoom = zoom;
    axis.traceLeft = 126;
    axis.traceWidth = 1000;
    axis.firstLine = first;
    axis.pixelOffset = offset;
    axis.lineCount = lines;
    return axis;
}

TEST(WaveformAxis, FirstSampleLosesThePixelOffset) {
    const wf::Axis axis = MakeAxis(20, 10, 5);
    EXPECT_EQ(axis.FirstSampleWidth(), 15);
    EXPECT_EQ(axis.XOfLine(10), 121);
    EXPECT_EQ(axis.XOfLine(11), 126 + 15);
    EXPECT_EQ(axis.XOfLine(12), 126 + 35);
    // The first sample's edge is scrolled out, the second one is the first line drawn on screen.
    EXPECT_FALSE(axis.ShowsLine(10));
    EXPECT_TRUE(axis.ShowsLine(11));
    // 1000 pixels from offset 5 reach into line 10 + 1004 / 20 = 60.
    EXPECT_EQ(axis.LastVisibleLine(), 60);
    EXPECT_FALSE(axis.ShowsLine(61));
}

TEST(WaveformAxis, SampleUnderThePointer) {
    const struct {
        int zoom;
        std::int32_t first;
        int offset;
        int x;
        std::int32_t line;
    } cases[] = {
        // The nearest sample edge wins: the left half of a sample picks it, the right half the next.
        {20, 10, 0, 126, 10},
        {20, 10, 0, 135, 10},
        {20, 10, 0, 136, 11},
        {20, 10, 0, 146, 11},
        // With a pixel offset the half-hidden first sample is never picked.
        {20, 10, 5, 126, 11},
        {20, 10, 5, 130, 11},
        {20, 10, 5, 150, 11},
        {20, 10, 5, 151, 12},
        // Compressed: |Zoom| lines per pixel.
        {-7, 100, 0, 126, 100},
        {-7, 100, 0, 127, 107},
        {-7, 100, 0, 226, 800},
        {-1, 100, 0, 130, 104},
        // Outside the trace area.
        {20, 10, 0, 125, -1},
        {20, 10, 0, 1126, -1},
    };
    for (const auto& c : cases) {
        const wf::Axis axis = MakeAxis(c.zoom, c.first, c.offset);
        EXPECT_EQ(axis.LineAt(c.x), c.line) << "zoom " << c.zoom << " offset " << c.offset << " x " << c.x;
    }
    // Past the last line there is no sample to mark.
    EXPECT_EQ(MakeAxis(20, 0, 0, 5).LineAt(126 + 200), -1);
    EXPECT_EQ(MakeAxis(20, 0, 0, 5).LineAt(126 + 80), 4);
}

TEST(WaveformAxis, MarkerAtThePointerRoundTripsAtEveryZoom) {
    for (int zoom = wf::kMinZoom; zoom <= wf::kMaxZoom; ++zoom) {
        if (zoom == 0)
            continue;
        const wf::Axis axis = MakeAxis(zoom, 1000, 0);
        for (std::int32_t line = 1000; line <= axis.LastVisibleLine(); line += std::max(1, -zoom)) {
            const std::int64_t x = axis.XOfLine(line);
            ASSERT_EQ(axis.LineAt(static_cast<int>(x)), line) << "zoom " << zoom;
        }
    }
}

TEST(WaveformAxis, StepsWithThePixelOffset) {
    wf::Axis axis = MakeAxis(20, 10, 18);
    axis.StepRight();
    EXPECT_EQ(axis.pixelOffset, 19);
    axis.StepRight();
    EXPECT_EQ(axis.firstLine, 11);
    EXPECT_EQ(axis.pixelOffset, 0);
    axis.StepLeft();
    EXPECT_EQ(axis.firstLine, 10);
    EXPECT_EQ(axis.pixelOffset, 19);

    // At the start a step left does nothing.
    axis = MakeAxis(20, 0, 0);
    axis.StepLeft();
    EXPECT_EQ(axis.firstLine, 0);
    EXPECT_EQ(axis.pixelOffset, 0);

    // Compressed steps move |Zoom| lines, back to 0 at most.
    axis = MakeAxis(-7, 10, 0);
    axis.StepRight();
    EXPECT_EQ(axis.firstLine, 17);
    axis.StepLeft();
    axis.StepLeft();
    EXPECT_EQ(axis.firstLine, 3);
    axis.StepLeft();
    EXPECT_EQ(axis.firstLine, 0);
}

TEST(WaveformAxis, StepPastTheEndIsUndoneWherePagesStop) {
    // 60 lines, 50 visible at zoom 20: the span ends at the last line with line 10 first.
    wf::Axis axis = MakeAxis(20, 0, 0, 60);
    axis.PageRight();
    EXPECT_EQ(axis.firstLine, 10);
    EXPECT_EQ(axis.pixelOffset, 0);
    axis.StepRight();
    EXPECT_EQ(axis.firstLine, 10);
    EXPECT_EQ(axis.pixelOffset, 0);
    axis.StepLeft();
    axis.StepRight();
    EXPECT_EQ(axis.firstLine, 10);
    EXPECT_EQ(axis.pixelOffset, 0);
    axis.PageLeft();
    EXPECT_EQ(axis.firstLine, 0);

    axis = MakeAxis(-7, 0, 0, 7010);
    axis.StepRight();
    EXPECT_EQ(axis.firstLine, 7);
    axis.StepRight();
    EXPECT_EQ(axis.firstLine, 7);

    // Everything fits: nothing scrolls.
    axis = MakeAxis(20, 0, 0, 30);
    EXPECT_FALSE(axis.CanScroll());
    axis.StepRight();
    axis.ScrollToLine(20);
    EXPECT_EQ(axis.firstLine, 0);
    EXPECT_EQ(axis.pixelOffset, 0);
}

TEST(WaveformHeader, MarkerLineBetweenMarkersOnlyWhenOneIsNotBeyondTheSameSide) {
    const wf::Axis axis = MakeAxis(20, 100, 0); // lines 100 .. 149 on screen, x 126 .. 1125
    const struct {
        std::int32_t m1, m2;
        bool drawn;
        int left, right;
    } cases[] = {
        {110, 120, true, 326, 526},  {120, 110, true, 326, 526},
        {10, 20, false, 0, 0},     // both left of the span
        {500, 900, false, 0, 0},   // both right of it
        {10, 120, true, 126, 526}, // one left: from the left edge
        {120, 900, true, 526, 1125}, {10, 900, true, 126, 1125},
        {-1, 120, false, 0, 0},
    };
    for (const auto& c : cases) {
        const wf::MarkerSpan span = wf::MarkerSpanFor(axis, c.m1, c.m2);
        EXPECT_EQ(span.drawn, c.drawn) << c.m1 << ", " << c.m2;
        if (c.drawn) {
            EXPECT_EQ(span.left, c.left) << c.m1 << ", " << c.m2;
            EXPECT_EQ(span.right, c.right) << c.m1 << ", " << c.m2;
        }
    }
    // Neither marker line is drawn either.
    EXPECT_FALSE(axis.ShowsLine(10));
    EXPECT_FALSE(axis.ShowsLine(20));
    EXPECT_TRUE(wf::TimeTextFits(89, 100));
    EXPECT_FALSE(wf::TimeTextFits(90, 100));
}

TEST(WaveformMouse, MarkerClickOnItsOwnSampleClearsIt) {
    EXPECT_EQ(wf::ToggledMarker(-1, 12), 12);
    EXPECT_EQ(wf::ToggledMarker(5, 12), 12);
    EXPECT_EQ(wf::ToggledMarker(12, 12), -1);
}

TEST(WaveformMouse, RowAndColumnSizesKeepTheirLimits) {
    EXPECT_EQ(wf::DraggedRowHeight(100, 95), 20);
    EXPECT_EQ(wf::DraggedRowHeight(100, 60), 40);
    EXPECT_EQ(wf::DraggedRowHeight(10, 60), 20);

    const int minWidth = 24; // three characters of 8 pixels
    // Name column from x 0, value column 50 wide, client 400 wide.
    EXPECT_EQ(wf::DraggedColumnWidth(100, 0, 75, 50, 400, minWidth), 100);
    EXPECT_EQ(wf::DraggedColumnWidth(5, 0, 75, 50, 400, minWidth), minWidth);
    // The trace area must stay wider than the minimum: 400 − 326 − 50 = 24 is not.
    EXPECT_EQ(wf::DraggedColumnWidth(326, 0, 75, 50, 400, minWidth), 75);
    EXPECT_EQ(wf::DraggedColumnWidth(325, 0, 75, 50, 400, minWidth), 325);
}

wf::Rows MakeRows(std::vector<int> heights, int clientHeight) {
    wf::Rows rows;
    rows.heights = std::move(heights);
    rows.clientHeight = clientHeight;
    return rows;
}

TEST(WaveformMouse, HitTestOfColumnsAndRows) {
    // Rows: 0 at y 18..37, 1 hidden, 2 at 39..68, 3 at 70..89.
    const wf::Rows rows = MakeRows({20, 0, 30, 20}, 300);
    const struct {
        int x, y;
        wf::PaneHit::Kind kind;
        int signal;
    } cases[] = {
        {73, 100, wf::PaneHit::NameEdge, -1},  {77, 5, wf::PaneHit::NameEdge, -1},
        {121, 40, wf::PaneHit::ValueEdge, -1}, {125, 40, wf::PaneHit::ValueEdge, -1},
        {120, 40, wf::PaneHit::None, -1},      {126, 40, wf::PaneHit::Trace, -1},
        {30, 10, wf::PaneHit::None, -1},       {30, 20, wf::PaneHit::Name, 0},
        {30, 36, wf::PaneHit::RowEdge, 0},     {30, 38, wf::PaneHit::RowEdge, 0},
        {30, 39, wf::PaneHit::Name, 2},        {30, 67, wf::PaneHit::RowEdge, 2},
        {30, 75, wf::PaneHit::Name, 3},        {30, 200, wf::PaneHit::None, -1},
    };
    for (const auto& c : cases) {
        const wf::PaneHit hit = wf::HitTest(c.x, c.y, 75, 50, rows);
        EXPECT_EQ(hit.kind, c.kind) << c.x << ", " << c.y;
        EXPECT_EQ(hit.signal, c.signal) << c.x << ", " << c.y;
    }
    EXPECT_EQ(rows.RowTop(3), 70);
}

TEST(WaveformRows, VerticalScrollingSkipsHiddenRowsAndStopsWhenTheRestFits) {
    // Five rows of 20 (21 with the gap), one hidden, 60 pixels below the header.
    wf::Rows rows = MakeRows({20, 0, 20, 20, 20, 20}, 78);
    EXPECT_TRUE(rows.CanScroll());
    rows.PageDown();
    EXPECT_EQ(rows.firstSignal, 2);
    rows.PageDown();
    EXPECT_EQ(rows.firstSignal, 3);
    rows.PageDown(); // rows 3..5 take 63 > 60
    EXPECT_EQ(rows.firstSignal, 4);
    rows.PageDown(); // rows 4..5 fit
    EXPECT_EQ(rows.firstSignal, 4);
    rows.PageUp();
    rows.PageUp();
    rows.PageUp();
    EXPECT_EQ(rows.firstSignal, 0);

    // Step down pixel by pixel over the first row, onto the next shown one.
    rows.StepDown();
    EXPECT_EQ(rows.signalOffset, 1);
    for (int i = 0; i < 18; ++i)
        rows.StepDown();
    EXPECT_EQ(rows.signalOffset, 19);
    rows.StepDown();
    EXPECT_EQ(rows.firstSignal, 2);
    EXPECT_EQ(rows.signalOffset, 0);
    rows.StepUp();
    EXPECT_EQ(rows.firstSignal, 0);
    EXPECT_EQ(rows.signalOffset, 19);
    // Page up at the first signal only takes back the offset.
    rows.PageUp();
    EXPECT_EQ(rows.firstSignal, 0);
    EXPECT_EQ(rows.signalOffset, 0);
    rows.StepUp();
    EXPECT_EQ(rows.firstSignal, 0);
    EXPECT_EQ(rows.signalOffset, 0);

    // Everything fits: no step moves.
    wf::Rows fits = MakeRows({20, 20}, 200);
    EXPECT_FALSE(fits.CanScroll());
    fits.StepDown();
    fits.PageDown();
    EXPECT_EQ(fits.firstSignal, 0);
    EXPECT_EQ(fits.signalOffset, 0);
}

TEST(WaveformRows, ScrollBarPositionRoundTrips) {
    wf::Rows rows = MakeRows({20, 0, 30, 20, 20}, 60);
    rows.SetScrollPosition(25); // row 0 takes 21, so 4 pixels into row 2
    EXPECT_EQ(rows.firstSignal, 2);
    EXPECT_EQ(rows.signalOffset, 4);
    EXPECT_EQ(rows.ScrollPosition(), 25);
    // Limited to the range less the page: 21 + 31 + 21 + 21 − 42 = 52.
    rows.SetScrollPosition(1000);
    EXPECT_EQ(rows.ScrollPosition(), 52);
    rows.SetScrollPosition(-5);
    EXPECT_EQ(rows.firstSignal, 0);
    EXPECT_EQ(rows.signalOffset, 0);
}

} // namespace
