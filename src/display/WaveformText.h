#pragma once

#include "trace/ListingValue.h"

#include <cstdint>
#include <string>

namespace signals {
class SignalDef;
}

namespace display::waveform {

// The value column of the waveform, read from the signal list. The pane draws it.

// The value column's text for `signal` at `marker1`: decoded signals by the listing's bus-cycle rules,
// groups in their radix, single signals "1" or "0". Empty when marker 1 is unset or past the samples,
// and for signals without a row (hidden, or a group member after the Start). The value at marker 1
// stands alone, so a time stamp shows its own time, not the time since a row above.
std::string ValueColumnText(const trace::ListingContext& context, const signals::SignalDef& signal,
                            std::int32_t marker1);

} // namespace display::waveform
