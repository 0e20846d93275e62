#include "display/WaveformText.h"

#include "display/BusRowWalk.h"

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
    BusRowWalk walk(signal, true);
    const std::int64_t samples = signal.NumSamples();
    for (std::int32_t line = std::max(firstLine, 0); line < endLine; ++line) {
        const std::int32_t sample = sampleOfLine(line);
        if (sample < 0 || sample >= samples)
            break;
        walk.Next(line, static_cast<std::uint32_t>(sample));
    }
    return walk.TakeRuns(context, minLinesForText);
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
