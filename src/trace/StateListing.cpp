/*
 * Builds the listing by fixing the columns once, from the signals with a positive width, and then
 * walking the display lines in order. Going by lines rather than samples is what leaves hidden
 * samples out. Each line goes to a callback, which Text uses to join them into one string.
 */
#include "trace/StateListing.h"

#include "platform/Format.h"
#include "trace/CVantorDoc.h"
#include "trace/ListingValue.h"

#include <algorithm>
#include <vector>

namespace trace {

int StateListing::Write(CVantorDoc& doc, const std::function<void(const std::string&)>& line,
                        std::int32_t from, std::int32_t to) {
    const signals::SignalList& list = doc.StateList();
    std::vector<const signals::SignalDef*> columns;
    std::string text = "SAMPLE";
    for (const auto& signal : list) {
        if (signal->EffectiveWidth() <= 0)
            continue;
        columns.push_back(signal.get());
        text += '\t';
        text += ListingColumnTitle(*signal);
    }
    line(text);

    const std::int64_t offset = doc.FirstSampleNumber();
    // Turns sample numbers into indices and clamps them to the trace: with a first number of -100,
    // from = -50 gives index 50 and from = -200 gives 0.
    const std::int64_t firstIndex = from == kAll ? 0 : std::max<std::int64_t>(0, from - offset);
    const std::int64_t lastIndex =
        to == kAll ? doc.SampleCount() - 1 : std::min<std::int64_t>(doc.SampleCount() - 1, to - offset);
    // The title line has already been handed out, so an empty range still yields a heading.
    if (doc.SampleCount() == 0 || doc.LineCount() == 0 || firstIndex > lastIndex)
        return 0;

    ListingContext context = doc.MakeListingContext(list, false);
    int written = 0;
    for (std::int32_t lineIndex = doc.LineOfSample(static_cast<std::int32_t>(firstIndex));
         lineIndex < doc.LineCount(); ++lineIndex) {
        const std::int32_t sample = doc.SampleOfLine(lineIndex);
        if (sample < 0 || sample < firstIndex)
            continue;
        // Stopping here relies on sample indices rising from line to line.
        if (sample > lastIndex)
            break;
        text = platform::Format("%d", static_cast<int>(sample + offset));
        for (const signals::SignalDef* column : columns) {
            text += '\t';
            text += ListingValueText(context, *column, sample);
        }
        line(text);
        // Set only after the cells are made, so that while a line is formatted the context names
        // the sample listed before it.
        context.previousSample = sample;
        ++written;
    }
    return written;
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
