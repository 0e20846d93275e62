#include "display/WaveformText.h"

#include "signals/CatalogTypes.h"
#include "signals/SignalDef.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace display::waveform {

namespace {

constexpr int kSampleNumberKind = 6;

bool IsSampleNumber(const signals::SignalDef& signal) {
    return signal.IsDecoded() && signal.Decoded()->decodeKind == kSampleNumberKind;
}

// Whether samples a and b carry the same packed group value (the same bit for a single signal).
bool SamePacked(const signals::SignalDef& signal, std::uint32_t a, std::uint32_t b) {
    if (!signal.grouped)
        return signal.DataBit(a) == signal.DataBit(b);
    const int bytes = signal.GroupBytes();
    if (bytes <= 0 || bytes > signals::kSampleBytes)
        return true;
    std::array<std::uint8_t, signals::kSampleBytes> va{}, vb{};
    signal.GroupValue(a, va.data());
    signal.GroupValue(b, vb.data());
    return std::memcmp(va.data(), vb.data(), static_cast<std::size_t>(bytes)) == 0;
}

} // namespace

std::string ValueColumnText(const trace::ListingContext& context, const signals::SignalDef& signal,
                            std::int32_t marker1) {
    if (marker1 < 0 || static_cast<std::uint32_t>(marker1) >= context.sampleCount ||
        signal.EffectiveHeight() <= 0 || signal.NumSamples() == 0)
        return {};
    trace::ListingContext alone = context;
    alone.filtered = false;
    alone.previousSample = -1;
    return trace::ListingValueText(alone, signal, marker1);
}

bool IsTransition(const signals::SignalDef& signal, std::uint32_t sample) {
    if (sample == 0 || sample >= signal.NumSamples())
        return false;
    if (IsSampleNumber(signal))
        return true;
    return !SamePacked(signal, sample - 1, sample);
}

std::vector<ValueRun> ValueRuns(const trace::ListingContext& context, const signals::SignalDef& signal,
                                std::int32_t firstLine, std::int32_t endLine,
                                const std::function<std::int32_t(std::int32_t)>& sampleOfLine,
                                std::int32_t minLinesForText) {
    std::vector<ValueRun> runs;
    std::vector<std::int32_t> runSamples;
    const std::int64_t samples = signal.NumSamples();
    // What makes two samples one run, read once per line: the sample number, the pattern code or
    // the packed value.
    const bool sampleNumber = IsSampleNumber(signal);
    const bool decoded = signal.IsDecoded();
    const int bytes = signal.grouped ? std::clamp(signal.GroupBytes(), 0, signals::kSampleBytes) : 1;
    std::array<std::uint8_t, signals::kSampleBytes> runValue{}, value{};
    std::uint16_t runCode = 0;
    bool open = false;
    for (std::int32_t line = std::max(firstLine, 0); line < endLine; ++line) {
        const std::int32_t sample = sampleOfLine(line);
        if (sample < 0 || sample >= samples)
            break;
        const auto index = static_cast<std::uint32_t>(sample);
        bool same = false;
        if (sampleNumber) {
            same = false;
        } else if (decoded) {
            const std::uint16_t code = signal.DecodedCode(index);
            same = open && code == runCode;
            runCode = code;
        } else {
            if (signal.grouped)
                signal.GroupValue(index, value.data());
            else
                value[0] = signal.DataBit(index) ? 1 : 0;
            same = open && std::memcmp(value.data(), runValue.data(), static_cast<std::size_t>(bytes)) == 0;
            runValue = value;
        }
        if (same) {
            runs.back().endLine = line + 1;
            continue;
        }
        runs.push_back({line, line + 1, {}});
        runSamples.push_back(sample);
        open = true;
    }
    // A label stands alone like the value column: a time stamp shows its own time.
    trace::ListingContext alone = context;
    alone.filtered = false;
    alone.previousSample = -1;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].endLine - runs[i].firstLine >= minLinesForText)
            runs[i].text = trace::ListingValueText(alone, signal, runSamples[i]);
    return runs;
}

std::int32_t FirstMissingSample(std::int32_t firstLine, std::int32_t lastLine,
                                const std::function<std::int32_t(std::int32_t)>& sampleOfLine,
                                const std::function<bool(std::int32_t)>& isLoaded) {
    for (std::int32_t line = std::max(firstLine, 0); line <= lastLine; ++line) {
        const std::int32_t sample = sampleOfLine(line);
        if (sample >= 0 && !isLoaded(sample))
            return sample;
    }
    return -1;
}

} // namespace display::waveform
