/*
 * Reduces the lines on screen to what each signal row has to draw. SpanScan first cuts the visible
 * span into columns, one per line at a positive zoom and one per pixel at a compressed one, and
 * notes which record bits change on entry to each column and inside it. ScanSingle and ScanBus
 * then read those shared columns for one signal at a time and return edges, level lines and
 * labels. LabelLeft finally places a label's text within the visible part of its run.
 */
#include "display/WaveformScan.h"

#include "records/SampleRecord.h"
#include "signals/CatalogTypes.h"
#include "signals/SignalDef.h"
#include "trace/ChangeSummary.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace display::waveform {

SpanScan::SpanScan(const trace::ChangeSummary& lines, const Axis& axis, bool lineBeforeKnown)
    : lines(lines), axis(axis), beforeKnown(lineBeforeKnown) {
    // Without lines LastVisibleLine is -1, so the test below leaves the scan with no columns and
    // both row scans return an empty row.
    const std::int32_t last = std::min<std::int64_t>(axis.LastVisibleLine(), std::int64_t{lines.Count()} - 1);
    if (last < axis.firstLine || axis.firstLine < 0)
        return;
    const int right = axis.TraceRight();
    auto column = [&](int x, std::int32_t first, std::int32_t end) {
        SpanColumn c;
        c.x = x;
        c.firstLine = first;
        c.endLine = end;
        c.hasEntry = first > 0 && (first > axis.firstLine || beforeKnown);
        if (c.hasEntry)
            c.entry = lines.Step(static_cast<std::uint32_t>(first - 1), static_cast<std::uint32_t>(first));
        // A column of one line has no steps inside it, so its inner mask stays as constructed; at
        // a positive zoom this holds for every column.
        if (end - first > 1)
            c.inner = lines.Inner(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end));
        columns.push_back(c);
    };
    if (axis.zoom > 0) {
        columns.reserve(static_cast<std::size_t>(last - axis.firstLine + 1));
        // The first line may be partly scrolled out, which puts its left edge before the trace
        // area; its column starts at the border instead.
        for (std::int32_t line = axis.firstLine; line <= last; ++line)
            column(static_cast<int>(std::max<std::int64_t>(axis.XOfLine(line), axis.traceLeft)), line,
                   line + 1);
        endX = static_cast<int>(std::min<std::int64_t>(axis.XOfLine(last + 1), right));
        return;
    }
    const int k = SamplesPerPixel(axis.zoom);
    int x = axis.traceLeft;
    columns.reserve(static_cast<std::size_t>(std::max(0, axis.traceWidth)));
    for (std::int64_t line = axis.firstLine; line <= last && x < right; line += k, ++x)
        column(x, static_cast<std::int32_t>(line),
               static_cast<std::int32_t>(std::min<std::int64_t>(line + k, std::int64_t{last} + 1)));
    endX = x;
}

