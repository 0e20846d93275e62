#include "display/ui/TracePrinter.h"

#include "display/StateListGeometry.h"
#include "display/WaveformGeometry.h"
#include "display/ui/PaneStyle.h"
#include "display/ui/WaveformPane.h"
#include "signals/DecodeKind.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalList.h"
#include "trace/CVantorDoc.h"
#include "trace/ListingValue.h"
#include "trace/TraceViewSource.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace display::ui {

namespace {

QFont Sized(QFont font, int pixels) {
    font.setPixelSize(std::max(1, pixels));
    return font;
}

// The pages to print: all of them, or the printer's range cut to them.
std::pair<int, int> PagesToPrint(const QPrinter& printer, int count) {
    int first = 1;
    int last = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    return {first, last};
}

bool IsVigilor(const signals::SignalDef& signal) {
    return signal.Decoded() != nullptr && signal.Decoded()->name == "VIGILOR";
}

// The DELTA column's marks in black: the trigger's T, marker 1's square, marker 2's triangle, the line
// between the markers and the time from one to the other on the row between them.
void DrawDelta(QPainter& p, trace::CVantorDoc& doc, const QRect& cell, std::int32_t line,
               std::int32_t sample) {
    const std::int32_t m1 = doc.Marker(1);
    const std::int32_t m2 = doc.Marker(2);
    const listing::DeltaMark mark =
        listing::DeltaMarkFor(line, sample, doc.Marker(trace::CVantorDoc::kTriggerMarker), m1, m2,
                              m1 >= 0 && doc.IsShown(m1) ? doc.LineOfSample(m1) : -1,
                              m2 >= 0 && doc.IsShown(m2) ? doc.LineOfSample(m2) : -1);
    const int half = std::max(1, cell.height() / 5);
    const int c = cell.center().y();
    p.save();
    p.setBrush(Qt::black);
    if (mark.trigger) {
        const int x = cell.center().x();
        p.fillRect(x - half, c - half - 1, 2 * half + 1, std::max(1, half / 2), Qt::black);
        p.fillRect(x - std::max(1, half / 6), c - half, std::max(1, half / 3), 2 * half, Qt::black);
    }
    if (mark.squareSixths > 0)
        p.fillRect(cell.left() + cell.width() * mark.squareSixths / 6 - half, c - half, 2 * half, 2 * half,
                   Qt::black);
    if (mark.triangleSixths > 0) {
        const int x = cell.left() + cell.width() * mark.triangleSixths / 6;
        const QPoint tri[3] = {{x, c - half}, {x - half, c + half}, {x + half, c + half}};
        p.drawPolygon(tri, 3);
    }
    if (mark.connector)
        p.drawLine(cell.center().x(), cell.top(), cell.center().x(), cell.bottom() + 1);
    if (mark.elapsedText)
        p.drawText(cell, Qt::AlignCenter,
                   QString::fromStdString(doc.ElapsedText(m1, m2, doc.StateList(), false)));
    p.restore();
}

} // namespace

TracePrinter::LineSpan TracePrinter::LinesOf(const trace::TraceViewSource& source, std::int32_t startSample,
                                             std::int32_t endSample) {
    LineSpan span;
    if (source.LineCount() == 0)
        return span;
    const std::int32_t offset = source.FirstSampleNumber();
    const std::int32_t first = std::clamp(startSample - offset, 0, source.SampleCount() - 1);
    const std::int32_t last = std::clamp(endSample - offset, 0, source.SampleCount() - 1);
    span.first = source.LineOfSample(first);
    if (source.SampleOfLine(span.first) < first)
        ++span.first;
    span.last = source.LineOfSample(last);
    if (source.SampleOfLine(span.last) > last)
        --span.last;
    return span;
}

void TracePrinter::DrawFrame(QPainter& p, const print::PageFrame& frame, int page, const PrintJob& job) {
    p.setPen(Qt::black);
    // A caption longer than the page is set smaller until it fits.
    QFont title = Sized(ArialFont(10, true), frame.titleHeight);
    const int wide = QFontMetrics(title, p.device()).horizontalAdvance(job.title);
    if (wide > frame.width && wide > 0)
        title.setPixelSize(std::max(1, frame.titleHeight * frame.width / wide));
    p.setFont(title);
    p.drawText(QRect(0, 0, frame.width, frame.topMargin), Qt::AlignCenter, job.title);
    p.setFont(Sized(ArialFont(10, false), frame.footerHeight));
    const QRect footer(0, frame.height - frame.bottomMargin, frame.width, frame.bottomMargin);
    p.drawText(footer, Qt::AlignCenter, QString("Page %1").arg(page));
    p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
               QLocale::system().toString(job.printTime, QLocale::LongFormat));
}

