#pragma once

#include <cstdint>
#include <string>

namespace stimulus {

// The stimulus sequencer has fifteen levels SL1..SL15 and fifteen patterns S1..S15; a goto level of 15
// ends the program.
inline constexpr int kStimulusLevels = 15;
inline constexpr int kStimulusPatterns = 15;
inline constexpr int kStopLevel = 15;
inline constexpr int kMaxStimulusOccurs = 256;
inline constexpr int kMaxDuration = 255;
inline constexpr int kMaxWait = 255;

// One Then or Else action of a stimulus level: where it goes (0-based, 15 = STOP), and for how many
// clocks it drives the level's pattern and then waits.
struct StimulusAction {
    std::int32_t gotoLevel = 0;
    std::int32_t duration = 1;
    std::int32_t wait = 1;

    friend bool operator==(const StimulusAction&, const StimulusAction&) = default;
};

// "Goto SL%d" (1-based) or "STOP", then ", Dur %d" when the duration is above 1 and ", Wait %d" when the
// wait is above 1: "Goto SL3, Dur 5".
std::string StimulusActionText(const StimulusAction& action);
// Reads the text form back: STOP gives level 15, "Goto SL" followed by 1..15 that level; any other
// text level 0. "Dur " and "Wait " take the number after them as they stand; both default to 1.
StimulusAction ParseStimulusAction(const std::string& text);

// "S%d" for 1..15, "None" for 0 (and anything else).
std::string StimulusNumberText(std::int32_t number);
// "None" anywhere gives 0; a text beginning with "S" gives the number after it when it is 0..15;
// anything else 0.
std::int32_t ParseStimulusNumber(const std::string& text);

// The Stimulus Condition dialog's check: "Duration must be between 1 and 255" or "Wait must be between 1
// and 255."; empty when both may be taken.
std::string StimulusActionError(long long duration, long long wait);

} // namespace stimulus