namespace {

// Whether a column's lines change a row: on entry (against the line before) and inside.
struct ColumnChange {
    bool entry = false;
    bool inner = false;
};

// A row's value at a line when it cannot be read from the records: the signal's own bits, with the
// record bits its text also reads.
struct RowValue {
    // Zero-filled, so bytes that a short group or a single signal leaves unused compare equal.
    std::array<std::uint8_t, records::kSampleBytes> own{};
    records::RecordMask others;
    bool operator!=(const RowValue& o) const { return own != o.own || others.words != o.others.words; }
};

RowValue ValueAt(const trace::ChangeSummary& lines, const signals::SignalDef& signal,
                 const records::RecordMask& others, std::int32_t line) {
    RowValue value;
    const auto sample = static_cast<std::uint32_t>(lines.SampleOf(static_cast<std::uint32_t>(line)));
    if (signal.grouped && signal.GroupBytes() <= records::kSampleBytes)
        signal.GroupValue(sample, value.own.data());
    else if (!signal.grouped && signal.HasData() && sample < signal.NumSamples())
        value.own[0] = signal.DataBit(sample) ? 1 : 0;
    if (others.Any()) {
        // The difference from an all-zero record is the set of bits that are 1, which brings the
        // record into mask form for the selection below.
        const records::RecordMask record =
            records::RecordMask::Diff(lines.Record(static_cast<std::uint32_t>(line)),
                                      std::array<std::uint8_t, records::kSampleBytes>{}.data());
        for (std::size_t w = 0; w < 3; ++w)
            value.others.words[w] = record.words[w] & others.words[w];
    }
    return value;
}

// The changes of a row in every column, from the column masks when the row reads its bits from the
// records, else line by line from its own values.
std::vector<ColumnChange> RowChanges(const SpanScan& scan, const signals::SignalDef& signal,
                                     const trace::CellBits& cell, const records::RecordMask& bits) {
    const std::vector<SpanColumn>& columns = scan.Columns();
    std::vector<ColumnChange> changes(columns.size());
    // The text of such a cell counts as new on every line, so each known step is a change and no
    // values need comparing.
    if (cell.perSample) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            changes[c] = {columns[c].hasEntry, columns[c].endLine - columns[c].firstLine > 1};
        return changes;
    }
    if (cell.fromRecords) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            changes[c] = {columns[c].hasEntry && columns[c].entry.Meets(bits), columns[c].inner.Meets(bits)};
        return changes;
    }
    // Member bits are left out here because ValueAt takes them from the signal itself; only the
    // further bits that the text reads come from the record.
    records::RecordMask others = cell.bits;
    for (std::size_t w = 0; w < 3; ++w)
        others.words[w] &= ~cell.members.words[w];
    const trace::ChangeSummary& lines = scan.Lines();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const SpanColumn& column = columns[c];
        RowValue previous;
        if (column.hasEntry)
            previous = ValueAt(lines, signal, others, column.firstLine - 1);
        for (std::int32_t line = column.firstLine; line < column.endLine; ++line) {
            const RowValue value = ValueAt(lines, signal, others, line);
            // A change onto the column's first line counts as entry, a later one as inner. The
            // first line is skipped when there is no known line before it, since previous is then
            // only a blank value.
            if ((line > column.firstLine || column.hasEntry) && value != previous)
                (line == column.firstLine ? changes[c].entry : changes[c].inner) = true;
            previous = value;
        }
    }
    return changes;
}

// Also true for an empty text.
bool AllBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch == ' '; });
}

} // namespace

// Walks the columns carrying the level at the end of the previous one, and closes a level line at
// each column where the signal changes.
SingleRow ScanSingle(const SpanScan& scan, const trace::ListingContext& context,
                     const signals::SignalDef& signal) {
    SingleRow row;
    const std::vector<SpanColumn>& columns = scan.Columns();
    if (columns.empty())
        return row;
    const trace::ChangeSummary& lines = scan.Lines();
    const int bit = signal.dataIndex;
    // The record bit is used only for a view whose bit fits the mask and whose sample count
    // matches the context; otherwise levels come from the signal's own data, and samples past its
    // end read as low.
    const bool fromRecords = signal.IsView() && bit >= 0 && bit < records::RecordMask::kBits &&
                             signal.NumSamples() == context.sampleCount;
    auto levelAt = [&](std::int32_t line) {
        if (fromRecords)
            return records::SampleBit(lines.Record(static_cast<std::uint32_t>(line)), bit);
        const auto sample = static_cast<std::uint32_t>(lines.SampleOf(static_cast<std::uint32_t>(line)));
        return sample < signal.NumSamples() && signal.DataBit(sample);
    };
    records::RecordMask mask;
    mask.Set(bit);
    int level = -1;
    int segment = scan.GetAxis().traceLeft;
    bool segmentHasEdge = false;
    for (const SpanColumn& column : columns) {
        const bool first = levelAt(column.firstLine);
        const bool now = levelAt(column.endLine - 1);
        // A pulse that starts and ends within the column, such as 0, 1, 0, leaves its first and
        // last levels equal, so the lines between have to be checked too.
        bool mixed = false;
        if (column.endLine - column.firstLine > 1) {
            if (fromRecords) {
                mixed = column.inner.Meets(mask);
            } else {
                for (std::int32_t line = column.firstLine + 1; line < column.endLine && !mixed; ++line)
                    mixed = levelAt(line) != first;
            }
        }
        // The first column only sets the starting level and position. Changes on entry to it or
        // inside it draw no edge at the left border.
        if (level < 0) {
            level = now;
            segment = column.x;
            continue;
        }
        if (first != (level != 0) || mixed) {
            // The level changes at this column: the level line so far (unless the edges on both of its
            // ends already cover it), then the edge.
            if (column.x - segment > 1 || !segmentHasEdge)
                row.levels.push_back({segment, column.x, level != 0});
            row.edges.push_back(column.x);
            segment = column.x;
            segmentHasEdge = true;
        }
        level = now;
    }
    // The last level line has no edge to close it and runs to the end of the drawn columns.
    row.levels.push_back({segment, scan.EndX(), level != 0});
    return row;
}