int TracePrinter::PrintListing(QPrinter& printer, trace::CVantorDoc& doc, const PrintJob& job,
                               int sampleColumnWidth) {
    const trace::TraceViewSource source(doc, false);
    std::vector<const signals::SignalDef*> columns;
    std::vector<int> widths;
    for (const auto& signal : doc.StateList())
        if (signal->EffectiveWidth() > 0) {
            columns.push_back(signal.get());
            widths.push_back(signal->EffectiveWidth());
        }
    const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    const LineSpan lines = LinesOf(source, job.startSample, job.endSample);
    // The header font is bolder than the screen's: the sample column is widened to hold its title.
    {
        const QFont probe = Sized(ArialFont(15, true), 150);
        const double perUnit = QFontMetricsF(probe, &printer).horizontalAdvance("SAMPLE") / 150.0 * 15.0;
        sampleColumnWidth = std::max(sampleColumnWidth, static_cast<int>(std::ceil(perUnit)) + 6);
    }
    const print::ListingLayout layout =
        print::LayoutListing(paper.width(), paper.height(), sampleColumnWidth, widths, job.scaleToPage,
                             landscape, std::max(0, lines.last - lines.first + 1));
    const print::PageFrame frame = print::FrameOf(paper.width(), paper.height());

    QPainter p;
    if (!p.begin(&printer))
        return 0;
    const double s = layout.scale;
    const QFont header = Sized(ArialFont(15, true), layout.HeaderFont());
    const QFont values = Sized(ValueFont(), layout.ValueFont());
    const auto [firstPage, lastPage] = PagesToPrint(printer, layout.pageCount);
    int printed = 0;
    for (int page = firstPage; page <= lastPage; ++page) {
        if (printed++ > 0)
            printer.newPage();
        DrawFrame(p, frame, page, job);
        const print::ListingPage part = print::ListingPageOf(layout, page);
        const print::ListingLayout::ColumnSpan span = layout.pageColumns[part.pageColumn];

        // Column edges in printer pixels: the sample column, then the page column's columns.
        std::vector<int> edges = {0, static_cast<int>(std::lround(sampleColumnWidth * s))};
        double x = sampleColumnWidth + 1;
        for (std::size_t c = span.first; c < span.end; ++c) {
            x += widths[c];
            edges.push_back(static_cast<int>(std::lround(x * s)));
        }
        const int top = frame.BodyTop();
        const int headerBottom = top + layout.HeaderHeight();
        const int rows = part.lastLine - part.firstLine + 1;
        const int bottom =
            headerBottom + static_cast<int>(std::lround(std::max(0, rows) * layout.RowPitch()));
        p.setPen(QPen(Qt::black, 0));
        p.drawRect(QRect(0, top, edges.back(), bottom - top));
        p.drawLine(0, headerBottom, edges.back(), headerBottom);
        for (std::size_t e = 1; e + 1 < edges.size(); ++e)
            p.drawLine(edges[e], top, edges[e], bottom);

        p.setFont(header);
        p.drawText(QRect(edges[0], top, edges[1] - edges[0], headerBottom - top), Qt::AlignCenter, "SAMPLE");
        const QFontMetrics headerMetrics(header, &printer);
        for (std::size_t c = span.first; c < span.end; ++c) {
            const std::size_t e = c - span.first + 1;
            const QString title = QString::fromStdString(trace::ListingColumnTitle(*columns[c]));
            // A title wider than its column is set smaller, as the screen's narrower header font fits it.
            const int room = edges[e + 1] - edges[e] - 2;
            const int wide = headerMetrics.horizontalAdvance(title);
            if (wide > room && wide > 0) {
                QFont smaller = header;
                smaller.setPixelSize(std::max(1, header.pixelSize() * room / wide));
                p.setFont(smaller);
            }
            p.drawText(QRect(edges[e], top, edges[e + 1] - edges[e], headerBottom - top), Qt::AlignCenter,
                       title);
            p.setFont(header);
        }

        // The TIME column counts from the row above under a filter; the page's first row from the line
        // before it, as the screen does below its top row.
        trace::ListingContext context = doc.MakeListingContext(doc.StateList(), false);
        const std::int32_t firstLine = lines.first + part.firstLine;
        if (firstLine > 0)
            context.previousSample = doc.SampleOfLine(firstLine - 1);
        p.setFont(values);
        const int pad = std::max(1, static_cast<int>(2 * s));
        for (int r = 0; r < rows; ++r) {
            const std::int32_t sample = doc.SampleOfLine(firstLine + r);
            if (sample < 0)
                continue;
            const int y0 = headerBottom + static_cast<int>(std::lround(r * layout.RowPitch()));
            const int y1 = headerBottom + static_cast<int>(std::lround((r + 1) * layout.RowPitch()));
            p.drawText(QRect(edges[0], y0, edges[1] - edges[0], y1 - y0), Qt::AlignCenter,
                       QString::number(sample + doc.FirstSampleNumber()));
            for (std::size_t c = span.first; c < span.end; ++c) {
                const std::size_t e = c - span.first + 1;
                const signals::SignalDef& column = *columns[c];
                if (column.Decoded() != nullptr &&
                    column.Decoded()->decodeKind == signals::DecodeKind::Delta) {
                    DrawDelta(p, doc, QRect(edges[e], y0, edges[e + 1] - edges[e], y1 - y0), firstLine + r,
                              sample);
                    continue;
                }
                const std::string text = trace::ListingValueText(context, column, sample);
                if (text.empty())
                    continue;
                const QRect cell(edges[e] + pad, y0, edges[e + 1] - edges[e] - 2 * pad, y1 - y0);
                p.drawText(cell, IsVigilor(column) ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter,
                           QString::fromStdString(text));
            }
            context.previousSample = sample;
        }
    }
    p.end();
    return printed;
}

