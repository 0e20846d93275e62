#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace display {

// The arithmetic of printing a trace that does not draw: the sample range the Print Trace dialog
// allows and its checks, the fetch progress, the page frame, and how the state listing and the
// waveform are cut into pages. Sizes are printer pixels unless said otherwise; the windows draw what
// these say, and the tests check them without a printer.
namespace print {

// The sample numbers a trace offers for printing: −P .. Q around the trigger.
struct SampleRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
};
// −pre .. post; a power zoom trace always offers −255 .. 256.
SampleRange PrintableRange(std::int32_t preTrigger, std::int32_t postTrigger, bool powerZoom);
// The dialog's message for Start and End, tested in the dialog's order; empty when they may print.
std::string CheckRange(std::int32_t start, std::int32_t end, const SampleRange& range);
// Whether OK must fetch samples before it closes: not for power zoom data or an empty trace.
bool NeedsFetch(bool powerZoom, std::int32_t sampleCount);
// The share of `total` samples that have arrived, as the dialog's "%d%%" shows it.
int FetchPercent(std::int64_t arrived, std::int64_t total);

// The top and bottom margins (1/20 of the printable height each) with the title and footer fonts.
struct PageFrame {
    int width = 0;
    int height = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    int titleHeight = 0;  // bold, top margin / 3
    int footerHeight = 0; // bottom margin / 4
    // The area of the table or diagram between the margins.
    int BodyTop() const { return topMargin; }
    int BodyHeight() const { return height - topMargin - bottomMargin; }
};
PageFrame FrameOf(int printableWidth, int printableHeight);

// Listing units per page width without ScaleWidthToPage.
inline constexpr int kPortraitUnits = 900;
inline constexpr int kLandscapeUnits = 1350;

// The state listing cut into pages: the column page each column goes to, the rows of a page and the
// scale from listing units to printer pixels.
struct ListingLayout {
    double scale = 1;
    // Each page column as the indexes of its first and one past its last listing column.
    struct ColumnSpan {
        std::size_t first = 0;
        std::size_t end = 0;
    };
    std::vector<ColumnSpan> pageColumns;
    int rowsPerPage = 1;
    std::int32_t lineCount = 0;
    int pageCount = 1;

    int HeaderHeight() const { return static_cast<int>(18 * scale); }
    double RowPitch() const { return 14 * scale; }
    int HeaderFont() const { return static_cast<int>(15 * scale); }
    int ValueFont() const { return static_cast<int>(14 * scale); }
};

// `columnWidths` are the effective widths of the shown columns in listing units; `lineCount` the
// display lines from the start sample to the end sample.
ListingLayout LayoutListing(int printableWidth, int printableHeight, int sampleColumnWidth,
                            const std::vector<int>& columnWidths, bool scaleToPage, bool landscape,
                            std::int32_t lineCount);

// What page `page` (1-based) of a listing shows: a page column and the line offsets from the first
// line of the range, first .. last inclusive.
struct ListingPage {
    std::size_t pageColumn = 0;
    std::int32_t firstLine = 0;
    std::int32_t lastLine = -1;
};
ListingPage ListingPageOf(const ListingLayout& layout, int page);

// The waveform cut into pages: signal pages down, sample blocks across.
struct WaveformLayout {
    double scale = 1; // 2.5 × vertical resolution / 300
    int zoom = 1;     // the view's zoom at the printer's resolution
    int traceWidth = 0;
    std::int32_t samplesPerPage = 1;
    // The first list index of each signal page, and one past the last signal of the list.
    std::vector<std::size_t> signalPageStarts;
    std::size_t signalEnd = 0;
    int pageCount = 1;

    int TitleFont() const { return static_cast<int>(16 * (scale - 0.2)); }
    int NameFont() const { return static_cast<int>(15 * (scale - 0.2)); }
    int ValueFont() const { return static_cast<int>(14 * (scale - 0.3)); }
};

// `heights` are the effective heights of the list's signals in list order (0 for those not drawn),
// `nameWidth` and `valueWidth` the screen widths of the name and value columns, `zoom` the view's zoom
// and `dpi` the printer's vertical resolution (0 when it does not tell). `samples` = End − Start + 1.
WaveformLayout LayoutWaveform(int printableWidth, int printableHeight, int dpi, int zoom,
                              const std::vector<int>& heights, int nameWidth, int valueWidth,
                              std::int32_t samples);
// The zoom at a printer's resolution: Zoom × dpi / 300 rounded down, never 0.
int PrintZoom(int zoom, int dpi);

struct WaveformPage {
    std::size_t firstSignal = 0;
    std::size_t endSignal = 0;    // one past the last signal
    std::int32_t firstSample = 0; // offsets from the start sample
    std::int32_t lastSample = 0;
};
WaveformPage WaveformPageOf(const WaveformLayout& layout, int page, std::int32_t samples);

} // namespace print
} // namespace display
