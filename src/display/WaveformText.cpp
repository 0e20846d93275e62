#include "display/WaveformText.h"

#include "display/BusRowWalk.h"

#include "signals/SignalDef.h"

#include <algorithm>

namespace display::waveform {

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