int TracePrinter::PrintWaveform(QPrinter& printer, const trace::TraceViewSource& source, WaveformPane& pane,
                                const PrintJob& job) {
    const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
    const LineSpan lines = LinesOf(source, job.startSample, job.endSample);
    std::vector<int> heights;
    for (const auto& signal : source.List())
        heights.push_back(signal->EffectiveHeight());
    const std::int32_t lineCount = std::max(0, lines.last - lines.first + 1);
    const print::WaveformLayout layout =
        print::LayoutWaveform(paper.width(), paper.height(), printer.resolution(), pane.Zoom(), heights,
                              pane.NameWidth(), pane.ValueWidth(), lineCount);
    const print::PageFrame frame = print::FrameOf(paper.width(), paper.height());

    QPainter p;
    if (!p.begin(&printer))
        return 0;
    const auto [firstPage, lastPage] = PagesToPrint(printer, layout.pageCount);
    int printed = 0;
    for (int page = firstPage; page <= lastPage; ++page) {
        if (printed++ > 0)
            printer.newPage();
        DrawFrame(p, frame, page, job);
        const print::WaveformPage part = print::WaveformPageOf(layout, page, std::max(1, lineCount));
        if (lineCount == 0)
            continue;
        // The pane draws in its own units, scaled to the printer; the page's height holds its signals.
        int units = waveform::kHeaderHeight;
        for (std::size_t i = part.firstSignal; i < part.endSignal; ++i)
            units += heights[i] > 0 ? heights[i] + 1 : 0;
        const double s = layout.scale;
        const int width = static_cast<int>(paper.width() / s);
        p.save();
        p.translate(0, frame.BodyTop());
        p.scale(s, s);
        WaveformPane::PrintSpan span;
        span.firstLine = lines.first + part.firstSample;
        span.lastLine = lines.first + part.lastSample;
        span.firstSignal = static_cast<int>(part.firstSignal);
        span.endSignal = part.endSignal;
        pane.PrintPage(p, width, units, span);
        p.setPen(QPen(Qt::black, 0));
        p.drawRect(QRect(0, 0, width - 1, units));
        p.restore();
    }
    p.end();
    return printed;
}

} // namespace display::ui
