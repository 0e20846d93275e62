/*
 * Maps the samples and signals of a waveform pane to pixels and back, and picks the zoom steps
 * between them. A positive zoom is the width of a sample in pixels, a negative one the number of
 * samples per pixel, and zero is no scale at all. Horizontal scrolling keeps a first line plus the
 * pixels of it that are hidden, vertical scrolling a first signal plus its hidden pixels. Both
 * pairs can be read as one pixel position, which is how most jumps are clamped. Rows with a height
 * of zero or less are hidden and skipped throughout.
 */
#include "display/WaveformGeometry.h"

#include <algorithm>
#include <cmath>

namespace display::waveform {

namespace {

constexpr std::int64_t kFarthest = 1 << 30; // samples per pixel no trace reaches
// The compressed levels in a decade, times 10 (7 stands for 70: 10, 15, ..., 70, then 100, ...).
constexpr std::int64_t kDecade[] = {10, 15, 20, 30, 50, 70};

std::int64_t Magnitude(int zoom) {
    return -std::int64_t{zoom};
}

int Compressed(std::int64_t samplesPerPixel) {
    // The cap keeps the negated number within an int.
    return static_cast<int>(-std::min(samplesPerPixel, kFarthest));
}

// Beyond −7: `levels` compressed levels out from `zoom` (in when negative), stopping at −7 inwards and at
// `limit` outwards.
int LevelsOut(int zoom, int levels, int limit) {
    std::int64_t n = Magnitude(zoom);
    for (int i = 0; i < levels; ++i)
        n = CoarserLevel(n);
    for (int i = 0; i > levels; --i)
        n = FinerLevel(n);
    // Zooms are negative here, so the larger one is the closer one and max stops the move at the
    // limit. A limit closer than kMinZoom counts as kMinZoom.
    return levels > 0 ? std::max(Compressed(n), std::min(limit, kMinZoom)) : Compressed(n);
}

} // namespace

// The next level strictly above the argument, which need not be a level itself: 10 gives 15, 12
// gives 15 and 70 gives 100.
std::int64_t CoarserLevel(std::int64_t samplesPerPixel) {
    for (std::int64_t scale = 1; scale <= kFarthest; scale *= 10)
        for (std::int64_t level : kDecade)
            if (level * scale > samplesPerPixel)
                return level * scale;
    return kFarthest;
}

// The last level strictly below the argument, found by remembering the one before: 15 gives 10, 12
// gives 10, and 10 or less gives the starting value -kMinZoom.
std::int64_t FinerLevel(std::int64_t samplesPerPixel) {
    std::int64_t finer = -kMinZoom;
    for (std::int64_t scale = 1; scale <= kFarthest; scale *= 10)
        for (std::int64_t level : kDecade) {
            if (level * scale >= samplesPerPixel)
                return finer;
            finer = level * scale;
        }
    return finer;
}

int FitZoom(std::int64_t lines, int traceWidth) {
    if (lines <= 0 || traceWidth <= 0)
        return kDefaultZoom;
    if (lines <= traceWidth)
        return static_cast<int>(std::min<std::int64_t>(traceWidth / lines, kMaxZoom));
    // Rounded up so that all lines fit: 1000 lines in 300 pixels need 4 samples per pixel, since 3
    // would show only 900.
    return Compressed((lines + traceWidth - 1) / traceWidth);
}

int OutLimit(std::int64_t lines, int traceWidth) {
    // A short recording may still be zoomed out to kMinZoom; only one that needs more samples per
    // pixel moves the limit further out.
    return std::min(kMinZoom, FitZoom(lines, traceWidth));
}

int ZoomIn(int zoom) {
    // Beyond kMinZoom a step is two levels, not five units: -20 passes 15 and ends at -10.
    if (zoom < kMinZoom)
        return LevelsOut(zoom, -2, kMinZoom);
    if (zoom >= kMaxZoom)
        return zoom;
    const int next = std::min(zoom + 5, kMaxZoom);
    // Zero is not a usable zoom, so -5 goes to 1.
    return next == 0 ? 1 : next;
}

int ZoomOut(int zoom, int limit) {
    // A zoom already at or past the limit is left alone, not pulled back to it.
    if (zoom <= std::min(limit, kMinZoom))
        return zoom;
    if (zoom <= kMinZoom)
        return LevelsOut(zoom, 2, limit);
    // Stops at kMinZoom even in mid-step, so the compressed levels always start from there.
    const int next = std::max(zoom - 5, kMinZoom);
    return next == 0 ? -1 : next;
}

int ZoomBarLineLeft(int zoom, int limit) {
    if (zoom <= std::min(limit, kMinZoom))
        return zoom;
    if (zoom <= kMinZoom)
        return LevelsOut(zoom, 1, limit);
    // Goes from 1 straight to -2, because -1 also means one sample per pixel and would change
    // nothing.
    return zoom == 1 ? -2 : zoom - 1;
}

int ZoomBarLineRight(int zoom) {
    if (zoom < kMinZoom)
        return LevelsOut(zoom, -1, kMinZoom);
    if (zoom >= kMaxZoom)
        return zoom;
    return zoom == -1 ? 1 : zoom + 1;
}

int ZoomBarPageLeft(int zoom, int limit) {
    if (zoom <= std::min(limit, kMinZoom))
        return zoom;
    if (zoom <= kMinZoom)
        return LevelsOut(zoom, 2, limit);
    const int next = std::max(zoom - 5, kMinZoom);
    // Landing on zero gives -2 here, while ZoomOut gives -1.
    return next == 0 ? -2 : next;
}

int ZoomBarPageRight(int zoom) {
    if (zoom < kMinZoom)
        return LevelsOut(zoom, -2, kMinZoom);
    if (zoom >= kMaxZoom)
        return zoom;
    const int next = std::min(zoom + 5, kMaxZoom);
    return next == 0 ? 1 : next;
}

int ZoomBarPosition(int zoom) {
    if (zoom >= kMinZoom)
        return zoom;
    // One position for each level out to the zoom; a zoom between two levels (an out limit) takes the
    // place of the coarser one.
    const std::int64_t n = Magnitude(zoom);
    int position = kMinZoom;
    // Counts levels, not samples: -10 is one place below kMinZoom and -15 two. A zoom of -12 takes
    // two steps as well and shares the place of -15.
    for (std::int64_t level = -kMinZoom; level < n; level = CoarserLevel(level))
        --position;
    return position;
}

int ZoomBarMinimum(int limit) {
    return ZoomBarPosition(std::min(limit, kMinZoom));
}

int ZoomFromThumb(int position, int limit) {
    if (position >= kMinZoom) {
        // The bar has a place for zero, which is read as 1.
        const int zoom = std::min(position, kMaxZoom);
        return zoom == 0 ? 1 : zoom;
    }
    std::int64_t n = -kMinZoom;
    // Undoes ZoomBarPosition by walking out one level per position, and stops once the limit is
    // reached.
    for (int p = kMinZoom; p > position && n < Magnitude(limit); --p)
        n = CoarserLevel(n);
    // The last level may overshoot a limit between two levels: with a limit of -12 the walk ends
    // at 15 and the result is -12.
    return std::max(Compressed(n), std::min(limit, kMinZoom));
}

int TraceWidth(int clientWidth, int nameWidth, int valueWidth) {
    return std::max(0, clientWidth - nameWidth - valueWidth);
}

std::int32_t VisibleSamples(int traceWidth, int zoom) {
    if (traceWidth <= 0 || zoom == 0)
        return 0;
    if (zoom > 0)
        return traceWidth / zoom;
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{traceWidth} * -zoom, INT32_MAX));
}

