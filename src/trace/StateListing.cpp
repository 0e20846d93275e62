#include "trace/StateListing.h"

#include "records/RecordMask.h"
#include "signals/DecodeKind.h"
#include "signals/SignalDef.h"
#include "trace/CVantorDoc.h"
#include "trace/JoinedLine.h"
#include "trace/ListingValue.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace trace {

namespace {

// The sample indexes of from .. to inside the trace; first > last when none.
struct IndexRange {
    std::int64_t first = 0;
    std::int64_t last = -1;
};

IndexRange IndexesOf(const CVantorDoc& doc, std::int32_t from, std::int32_t to) {
    const std::int64_t offset = doc.FirstSampleNumber();
    IndexRange range;
    range.first = from == StateListing::kAll ? 0 : std::max<std::int64_t>(0, from - offset);
    range.last = to == StateListing::kAll ? doc.SampleCount() - 1
                                          : std::min<std::int64_t>(doc.SampleCount() - 1, to - offset);
    if (doc.SampleCount() == 0 || doc.LineCount() == 0)
        range.last = -1;
    return range;
}

void NumberInto(std::string& cell, std::int64_t number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    cell.assign(digits, end);
}

} // namespace

int StateListing::Rows(CVantorDoc& doc, const RowSink& row, std::int32_t from, std::int32_t to) {
    return ChangedRows(
        doc,
        [&row](const std::vector<std::string>& cells, const std::vector<std::size_t>&) { return row(cells); },
        from, to);
}

int StateListing::ChangedRows(CVantorDoc& doc, const ChangeSink& row, std::int32_t from, std::int32_t to) {
    const signals::SignalList& list = doc.StateList();
    std::vector<const signals::SignalDef*> columns;
    std::vector<std::string> cells{"SAMPLE"};
    for (const auto& signal : list) {
        if (signal->EffectiveWidth() <= 0)
            continue;
        columns.push_back(signal.get());
        cells.push_back(ListingColumnTitle(*signal));
    }
    std::vector<std::size_t> changed(cells.size());
    for (std::size_t c = 0; c < changed.size(); ++c)
        changed[c] = c;
    if (!row(cells, changed))
        return -1;

    const IndexRange range = IndexesOf(doc, from, to);
    if (range.first > range.last)
        return 0;
    const std::int64_t offset = doc.FirstSampleNumber();
    ListingContext context = doc.MakeListingContext(list, false);
    // A cell whose bits are those of the row above has that row's text: most columns of a listing
    // change in few rows, and the text of the rest is not made again.
    std::vector<records::RecordMask> reusable(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const CellBits bits = ListingCellBits(context, *columns[c]);
        const bool timeUnderFilter = context.filtered && columns[c]->Decoded() != nullptr &&
                                     columns[c]->Decoded()->decodeKind == signals::DecodeKind::TimeStamp;
        if (bits.fromRecords && !bits.perSample && !timeUnderFilter)
            reusable[c] = bits.bits;
        else
            reusable[c].words = {~0ull, ~0ull, ~0ull}; // made for every row
    }
    const std::uint8_t* before = nullptr;
    int written = 0;
    for (std::int32_t lineIndex = doc.LineOfSample(static_cast<std::int32_t>(range.first));
         lineIndex < doc.LineCount(); ++lineIndex) {
        const std::int32_t sample = doc.SampleOfLine(lineIndex);
        if (sample < 0 || sample < range.first)
            continue;
        if (sample > range.last)
            break;
        NumberInto(cells[0], sample + offset);
        const std::uint8_t* record = doc.Sample(sample);
        const records::RecordMask bitsChanged = before && record ? records::RecordMask::Diff(before, record)
                                                                 : records::RecordMask{{~0ull, ~0ull, ~0ull}};
        changed.assign(1, 0);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (before && !bitsChanged.Meets(reusable[c]))
                continue;
            cells[c + 1] = ListingValueText(context, *columns[c], sample);
            changed.push_back(c + 1);
        }
        before = record;
        if (!row(cells, changed))
            return -1;
        context.previousSample = sample;
        ++written;
    }
    return written;
}

std::int64_t StateListing::RowCount(CVantorDoc& doc, std::int32_t from, std::int32_t to) {
    const IndexRange range = IndexesOf(doc, from, to);
    if (range.first > range.last)
        return 0;
    if (doc.LinesAreSamples())
        return range.last - range.first + 1;
    std::int64_t count = 0;
    for (std::int32_t line = doc.LineOfSample(static_cast<std::int32_t>(range.first)); line < doc.LineCount();
         ++line) {
        const std::int32_t sample = doc.SampleOfLine(line);
        if (sample > range.last)
            break;
        count += sample >= range.first;
    }
    return count;
}

int StateListing::Write(CVantorDoc& doc, const std::function<void(const std::string&)>& line,
                        std::int32_t from, std::int32_t to) {
    JoinedLine joined('\t');
    return ChangedRows(
        doc,
        [&](const std::vector<std::string>& cells, const std::vector<std::size_t>& changed) {
            line(joined.Update(cells, changed));
            return true;
        },
        from, to);
}

int StateListing::WriteChunks(CVantorDoc& doc, const std::function<void(std::string_view)>& chunk,
                              std::int32_t from, std::int32_t to, std::size_t chunkBytes) {
    std::string text;
    text.reserve(chunkBytes + 4096);
    JoinedLine line('\t');
    const int rows = ChangedRows(
        doc,
        [&](const std::vector<std::string>& cells, const std::vector<std::size_t>& changed) {
            text += line.Update(cells, changed);
            text += '\n';
            if (text.size() >= chunkBytes) {
                chunk(text);
                text.clear();
            }
            return true;
        },
        from, to);
    if (!text.empty())
        chunk(text);
    return rows;
}
std::string StateListing::Text(CVantorDoc& doc, std::int32_t from, std::int32_t to) {
    std::string text;
    Write(
        doc,
        [&text](const std::string& line) {
            text += line;
            text += '\n';
        },
        from, to);
    return text;
}

} // namespace trace
