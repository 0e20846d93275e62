/*
 * Gives one signal's text at marker 1, using the state listing's formatter on a private copy of
 * the context.
 */
#include "display/WaveformText.h"

#include "signals/SignalDef.h"

namespace display::waveform {

std::string ValueColumnText(const trace::ListingContext& context, const signals::SignalDef& signal,
                            std::int32_t marker1) {
    if (marker1 < 0 || static_cast<std::uint32_t>(marker1) >= context.sampleCount ||
        signal.EffectiveHeight() <= 0 || signal.NumSamples() == 0)
        return {};
    // Changing a copy leaves the caller's filter flag and previous sample untouched.
    trace::ListingContext alone = context;
    alone.filtered = false;
    alone.previousSample = -1;
    return trace::ListingValueText(alone, signal, marker1);
}

} // namespace display::waveform
