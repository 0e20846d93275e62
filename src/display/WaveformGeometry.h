#pragma once

#include <cstdint>
#include <vector>

namespace display {

// The arithmetic of the waveform that does not draw: the integer zoom and its controls, the sample
// axis (sample widths, the pixel offset, the sample under the pointer), the horizontal steps, the
// vertical scrolling by signal rows, the hit tests of the columns and rows with their size limits,
// and where the trigger and marker lines go. The pane draws what these say.
//
// Zoom levels. Zoom is never 0. Above 0 it is the width of one sample in pixels, up to 400. Below 0 the
// axis is compressed and one pixel stands for |Zoom| samples: −2 shows two samples per pixel, −7
// seven. The same mapping serves the visible span, scrolling, the hit test and the drawing, so a marker
// clicked at a pixel is drawn at that pixel. −1 is one sample per pixel, the same scale as 1; the zoom
// bar's line steps therefore jump from 1 straight to −2.
//
// From −7 on the zoom goes on out to the whole trace (the out limit, Zoom to Fit's level when that is
// beyond −7) through the compressed levels 10, 15, 20, 30, 50, 70, 100, 150, ... samples per pixel (1,
// 1.5, 2, 3, 5 and 7 in every decade), each one step of the zoom bar; a page of the bar and a Zoom In
// or Out command move two of them, about a factor of two. Down to −7 every control keeps its steps of 1
// and 5 and stops at −7 on its way out, as when −7 was the end. The zoom bar's positions below −7 count
// these levels, the last one being the out limit itself.
//
// Lines. The axis counts display lines: with a filter applied a line is a shown sample, in power zoom
// mode line and sample are the same. The pane maps lines to samples.
namespace waveform {

inline constexpr int kMinZoom = -7;
inline constexpr int kMaxZoom = 400;
inline constexpr int kDefaultZoom = 20;
inline constexpr int kHeaderHeight = 18;
inline constexpr int kDefaultNameWidth = 75;
inline constexpr int kDefaultValueWidth = 50;
inline constexpr int kMinRowHeight = 20;
inline constexpr int kNameEdgeSlop = 2;  // pixels either side of the name column's right edge
inline constexpr int kValueEdgeSlop = 4; // the last pixels of the value column
inline constexpr int kRowEdgeSlop = 2;   // pixels above a row's bottom edge

// The zoom that shows all `lines` in `traceWidth` pixels: the widest samples that fit (at most 400
// pixels), or the fewest samples per pixel that fit. The default zoom without lines or width.
int FitZoom(std::int64_t lines, int traceWidth);
// How far out the zoom goes: −7, or Zoom to Fit's level when the trace needs more.
int OutLimit(std::int64_t lines, int traceWidth);
// The compressed levels beyond seven samples per pixel: the next one coarser than `samplesPerPixel`,
// and the next one finer (7 at the least).
std::int64_t CoarserLevel(std::int64_t samplesPerPixel);
std::int64_t FinerLevel(std::int64_t samplesPerPixel);

// The zoom commands and the zoom bar, going out to `limit` (an OutLimit). Each returns the new Zoom; a
// level at its end stays.
int ZoomIn(int zoom);
int ZoomOut(int zoom, int limit = kMinZoom);
int ZoomBarLineLeft(int zoom, int limit = kMinZoom);
int ZoomBarLineRight(int zoom);
int ZoomBarPageLeft(int zoom, int limit = kMinZoom);
int ZoomBarPageRight(int zoom);
// The zoom bar's position of a zoom, its leftmost position, and the zoom of a dragged or released thumb.
int ZoomBarPosition(int zoom);
int ZoomBarMinimum(int limit);
int ZoomFromThumb(int position, int limit = kMinZoom);
inline bool CanZoomIn(int zoom) {
    return zoom < kMaxZoom;
}
inline bool CanZoomOut(int zoom, int limit = kMinZoom) {
    return zoom > limit;
}

// Width of the trace area: the client width less the name and value columns (0 at least).
int TraceWidth(int clientWidth, int nameWidth, int valueWidth);
// Samples that fit in `traceWidth` pixels; 0 without a zoom.
std::int32_t VisibleSamples(int traceWidth, int zoom);
inline int PixelsPerSample(int zoom) {
    return zoom > 0 ? zoom : 1;
}
inline int SamplesPerPixel(int zoom) {
    return zoom < 0 ? -zoom : 1;
}

// The sample axis of the trace area and its horizontal scrolling.
struct Axis {
    int zoom = kDefaultZoom;
    int traceLeft = 0;  // x of the trace area's left edge
    int traceWidth = 0; // pixels of the trace area
    std::int32_t firstLine = 0;
    int pixelOffset = 0; // pixels of the first line scrolled out on the left (Zoom above 0 only)
    std::int32_t lineCount = 0;

