#pragma once

#include <cstdint>
#include <vector>

namespace display {

// The arithmetic of the state listing that does not draw: rows, the 0..10000 sample axis of the
// vertical scroll bar, the vertical and horizontal scroll limits, the hit tests of the header and the
// rows, the column width limits and the marks of the DELTA column. The pane draws what these say.
namespace listing {

inline constexpr int kHeaderHeight = 18;
inline constexpr int kFirstRowY = 19;
inline constexpr int kRowPitch = 15;
inline constexpr int kAxisRange = 10000;
inline constexpr int kEdgeSlop = 2;

// Whole rows that fit below the header.
int VisibleRows(int clientHeight);
// The display line that a row at `y` (from the pane's top) shows; -1 in the header.
std::int32_t LineAt(int y, std::int32_t topLine);

// The sample axis: positions 0..10000 stand for display lines lineCount × p div 10000.
int AxisPage(int visibleRows, std::int32_t lineCount);
std::int32_t AxisLine(int position, std::int32_t lineCount);
int AxisPosition(std::int32_t line, std::int32_t lineCount);

// The first line of the listing, kept within 0 .. lines − visible rows.
struct VerticalScroll {
    std::int32_t topLine = 0;
    std::int32_t lineCount = 0;
    int visibleRows = 0;

    std::int32_t MaxTop() const;
    void ScrollToLine(std::int64_t line);
    void LineUp() { ScrollToLine(std::int64_t{topLine} - 1); }
    void LineDown() { ScrollToLine(std::int64_t{topLine} + 1); }
    void PageUp() { ScrollToLine(std::int64_t{topLine} - visibleRows); }
    void PageDown() { ScrollToLine(std::int64_t{topLine} + visibleRows); }
    bool CanScroll() const { return lineCount > visibleRows; }
    // The last line whose row is on screen (lines past the end excluded); -1 without lines.
    std::int32_t LastVisibleLine() const;
};

// The signal columns scrolled left by `offset` pixels, kept within 0 .. total − visible.
struct HorizontalScroll {
    int offset = 0;
    int total = 0;   // sum of the column widths
    int visible = 0; // client width − sample column width − 1

    void SetOffset(std::int64_t x);
    void StepLeft() { SetOffset(std::int64_t{offset} - 1); }
    void StepRight() { SetOffset(std::int64_t{offset} + 1); }
    void PageLeft() { SetOffset(std::int64_t{offset} - visible); }
    void PageRight() { SetOffset(std::int64_t{offset} + visible); }
    bool CanScroll() const { return total > visible; }
    // The page of the column scroll bar: the visible width, at least 250.
    int Page() const { return visible < 250 ? 250 : visible; }
};

// What the pointer is over in the header.
struct HeaderHit {
    enum Kind { None, SampleEdge, ColumnEdge, Column };
    Kind kind = None;
    int column = -1;  // index into the widths given
    int leftEdge = 0; // the column's left edge in pane pixels
};

// `widths` are the scaled widths of the shown columns in order. Edges win over the column body within
// kEdgeSlop pixels.
HeaderHit HitTestHeader(int x, int sampleColumnWidth, const std::vector<int>& widths, int offset);

// The width a drag to `x` gives a column whose left edge is `leftEdge` (or the sample column, left
// edge 0): never below `minWidth`.
int DraggedWidth(int x, int leftEdge, int minWidth);
// The auto width of a column: the label or the value characters, whichever is wider, plus two
// characters.
int AutoWidth(int labelWidth, int valueChars, int charWidth);
// The sample column: eight characters, or the widest sample number and two more.
int SampleColumnWidth(int numberChars, int charWidth);

// The rows selected for Copy, as display lines: a press remembers its row, a drag or a Shift+click from
// there selects every row from it to the pointer's. A plain click selects nothing (it sets marker 1).
struct RowSelection {
    std::int32_t anchor = -1;
    std::int32_t end = -1;

    void Press(std::int32_t line) { anchor = line, end = line; }
    void ExtendTo(std::int32_t line) {
        if (anchor >= 0)
            end = line;
    }
    void Clear() { anchor = end = -1; }
    bool Empty() const { return anchor < 0 || anchor == end; }
    std::int32_t First() const { return anchor < end ? anchor : end; }
    std::int32_t Last() const { return anchor < end ? end : anchor; }
    bool Contains(std::int32_t line) const { return !Empty() && line >= First() && line <= Last(); }
};

// A click on the row of `clicked` sets the marker there, or clears it when it is already there.
std::int32_t ToggledMarker(std::int32_t current, std::int32_t clicked);

// The marks of the DELTA column on one row.
struct DeltaMark {
    bool trigger = false;
    // Horizontal place of the marker 1 square and the marker 2 triangle in sixths of the cell width;
    // 0 when the mark is not drawn.
    int squareSixths = 0;
    int triangleSixths = 0;
    bool elapsedText = false; // the time from marker 1 to marker 2 (the middle row between them)
    bool connector = false;   // a vertical line: a row strictly between the markers
};

// The marks of the row of display line `line` showing `sample`, from the trigger and marker samples
// (-1 unset) and the markers' display lines (-1 when not shown).
DeltaMark DeltaMarkFor(std::int32_t line, std::int32_t sample, std::int32_t trigger, std::int32_t marker1,
                       std::int32_t marker2, std::int32_t marker1Line, std::int32_t marker2Line);

} // namespace listing
} // namespace display
