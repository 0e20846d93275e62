/*
 * Turns pixel positions, row counts and marker samples into what a state listing shows, and back
 * again. Line numbers are 32 bits wide, so products and scroll targets are computed in 64 bits and
 * clamped before they are narrowed. The two scroll structs keep their position valid by sending
 * each move through one clamping setter. The header hit test and the drag width share pane pixels:
 * the left edge found by the first is the origin for the second.
 */
#include "display/StateListGeometry.h"

#include <algorithm>

namespace display::listing {

int VisibleRows(int clientHeight) {
    // A partly visible row is not counted: a height of 50 gives (50 - 19) / 15 = 2.
    return clientHeight > kFirstRowY ? (clientHeight - kFirstRowY) / kRowPitch : 0;
}

std::int32_t LineAt(int y, std::int32_t topLine) {
    if (y <= kHeaderHeight)
        return -1;
    // The result is not checked against the number of lines, so a point below the last row gives a
    // line past the end.
    return topLine + (y - kFirstRowY) / kRowPitch;
}

int AxisPage(int visibleRows, std::int32_t lineCount) {
    if (lineCount <= 0)
        return 0;
    // The product needs 64 bits. 20 rows of 1000 lines give 200; more rows than lines give the
    // whole range.
    return static_cast<int>(
        std::min<std::int64_t>(kAxisRange, std::int64_t{visibleRows} * kAxisRange / lineCount));
}

std::int32_t AxisLine(int position, std::int32_t lineCount) {
    const std::int64_t p = std::clamp(position, 0, kAxisRange);
    // Position 10000 gives lineCount, one past the last line, so the result needs a clamp such as
    // the one in ScrollToLine.
    return static_cast<std::int32_t>(std::int64_t{lineCount} * p / kAxisRange);
}

int AxisPosition(std::int32_t line, std::int32_t lineCount) {
    if (lineCount <= 0)
        return 0;
    return static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{line} * kAxisRange / lineCount, 0, kAxisRange));
}

std::int32_t VerticalScroll::MaxTop() const {
    return lineCount > visibleRows ? lineCount - visibleRows : 0;
}

void VerticalScroll::ScrollToLine(std::int64_t line) {
    topLine = static_cast<std::int32_t>(std::clamp<std::int64_t>(line, 0, MaxTop()));
}

std::int32_t VerticalScroll::LastVisibleLine() const {
    if (lineCount <= 0)
        return -1;
    // A pane too low for a whole row still counts as showing one line.
    return std::min<std::int32_t>(lineCount - 1, topLine + std::max(visibleRows, 1) - 1);
}

void HorizontalScroll::SetOffset(std::int64_t x) {
    const int limit = std::max(0, total - visible);
    offset = static_cast<int>(std::clamp<std::int64_t>(x, 0, limit));
}

HeaderHit HitTestHeader(int x, int sampleColumnWidth, const std::vector<int>& widths, int offset) {
    HeaderHit hit;
    if (x >= sampleColumnWidth - kEdgeSlop && x <= sampleColumnWidth + kEdgeSlop) {
        hit.kind = HeaderHit::SampleEdge;
        return hit;
    }
    if (x < sampleColumnWidth)
        return hit;
    // The columns start one pixel right of the sample column, and the scroll offset moves them
    // under it.
    int left = sampleColumnWidth + 1 - offset;
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
        const int right = left + widths[static_cast<std::size_t>(i)];
        // An edge scrolled under the sample column cannot be grabbed. Near a shared edge the left
        // column wins, because its edge is tested before the next column's body.
        if (right > sampleColumnWidth && x >= right - kEdgeSlop && x <= right + kEdgeSlop) {
            hit = {HeaderHit::ColumnEdge, i, left};
            return hit;
        }
        if (x >= left && x < right) {
            hit = {HeaderHit::Column, i, left};
            return hit;
        }
        left = right;
    }
    return hit;
}

int DraggedWidth(int x, int leftEdge, int minWidth) {
    return std::max(x - leftEdge, minWidth);
}

int AutoWidth(int labelWidth, int valueChars, int charWidth) {
    return std::max(labelWidth, valueChars * charWidth) + 2 * charWidth;
}

int SampleColumnWidth(int numberChars, int charWidth) {
    return std::max(8, numberChars + 2) * charWidth;
}

std::int32_t ToggledMarker(std::int32_t current, std::int32_t clicked) {
    return clicked == current ? -1 : clicked;
}

DeltaMark DeltaMarkFor(std::int32_t line, std::int32_t sample, std::int32_t trigger, std::int32_t marker1,
                       std::int32_t marker2, std::int32_t marker1Line, std::int32_t marker2Line) {
    DeltaMark mark;
    const bool onTrigger = trigger >= 0 && sample == trigger;
    const bool onMarker1 = marker1 >= 0 && sample == marker1;
    const bool onMarker2 = marker2 >= 0 && sample == marker2;
    mark.trigger = onTrigger;
    if (onMarker1)
        mark.squareSixths = onTrigger ? 1 : 3;
    // Marks on the same row are spread out: trigger and both markers put the square at 1 and the
    // triangle at 5, while the two markers without the trigger put them at 3 and 1.
    if (onMarker2)
        mark.triangleSixths = onTrigger && onMarker1 ? 5 : (onTrigger || onMarker1 ? 1 : 3);
    if (onTrigger || onMarker1 || onMarker2)
        return mark;
    if (marker1 >= 0 && marker2 >= 0 && marker1Line >= 0 && marker2Line >= 0 && marker1Line != marker2Line) {
        const std::int32_t low = std::min(marker1Line, marker2Line);
        const std::int32_t high = std::max(marker1Line, marker2Line);
        if (line > low && line < high) {
            if (line == low + (high - low) / 2)
                mark.elapsedText = true;
            else
                mark.connector = true;
        }
    }
    return mark;
}

} // namespace display::listing