    std::int32_t Visible() const { return VisibleSamples(traceWidth, zoom); }
    int TraceRight() const { return traceLeft + traceWidth; }
    // The pixels of the first line still on screen.
    int FirstSampleWidth() const;
    // x of the left edge of `line`'s sample (may lie left of the trace area for the first line).
    std::int64_t XOfLine(std::int32_t line) const;
    // True when the left edge of `line` lies within the trace area and the line exists.
    bool ShowsLine(std::int32_t line) const;
    // The display line under `x`, as a marker click picks it; -1 left of the trace area or past the
    // last line.
    std::int32_t LineAt(int x) const;
    // The last line with pixels on screen (lines past the end excluded); -1 without lines.
    std::int32_t LastVisibleLine() const;
    bool CanScroll() const { return zoom != 0 && Visible() < lineCount; }
    // The highest first line: the span then ends at the last line (0 when everything fits).
    std::int32_t MaxFirstLine() const;

    // Jumps: the line lands at the left edge, kept within 0 .. MaxFirstLine, without pixel offset.
    void ScrollToLine(std::int64_t line);
    void PageLeft() { ScrollToLine(std::int64_t{firstLine} - Visible()); }
    void PageRight() { ScrollToLine(std::int64_t{firstLine} + Visible()); }
    // One step: a pixel at a positive zoom, |Zoom| lines at a compressed one. A step to the right
    // that would show past the end is undone; a step to the left stops at the start.
    void StepLeft();
    void StepRight();
    // Drags the trace `dx` pixels to the right (left for a negative dx), within the trace.
    void ScrollByPixels(std::int64_t dx);
    // Changes the zoom keeping the point of the trace under `anchorX` where it is, as far as the ends
    // of the trace allow.
    void ZoomAbout(int newZoom, int anchorX);
    // Zoom to Fit: the whole trace from its first line.
    void Fit();
};

// The signal rows below the header and their vertical scrolling. `heights` are the effective
// heights in list order (0 for hidden signals and group members that are not drawn); each shown row
// takes its height plus a 1-pixel gap.
struct Rows {
    std::vector<int> heights;
    int clientHeight = 0;
    int firstSignal = 0;
    int signalOffset = 0; // pixels of the first signal's row scrolled out at the top

    int Available() const { return clientHeight > kHeaderHeight ? clientHeight - kHeaderHeight : 0; }
    // Sum over shown rows of height + 1.
    int TotalHeight() const;
    bool CanScroll() const { return TotalHeight() > Available(); }
    // True when the rows from the first signal on (less its scrolled-out part) fit below the header.
    bool RestFits() const;
    // Page moves go from shown row to shown row, since a hidden row moves nothing on screen.
    void PageDown();
    void PageUp();
    void StepDown();
    void StepUp();
    // y of the top of `signal`'s row; rows above the first signal lie above the header.
    int RowTop(int signal) const;
    // The vertical bar: its position from the rows, and the rows from a dragged position.
    int ScrollPosition() const;
    void SetScrollPosition(int position);
};

// What the pointer is over.
struct PaneHit {
    enum Kind { None, NameEdge, ValueEdge, RowEdge, Name, Trace };
    Kind kind = None;
    int signal = -1; // RowEdge and Name
};

PaneHit HitTest(int x, int y, int nameWidth, int valueWidth, const Rows& rows);

// A column dragged to `x`: max(x − left, minWidth), or `current` when the trace area would no longer
// be wider than `minWidth`.
int DraggedColumnWidth(int x, int columnLeft, int current, int otherWidth, int clientWidth, int minWidth);
// A row dragged to `y`: never lower than 20 pixels.
inline int DraggedRowHeight(int y, int rowTop) {
    return y - rowTop > kMinRowHeight ? y - rowTop : kMinRowHeight;
}
// A marker click on the line that already carries the marker clears it (-1).
inline std::int32_t ToggledMarker(std::int32_t current, std::int32_t clicked) {
    return clicked == current ? -1 : clicked;
}

// The header's marker-to-marker line between x1 and x2 (left < right) and whether the time between
// the markers is drawn.
struct MarkerSpan {
    bool drawn = false;
    int left = 0;
    int right = 0;
};

// From the display lines of the two markers (-1 when unset or not shown): a marker off screen is
// replaced by the nearer edge of the trace area; nothing when both lie beyond the same side.
MarkerSpan MarkerSpanFor(const Axis& axis, std::int32_t marker1Line, std::int32_t marker2Line);
// The time text is drawn only when it leaves 10 pixels in the header.
inline bool TimeTextFits(int textWidth, int headerWidth) {
    return textWidth + 10 < headerWidth;
}

} // namespace waveform
} // namespace display
