#pragma once

#include "trace/ListingValue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace signals {
class SignalDef;
}

namespace display::waveform {

// The texts and value runs of the waveform's rows, read from the signal list: the value column at
// marker 1 and the runs that a bus row labels and separates with transitions. The pane draws them.

// The value column's text for `signal` at `marker1`: decoded signals by the listing's bus-cycle rules,
// groups in their radix, single signals "1" or "0". Empty when marker 1 is unset or past the samples,
// and for signals without a row (hidden, or a group member after the Start). The value at marker 1
// stands alone, so a time stamp shows its own time, not the time since a row above.
std::string ValueColumnText(const trace::ListingContext& context, const signals::SignalDef& signal,
                            std::int32_t marker1);

// A run of equal values: display lines first .. end − 1, labelled with the first sample's text.
struct ValueRun {
    std::int32_t firstLine = 0;
    std::int32_t endLine = 0;
    std::string text;
};

// The runs of the lines first .. end − 1 of a bus row. Groups compare packed values, decoded signals
// their pattern codes (the sample number decodes differently at every sample). `sampleOfLine` maps a
// display line to its sample. Lines past the signal's samples end the last run. Only runs of at least
// `minLinesForText` lines get their text: a zoomed-out row has thousands of runs too narrow to label.
std::vector<ValueRun> ValueRuns(const trace::ListingContext& context, const signals::SignalDef& signal,
                                std::int32_t firstLine, std::int32_t endLine,
                                const std::function<std::int32_t(std::int32_t)>& sampleOfLine,
                                std::int32_t minLinesForText = 1);

// The first sample of the lines first .. last that has not arrived yet, which the pane asks the
// document to fetch before it draws any trace; -1 when all have.
std::int32_t FirstMissingSample(std::int32_t firstLine, std::int32_t lastLine,
                                const std::function<std::int32_t(std::int32_t)>& sampleOfLine,
                                const std::function<bool(std::int32_t)>& isLoaded);

} // namespace display::waveform
