#pragma once

#include "display/WaveformText.h"
#include "signals/CatalogTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace signals {
class SignalDef;
}

namespace display::waveform {

// One pass over the lines of a bus row, left to right, that says where the row draws a transition
// and where its value runs begin and end, so that drawing a row reads each sample once. A transition
// is a packed value that differs from the line before (at every sample for a signal decoded as the
// sample number). Runs compare what the label shows: the pattern code of a decoded signal, else the
// packed value.
class BusRowWalk {
public:
    BusRowWalk(const signals::SignalDef& signal, bool collectRuns);

    // Compares lines by the sample bits of the group's members in the records (record 0 at `records`)
    // instead of by packed values: the same answer, since packing only reorders those bits, read
    // straight from the samples. Bits outside the record are left out.
    void CompareRecords(const std::uint8_t* records, const std::vector<int>& memberBits);
    // The sample of the line left of the span, so that a change right at its edge is a transition.
    void Before(std::uint32_t sample);
    // The next line and its sample (below the signal's NumSamples); true for a transition there.
    bool Next(std::int32_t line, std::uint32_t sample);
    // The runs walked, those of at least `minLinesForText` lines with their label texts.
    std::vector<ValueRun> TakeRuns(const trace::ListingContext& context, std::int32_t minLinesForText);

private:
    using Packed = std::array<std::uint8_t, signals::kSampleBytes>;
    void Read(std::uint32_t sample, Packed& out) const;
    bool Changed(std::uint32_t sample);

    const signals::SignalDef& signal;
    bool collectRuns;
    bool sampleNumber;
    bool decoded;
    int bytes;
    Packed previous{};
    Packed current{};
    bool havePrevious = false;
    const std::uint8_t* records = nullptr;
    Packed mask{};
    const std::uint8_t* previousRecord = nullptr;
    std::uint16_t runCode = 0;
    std::vector<ValueRun> runs;
    std::vector<std::uint32_t> runSamples;
};

} // namespace display::waveform
