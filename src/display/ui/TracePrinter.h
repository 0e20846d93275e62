#pragma once

#include "display/PrintLayout.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace trace {
class CVantorDoc;
class TraceViewSource;
} // namespace trace

namespace display::ui {

class WaveformPane;

// What the Print Trace dialog chose and what every page shows in its margins.
struct PrintJob {
    std::int32_t startSample = 0; // sample numbers, the trigger being 0
    std::int32_t endSample = 0;
    bool scaleToPage = false;
    QString title; // the trace window's caption
    QDateTime printTime;
};

// Prints a trace's state listing or waveform on as many pages as the range and the signals need:
// each page with the title centred in its top margin, "Page %d" and the print time in its bottom
// margin, and the table or diagram framed between them, in black without fills. The printer's own page
// range (from the print dialog) is honoured. Returns the pages printed; 0 when the painter could not
// start on the printer.
class TracePrinter {
public:
    static int PrintListing(QPrinter& printer, trace::CVantorDoc& doc, const PrintJob& job,
                            int sampleColumnWidth);
    static int PrintWaveform(QPrinter& printer, const trace::TraceViewSource& source, WaveformPane& pane,
                             const PrintJob& job);

    // The display lines of the range: the first line at or after the start sample and the last line
    // at or before the end sample; last < first when the range shows nothing.
    struct LineSpan {
        std::int32_t first = 0;
        std::int32_t last = -1;
    };
    static LineSpan LinesOf(const trace::TraceViewSource& source, std::int32_t startSample,
                            std::int32_t endSample);

private:
    static void DrawFrame(QPainter& p, const print::PageFrame& frame, int page, const PrintJob& job);
};

} // namespace display::ui