int Axis::FirstSampleWidth() const {
    // At zoom 8 with 3 pixels scrolled out, 5 pixels of the first sample remain.
    return zoom > 0 ? zoom - pixelOffset : 1;
}

std::int64_t Axis::XOfLine(std::int32_t line) const {
    const std::int64_t delta = std::int64_t{line} - firstLine;
    if (zoom > 0)
        return traceLeft + delta * zoom - pixelOffset;
    const int perPixel = SamplesPerPixel(zoom);
    // Round towards minus infinity so that lines left of the span stay left of the area.
    const std::int64_t pixel = delta >= 0 ? delta / perPixel : -((-delta + perPixel - 1) / perPixel);
    return traceLeft + pixel;
}

bool Axis::ShowsLine(std::int32_t line) const {
    if (line < 0 || line >= lineCount || zoom == 0)
        return false;
    // Only the left edge counts, so a first sample that is partly scrolled out is not shown in
    // this sense.
    const std::int64_t x = XOfLine(line);
    return x >= traceLeft && x < TraceRight();
}

std::int32_t Axis::LineAt(int x) const {
    if (x < traceLeft || x >= TraceRight() || zoom == 0)
        return -1;
    std::int64_t line;
    // At zoom 8 without an offset, pixels 0 to 3 pick the first line and pixels 4 to 11 the
    // second. A compressed pixel picks the first of its samples.
    if (zoom > 0) {
        // The nearest sample edge: the left half of a sample picks it, the right half the next one.
        line = firstLine + (std::int64_t{x} - traceLeft + pixelOffset + zoom / 2) / zoom;
        // The first sample's left edge is scrolled out, so it cannot be the nearest one on screen.
        if (pixelOffset > 0 && line == firstLine)
            ++line;
    } else {
        line = firstLine + (std::int64_t{x} - traceLeft) * -zoom;
    }
    return line < lineCount ? static_cast<std::int32_t>(line) : -1;
}

