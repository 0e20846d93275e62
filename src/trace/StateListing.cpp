#include "trace/StateListing.h"

#include "trace/CVantorDoc.h"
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
    const signals::SignalList& list = doc.StateList();
    std::vector<const signals::SignalDef*> columns;
    std::vector<std::string> cells{"SAMPLE"};
    for (const auto& signal : list) {
        if (signal->EffectiveWidth() <= 0)
            continue;
        columns.push_back(signal.get());
        cells.push_back(ListingColumnTitle(*signal));
    }
    if (!row(cells))
        return -1;

    const IndexRange range = IndexesOf(doc, from, to);
    if (range.first > range.last)
        return 0;
    const std::int64_t offset = doc.FirstSampleNumber();
    ListingContext context = doc.MakeListingContext(list, false);
    int written = 0;
    for (std::int32_t lineIndex = doc.LineOfSample(static_cast<std::int32_t>(range.first));
         lineIndex < doc.LineCount(); ++lineIndex) {
        const std::int32_t sample = doc.SampleOfLine(lineIndex);
        if (sample < 0 || sample < range.first)
            continue;
        if (sample > range.last)
            break;
        NumberInto(cells[0], sample + offset);
        for (std::size_t c = 0; c < columns.size(); ++c)
            cells[c + 1] = ListingValueText(context, *columns[c], sample);
        if (!row(cells))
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
    std::string text;
    const int rows = Rows(
        doc,
        [&](const std::vector<std::string>& cells) {
            text.clear();
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (c > 0)
                    text += '\t';
                text += cells[c];
            }
            line(text);
            return true;
        },
        from, to);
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
