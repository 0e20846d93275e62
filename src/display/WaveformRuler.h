#pragma once

#include "display/WaveformGeometry.h"
#include "trace/ListingValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace display::waveform {

// The ruler in the waveform's header strip: labelled ticks at round numbers of lines counted from the
// trigger, and unlabelled ticks between them.
struct RulerMark {
    int x = 0;
    std::int32_t line = 0;
};
struct Ruler {
    std::int64_t step = 0; // lines from one labelled tick to the next
    std::vector<RulerMark> major;
    std::vector<int> minor; // x of the unlabelled ticks
};

// The smallest of 1, 2, 5, 10, 20, 50, ... that is at least `lines`.
std::int64_t RoundStep(double lines);

// The ruler of the span on screen. Labelled ticks stand every `step` lines from `originLine` (the
// trigger's line, so that the trigger has one), `step` being the smallest round number that puts them
// `minSpacing` pixels apart. Between them an unlabelled tick marks every line where lines are at least
// 5 pixels wide, else every fifth (every half of a step of 2, 20, ...) of the step where those are 5
// pixels apart; none otherwise.
Ruler MakeRuler(const Axis& axis, std::int32_t originLine, int minSpacing);

// The label at `sample`: its time from the trigger in the time text of the TIME column, with a sign
// before the trigger; its sample number (which counts from the trigger too) when `sampleNumbers` is
// asked for or the trace has no trigger or no time stamps.
std::string RulerLabel(const trace::ListingContext& context, std::int32_t sample, bool sampleNumbers);

} // namespace display::waveform