std::int32_t Axis::LastVisibleLine() const {
    if (lineCount <= 0 || zoom == 0 || traceWidth <= 0)
        return -1;
    std::int64_t last;
    // A sample cut off at the right edge is included, unlike in VisibleSamples: 100 pixels at zoom
    // 8 reach offset 99 / 8 = 12, the thirteenth line.
    if (zoom > 0)
        last = firstLine + (std::int64_t{pixelOffset} + traceWidth - 1) / zoom;
    else
        last = std::int64_t{firstLine} + std::int64_t{traceWidth} * -zoom - 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>(last, lineCount - 1));
}

std::int32_t Axis::MaxFirstLine() const {
    const std::int32_t visible = Visible();
    return lineCount > visible ? lineCount - visible : 0;
}

void Axis::ScrollToLine(std::int64_t line) {
    firstLine = static_cast<std::int32_t>(std::clamp<std::int64_t>(line, 0, MaxFirstLine()));
    // The requested line must start exactly at the left edge.
    pixelOffset = 0;
}

void Axis::StepRight() {
    if (zoom < 0) {
        // Subtracting the negative zoom moves on by one pixel's worth of samples. A step that
        // would pass the end is dropped, not shortened.
        const std::int64_t next = std::int64_t{firstLine} - zoom;
        if (next <= MaxFirstLine())
            firstLine = static_cast<std::int32_t>(next);
        return;
    }
    if (zoom == 0)
        return;
    // Measured in pixels, the end is where a jump to MaxFirstLine lands, so steps and pages agree.
    const std::int64_t position = std::int64_t{firstLine} * zoom + pixelOffset + 1;
    if (position > std::int64_t{MaxFirstLine()} * zoom)
        return;
    firstLine = static_cast<std::int32_t>(position / zoom);
    pixelOffset = static_cast<int>(position % zoom);
}

void Axis::ScrollByPixels(std::int64_t dx) {
    if (zoom > 0) {
        const std::int64_t end = std::int64_t{MaxFirstLine()} * zoom;
        // A positive dx drags the trace to the right and so goes back to earlier lines. The
        // compressed branch does the same, as its zoom is negative.
        const std::int64_t position =
            std::clamp(std::int64_t{firstLine} * zoom + pixelOffset - dx, std::int64_t{0}, end);
        firstLine = static_cast<std::int32_t>(position / zoom);
        pixelOffset = static_cast<int>(position % zoom);
    } else if (zoom < 0) {
        ScrollToLine(std::int64_t{firstLine} + dx * zoom);
    }
}

void Axis::ZoomAbout(int newZoom, int anchorX) {
    if (newZoom == 0 || zoom == 0) {
        // Without a scale on both sides there is no point to hold, so the first line stays as it
        // is.
        zoom = newZoom;
        pixelOffset = 0;
        return;
    }
    const double dx = anchorX - traceLeft;
    // The point under the anchor, in lines from the trace's start.
    const double point = zoom > 0 ? firstLine + (dx + pixelOffset) / zoom : firstLine + dx * -zoom;
    // The point above needs the old zoom and offset, so they may be replaced only now. The limits
    // below are for the new zoom.
    zoom = newZoom;
    pixelOffset = 0;
    if (zoom > 0) {
        const std::int64_t end = std::int64_t{MaxFirstLine()} * zoom;
        const auto position = std::clamp<std::int64_t>(std::llround(point * zoom - dx), 0, end);
        firstLine = static_cast<std::int32_t>(position / zoom);
        pixelOffset = static_cast<int>(position % zoom);
    } else {
        // Compressed traces have no pixel offset, so the point is held only to the nearest whole
        // line.
        ScrollToLine(std::llround(point - dx * -zoom));
    }
}

