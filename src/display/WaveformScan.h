#pragma once

#include "display/WaveformGeometry.h"
#include "records/RecordMask.h"
#include "trace/ListingValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace signals {
class SignalDef;
}
namespace trace {
class ChangeSummary;
}

namespace display::waveform {

// One column of the span on screen: a line at a zoom of a pixel or more per sample, a pixel holding
// |Zoom| lines at a compressed one.
struct SpanColumn {
    int x = 0; // left edge, never left of the trace area
    std::int32_t firstLine = 0;
    std::int32_t endLine = 0;  // one past the column's last line
    bool hasEntry = false;     // the line before the column is known (not the trace's first line)
    records::RecordMask entry; // record bits in which the first line differs from the line before it
    records::RecordMask inner; // record bits that change between the column's own lines
};

// The columns of the span and which record bits change into and inside each, worked out once per frame
// for every row: a row then only tests its own bits against each column. Compressed columns read the
// change summary, so a frame of the whole of a long trace costs about the same as one of a short one.
class SpanScan {
public:
    // `lineBeforeKnown`: the line left of the span has arrived, so a change right at the left edge
    // counts.
    SpanScan(const trace::ChangeSummary& lines, const Axis& axis, bool lineBeforeKnown = true);

    const std::vector<SpanColumn>& Columns() const { return columns; }
    // The x where the span's last line ends (the right end of the rails).
    int EndX() const { return endX; }
    const Axis& GetAxis() const { return axis; }
    const trace::ChangeSummary& Lines() const { return lines; }
    bool LineBeforeKnown() const { return beforeKnown; }

private:
    const trace::ChangeSummary& lines;
    Axis axis;
    bool beforeKnown;
    std::vector<SpanColumn> columns;
    int endX = 0;
};

// A single signal's row: its level lines and the edges where it changes (a filled pixel column at a
// compressed zoom where it changes inside the column).
struct LevelSegment {
    int x0 = 0;
    int x1 = 0;
    bool high = false;
};
struct SingleRow {
    std::vector<LevelSegment> levels;
    std::vector<int> edges;
};
SingleRow ScanSingle(const SpanScan& scan, const trace::ListingContext& context,
                     const signals::SignalDef& signal);

// A label over a run of lines whose cells all show the same text. `x0` .. `x1` is the whole run, which
// may reach past the screen; `left` .. `right` is its part on screen.
struct RowLabel {
    std::int32_t firstLine = 0;
    std::int32_t endLine = 0;
    std::int64_t x0 = 0;
    std::int64_t x1 = 0;
    int left = 0;
    int right = 0;
    std::string text;
};

// A bus row (a group or a decoded signal): transitions wherever the bits its text depends on change
// (its members, and for decoded signals the bus phase, byte enables or address modifier that the
// listing's rules read; every sample for the sample number), and over each run between them the text
// the state listing shows for those samples, unless the cell is empty or the run too narrow for
// `minLabelPixels`.
struct BusRow {
    bool drawn = false;
    int railEnd = 0;
    std::vector<int> edges;
    std::vector<RowLabel> labels;
};
BusRow ScanBus(const SpanScan& scan, const trace::ListingContext& context, const signals::SignalDef& signal,
               int minLabelPixels);

// The left x of a label `textWidth` wide: centred on the whole run, so that it moves with the trace,
// but kept inside the run's part on screen so that a run reaching past an edge still shows it.
int LabelLeft(const RowLabel& label, int textWidth);

} // namespace display::waveform