BusRow ScanBus(const SpanScan& scan, const trace::ListingContext& context, const signals::SignalDef& signal,
               int minLabelPixels) {
    BusRow row;
    const std::vector<SpanColumn>& columns = scan.Columns();
    if (columns.empty())
        return row;
    row.drawn = true;
    row.railEnd = scan.EndX();
    const Axis& axis = scan.GetAxis();
    const trace::CellBits cell = trace::ListingCellBits(context, signal);
    // Runs break wherever a transition is drawn: where the members change, and where the other bits
    // that the cell's text reads change.
    records::RecordMask bits = cell.bits;
    bits |= cell.members;
    const std::vector<ColumnChange> changes = RowChanges(scan, signal, cell, bits);
    // A change at the left border gets no edge, since the row starts there.
    for (std::size_t c = 0; c < columns.size(); ++c)
        if ((changes[c].entry || changes[c].inner) && columns[c].x > axis.traceLeft)
            row.edges.push_back(columns[c].x);
    if (!signal.showValue)
        return row;

    // A label stands alone like the value column: a time stamp shows its own time.
    trace::ListingContext alone = context;
    alone.filtered = false;
    alone.previousSample = -1;
    const trace::ChangeSummary& lines = scan.Lines();
    // Only rows whose changes show entirely in the record bits can be followed off screen with
    // RunStart and RunEnd; other labels keep to the visible part of their run.
    const bool extend = cell.fromRecords && !cell.perSample;
    // Takes the first and last column of a run, both included, and adds its label unless it is too
    // narrow or blank.
    auto close = [&](std::size_t c0, std::size_t c1) {
        RowLabel label;
        label.firstLine = columns[c0].firstLine;
        label.endLine = columns[c1].endLine;
        label.left = columns[c0].x;
        label.right = c1 + 1 < columns.size() ? columns[c1 + 1].x : row.railEnd;
        // One pixel stays free on each side, so with a minimum of 28 a run of 30 pixels is kept
        // and one of 29 is dropped. Testing this first spares narrow runs the text and the search
        // for their ends.
        if (label.right - label.left - 2 < minLabelPixels)
            return;
        label.text = trace::ListingValueText(alone, signal,
                                             lines.SampleOf(static_cast<std::uint32_t>(label.firstLine)));
        if (AllBlank(label.text))
            return;
        // A run cut by an edge of the screen goes on beyond it: the label is centred on all of it.
        std::int32_t first = label.firstLine;
        std::int32_t end = label.endLine;
        // An unknown line before the screen also leaves entry false, so a false entry alone does
        // not prove that the run continues to the left; that line must be known as well.
        if (extend && c0 == 0 && !changes[0].entry && (columns[0].firstLine == 0 || scan.LineBeforeKnown()))
            first = static_cast<std::int32_t>(lines.RunStart(static_cast<std::uint32_t>(first), bits));
        if (extend && c1 + 1 == columns.size())
            end = static_cast<std::int32_t>(lines.RunEnd(static_cast<std::uint32_t>(end - 1), bits));
        label.x0 = axis.XOfLine(first);
        // Both ends may lie far outside the screen, while left and right keep the visible limits
        // that LabelLeft needs.
        label.x1 = end > label.endLine ? axis.XOfLine(end) : label.right;
        label.firstLine = first;
        label.endLine = end;
        row.labels.push_back(std::move(label));
    };
    std::size_t runStart = 0;
    bool open = false;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // A column with changes inside belongs to no run: it ends the one before it and starts
        // none. With an entry change at column 3 and an inner one at column 4 of 0 to 5, the runs
        // are 0-2, 3 and 5.
        if (changes[c].inner) {
            if (open)
                close(runStart, c - 1);
            open = false;
            continue;
        }
        if (open && !changes[c].entry)
            continue;
        if (open)
            close(runStart, c - 1);
        runStart = c;
        open = true;
    }
    if (open)
        close(runStart, columns.size() - 1);
    return row;
}

int LabelLeft(const RowLabel& label, int textWidth) {
    const int lowest = label.left + 1;
    const int highest = label.right - 1 - textWidth;
    // Text too wide for the run starts at its left end; this also keeps the clamp's bounds in
    // order, as it requires.
    if (highest < lowest)
        return lowest;
    // Centres on the whole run, then pulls the text into view. With x0 -300, x1 200, a visible
    // part from 100 to 200 and text of 40 pixels, the centred position -70 becomes 101.
    const std::int64_t centred = (label.x0 + label.x1 - textWidth) / 2;
    return static_cast<int>(std::clamp<std::int64_t>(centred, lowest, highest));
}

} // namespace display::waveform