void Axis::Fit() {
    zoom = FitZoom(lineCount, traceWidth);
    firstLine = 0;
    pixelOffset = 0;
}

void Axis::StepLeft() {
    if (zoom < 0) {
        firstLine = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{firstLine} + zoom));
        return;
    }
    if (zoom == 0)
        return;
    if (pixelOffset > 0) {
        --pixelOffset;
    } else if (firstLine > 0) {
        --firstLine;
        pixelOffset = zoom - 1;
    }
}

// Each shown row takes one pixel more than its height: heights 20, 0 and 30 add up to 21 + 31 =
// 52.
int Rows::TotalHeight() const {
    int total = 0;
    for (int h : heights)
        if (h > 0)
            total += h + 1;
    return total;
}

bool Rows::RestFits() const {
    // The hidden part of the first row needs no room, so it is taken off at the start.
    int rest = -signalOffset;
    for (std::size_t i = static_cast<std::size_t>(std::max(firstSignal, 0)); i < heights.size(); ++i)
        if (heights[i] > 0)
            rest += heights[i] + 1;
    return rest <= Available();
}

namespace {

int NextShown(const std::vector<int>& heights, int from) {
    for (int i = from + 1; i < static_cast<int>(heights.size()); ++i)
        if (heights[static_cast<std::size_t>(i)] > 0)
            return i;
    return -1;
}

int PreviousShown(const std::vector<int>& heights, int from) {
    // The start is limited to the size of the list, so a stale index past the end still finds the
    // last shown row.
    for (int i = std::min(from, static_cast<int>(heights.size())) - 1; i >= 0; --i)
        if (heights[static_cast<std::size_t>(i)] > 0)
            return i;
    return -1;
}

} // namespace

// A page is one shown row, not a screenful, and nothing moves once the remaining rows fit.
void Rows::PageDown() {
    if (RestFits())
        return;
    const int next = NextShown(heights, firstSignal);
    if (next >= 0) {
        firstSignal = next;
        signalOffset = 0;
    }
}

void Rows::PageUp() {
    const int previous = PreviousShown(heights, firstSignal);
    if (previous >= 0)
        firstSignal = previous;
    // Cleared even when no row comes before, so a partly hidden top row is brought fully into
    // view.
    signalOffset = 0;
}

void Rows::StepDown() {
    if (RestFits() || firstSignal < 0 || firstSignal >= static_cast<int>(heights.size()))
        return;
    const int height = heights[static_cast<std::size_t>(firstSignal)];
    // Offsets end at height - 1: a row of height 20 steps from 0 to 19, and the next step shows
    // the row below without stopping on the extra pixel.
    if (signalOffset + 1 < height) {
        ++signalOffset;
        return;
    }
    // The row is scrolled out: the next shown row takes the top. Without one the row stays.
    const int next = NextShown(heights, firstSignal);
    if (next >= 0) {
        firstSignal = next;
        signalOffset = 0;
    }
}

void Rows::StepUp() {
    if (signalOffset > 0) {
        --signalOffset;
        return;
    }
    const int previous = PreviousShown(heights, firstSignal);
    if (previous >= 0) {
        firstSignal = previous;
        // The mirror of StepDown: the previous row comes back with only its last pixel line
        // showing.
        signalOffset = heights[static_cast<std::size_t>(previous)] - 1;
    }
}

// The result is not limited to the pane. Rows before the first one are measured upwards and can
// lie above the header.
int Rows::RowTop(int signal) const {
    int y = kHeaderHeight - signalOffset;
    const int n = static_cast<int>(heights.size());
    if (signal >= firstSignal) {
        for (int i = std::max(firstSignal, 0); i < signal && i < n; ++i)
            if (heights[static_cast<std::size_t>(i)] > 0)
                y += heights[static_cast<std::size_t>(i)] + 1;
    } else {
        for (int i = std::max(signal, 0); i < firstSignal && i < n; ++i)
            if (heights[static_cast<std::size_t>(i)] > 0)
                y -= heights[static_cast<std::size_t>(i)] + 1;
    }
    return y;
}

