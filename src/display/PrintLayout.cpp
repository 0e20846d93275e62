#include "display/PrintLayout.h"

#include "display/WaveformGeometry.h"
#include "platform/Format.h"

#include <algorithm>

namespace display::print {

SampleRange PrintableRange(std::int32_t preTrigger, std::int32_t postTrigger, bool powerZoom) {
    if (powerZoom)
        return {-255, 256};
    return {-preTrigger, postTrigger};
}

std::string CheckRange(std::int32_t start, std::int32_t end, const SampleRange& range) {
    if (start < range.first || start > range.last)
        return platform::Format("Start sample of %d must be between %d and %d.", start, range.first,
                                range.last);
    if (end < range.first || end > range.last)
        return platform::Format("End sample of %d must be between %d and %d.", end, range.first, range.last);
    if (start > end)
        return "End sample must be >= start sample.";
    return {};
}

bool NeedsFetch(bool powerZoom, std::int32_t sampleCount) {
    return !powerZoom && sampleCount > 0;
}

int FetchPercent(std::int64_t arrived, std::int64_t total) {
    if (total <= 0)
        return 100;
    return static_cast<int>(std::clamp<std::int64_t>(arrived * 100 / total, 0, 100));
}

PageFrame FrameOf(int printableWidth, int printableHeight) {
    PageFrame frame;
    frame.width = printableWidth;
    frame.height = printableHeight;
    frame.topMargin = frame.bottomMargin = printableHeight / 20;
    frame.titleHeight = frame.topMargin / 3;
    frame.footerHeight = frame.bottomMargin / 4;
    return frame;
}

ListingLayout LayoutListing(int printableWidth, int printableHeight, int sampleColumnWidth,
                            const std::vector<int>& columnWidths, bool scaleToPage, bool landscape,
                            std::int32_t lineCount) {
    ListingLayout layout;
    const std::int64_t fixed = std::int64_t{sampleColumnWidth} + 1;
    if (scaleToPage) {
        std::int64_t total = fixed;
        for (int w : columnWidths)
            total += std::max(0, w);
        layout.scale =
            static_cast<double>(printableWidth) / static_cast<double>(std::max<std::int64_t>(1, total));
        layout.pageColumns.push_back({0, columnWidths.size()});
    } else {
        const int units = landscape ? kLandscapeUnits : kPortraitUnits;
        layout.scale = static_cast<double>(printableWidth) / units;
        // A column that would take the sum past the page width starts the next page column; a column
        // wider than a page gets one of its own.
        std::int64_t sum = fixed;
        ListingLayout::ColumnSpan span;
        for (std::size_t c = 0; c < columnWidths.size(); ++c) {
            const int w = std::max(0, columnWidths[c]);
            if (sum + w > units && span.end > span.first) {
                layout.pageColumns.push_back(span);
                span = {c, c};
                sum = fixed;
            }
            sum += w;
            span.end = c + 1;
        }
        layout.pageColumns.push_back(span);
    }
    const PageFrame frame = FrameOf(printableWidth, printableHeight);
    const double rows = (frame.BodyHeight() - 18 * layout.scale) / (14 * layout.scale);
    layout.rowsPerPage = std::max(1, static_cast<int>(rows));
    layout.lineCount = std::max<std::int32_t>(0, lineCount);
    const int blocks = layout.lineCount == 0 ? 1 : 1 + (layout.lineCount - 1) / layout.rowsPerPage;
    layout.pageCount = blocks * static_cast<int>(layout.pageColumns.size());
    return layout;
}

ListingPage ListingPageOf(const ListingLayout& layout, int page) {
    ListingPage out;
    const int columns = static_cast<int>(std::max<std::size_t>(1, layout.pageColumns.size()));
    const int index = std::max(1, page) - 1;
    out.pageColumn = static_cast<std::size_t>(index % columns);
    const std::int64_t block = index / columns;
    out.firstLine = static_cast<std::int32_t>(block * layout.rowsPerPage);
    out.lastLine = static_cast<std::int32_t>(
        std::min<std::int64_t>(layout.lineCount - 1, std::int64_t{out.firstLine} + layout.rowsPerPage - 1));
    return out;
}

int PrintZoom(int zoom, int dpi) {
    const int resolution = dpi > 0 ? dpi : 300;
    const std::int64_t scaled = std::int64_t{zoom} * resolution / 300;
    if (scaled == 0)
        return zoom > 0 ? 1 : -1;
    return static_cast<int>(
        std::clamp<std::int64_t>(scaled, -(std::int64_t{1} << 30), waveform::kMaxZoom * 16));
}

WaveformLayout LayoutWaveform(int printableWidth, int printableHeight, int dpi, int zoom,
                              const std::vector<int>& heights, int nameWidth, int valueWidth,
                              std::int32_t samples) {
    WaveformLayout layout;
    const int resolution = dpi > 0 ? dpi : 300;
    layout.scale = 2.5 * resolution / 300;
    layout.zoom = PrintZoom(zoom, resolution);
    const double s = layout.scale;
    layout.traceWidth = std::max(0, printableWidth - static_cast<int>((nameWidth + valueWidth) * s));
    layout.samplesPerPage =
        std::max<std::int32_t>(1, waveform::VisibleSamples(layout.traceWidth, layout.zoom));

    // Signals stack with their scaled heights and a pixel between them until the next one would reach
    // the body's height less the header strip; that one starts the next signal page.
    const PageFrame frame = FrameOf(printableWidth, printableHeight);
    const double room = frame.BodyHeight() - 17 * s;
    double used = 0;
    bool pageHasSignal = false;
    layout.signalPageStarts.push_back(0);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        if (heights[i] <= 0)
            continue;
        const double h = heights[i] * s + 1;
        if (pageHasSignal && used + h > room) {
            layout.signalPageStarts.push_back(i);
            used = 0;
        }
        used += h;
        pageHasSignal = true;
    }
    layout.signalEnd = heights.size();
    const std::int32_t blocks = samples <= 0 ? 1 : (samples - 1) / layout.samplesPerPage + 1;
    layout.pageCount = static_cast<int>(layout.signalPageStarts.size()) * blocks;
    return layout;
}

WaveformPage WaveformPageOf(const WaveformLayout& layout, int page, std::int32_t samples) {
    WaveformPage out;
    const int signalPages = static_cast<int>(std::max<std::size_t>(1, layout.signalPageStarts.size()));
    const int index = std::max(1, page) - 1;
    const std::size_t signalPage = static_cast<std::size_t>(index % signalPages);
    out.firstSignal = layout.signalPageStarts.empty() ? 0 : layout.signalPageStarts[signalPage];
    out.endSignal = signalPage + 1 < layout.signalPageStarts.size() ? layout.signalPageStarts[signalPage + 1]
                                                                    : layout.signalEnd;
    const std::int64_t block = index / signalPages;
    out.firstSample = static_cast<std::int32_t>(block * layout.samplesPerPage);
    out.lastSample = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{out.firstSample} + layout.samplesPerPage - 1, samples - 1));
    return out;
}

} // namespace display::print
