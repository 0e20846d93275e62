#pragma once

#include <cstdint>

namespace signals {

// The purpose of a signal list: which catalog entries it shows by default and whether its signals carry
// pattern masks (TracePattern and StimulusPattern do).
enum class ListKind : std::int32_t { Waveform = 1, State = 2, TracePattern = 4, StimulusPattern = 8 };

// Waveform and State lists display captured samples; the pattern lists hold bits the user edits.
inline bool IsViewKind(ListKind kind) {
    return kind == ListKind::Waveform || kind == ListKind::State;
}
inline bool IsPatternKind(ListKind kind) {
    return kind == ListKind::TracePattern || kind == ListKind::StimulusPattern;
}

// How a value is turned into text.
enum Radix : std::int32_t { kBinary = 0, kHex = 1, kOctal = 2, kTime = 3 };

// Bits of SignalDef::groupAttribute.
enum GroupAttribute : std::int32_t { kGroupStart = 1, kGroupEnd = 2, kNoUngroup = 4 };

} // namespace signals