int Rows::ScrollPosition() const {
    int position = signalOffset;
    for (int i = 0; i < firstSignal && i < static_cast<int>(heights.size()); ++i)
        if (heights[static_cast<std::size_t>(i)] > 0)
            position += heights[static_cast<std::size_t>(i)] + 1;
    return position;
}

void Rows::SetScrollPosition(int position) {
    // The last position is the one where the remaining rows just fill the pane; when all rows fit,
    // only 0 is left.
    int p = std::clamp(position, 0, std::max(0, TotalHeight() - Available()));
    int last = -1;
    for (int i = 0; i < static_cast<int>(heights.size()); ++i) {
        const int h = heights[static_cast<std::size_t>(i)];
        if (h <= 0)
            continue;
        last = i;
        // The extra pixel belongs to the row above it. With heights 20 and 30, position 25 is past
        // the 21 pixels of the first row and gives the second row with offset 4.
        if (p < h + 1) {
            firstSignal = i;
            signalOffset = p;
            return;
        }
        p -= h + 1;
    }
    // Reached when no row holds the position, such as a list without shown rows, where the first
    // signal becomes 0.
    firstSignal = std::max(last, 0);
    signalOffset = 0;
}

PaneHit HitTest(int x, int y, int nameWidth, int valueWidth, const Rows& rows) {
    PaneHit hit;
    const int valueRight = nameWidth + valueWidth;
    // Column edges are tested before y is looked at, so they can be grabbed at any height. In a
    // narrow value column the name edge wins over the value edge.
    if (x >= nameWidth - kNameEdgeSlop && x <= nameWidth + kNameEdgeSlop) {
        hit.kind = PaneHit::NameEdge;
        return hit;
    }
    if (x >= valueRight - kValueEdgeSlop && x <= valueRight) {
        hit.kind = PaneHit::ValueEdge;
        return hit;
    }
    if (x > valueRight) {
        hit.kind = PaneHit::Trace;
        return hit;
    }
    if (x < 0 || x >= nameWidth || y < kHeaderHeight)
        return hit;
    int top = kHeaderHeight - rows.signalOffset;
    for (int i = std::max(rows.firstSignal, 0); i < static_cast<int>(rows.heights.size()); ++i) {
        const int h = rows.heights[static_cast<std::size_t>(i)];
        if (h <= 0)
            continue;
        const int bottom = top + h;
        // The row edge is tested before the row body, so the lowest pixels of a row resize it. The
        // pixel just below the row still belongs to this edge.
        if (y >= bottom - kRowEdgeSlop && y <= bottom) {
            hit = {PaneHit::RowEdge, i};
            return hit;
        }
        if (y >= top && y < bottom) {
            hit = {PaneHit::Name, i};
            return hit;
        }
        top = bottom + 1;
        if (top > rows.clientHeight)
            break;
    }
    return hit;
}

int DraggedColumnWidth(int x, int columnLeft, int current, int otherWidth, int clientWidth, int minWidth) {
    const int width = std::max(x - columnLeft, minWidth);
    // A drag that would leave the trace minWidth or less is refused and the old width kept. With a
    // client width of 600, another column of 100 and a minimum of 50, a width of 449 is taken and
    // 450 is not.
    return TraceWidth(clientWidth, width, otherWidth) > minWidth ? width : current;
}

MarkerSpan MarkerSpanFor(const Axis& axis, std::int32_t marker1Line, std::int32_t marker2Line) {
    MarkerSpan span;
    if (marker1Line < 0 || marker2Line < 0 || axis.zoom == 0 || axis.traceWidth <= 0)
        return span;
    const std::int64_t left = axis.traceLeft;
    const std::int64_t right = axis.TraceRight() - 1;
    std::int64_t x1 = axis.XOfLine(marker1Line);
    std::int64_t x2 = axis.XOfLine(marker2Line);
    // Both markers off the same side leave nothing to draw, but one off each side gives a span
    // across the whole trace.
    if ((x1 < left && x2 < left) || (x1 > right && x2 > right))
        return span;
    // A marker outside the trace is moved to the nearest edge pixel, so the ends of the span do
    // not always mark a sample.
    x1 = std::clamp(x1, left, right);
    x2 = std::clamp(x2, left, right);
    span.drawn = true;
    span.left = static_cast<int>(std::min(x1, x2));
    span.right = static_cast<int>(std::max(x1, x2));
    return span;
}

} // namespace display::waveform
