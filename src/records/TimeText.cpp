#include "records/TimeText.h"

#include <algorithm>

namespace records {

namespace {

using Count = std::uint64_t;

Count Power10(int exponent) {
    Count p = 1;
    while (exponent-- > 0)
        p *= 10;
    return p;
}

int Digits(Count n) {
    int digits = 1;
    while (n >= 10)
        n /= 10, ++digits;
    return digits;
}

// The fraction digits a unit of `unit` needs so that a change of `step` shows: down to the largest
// power of ten that is not above the step.
int StepDigits(Count unit, Count step) {
    if (step == 0)
        return 0;
    Count resolution = 1;
    while (resolution <= step / 10)
        resolution *= 10;
    int digits = 0;
    for (Count u = unit; u > resolution; u /= 10)
        ++digits;
    return digits;
}

// The unit a time is written in and the fraction digits it shows without a step.
struct Choice {
    Count unit;
    const char* name;
    int fraction;
};

// A leading group with up to three digits of the next group: one digit after the point when the
// leading group has three digits, two for two, three for one.
int LeadFraction(Count lead) {
    return std::max(1, 4 - Digits(lead));
}

Choice Choose(Count v, bool picoseconds) {
    if (picoseconds) {
        // The milliseconds group is not limited to three digits; the nanosecond text keeps its
        // picosecond fraction even below 10 ns: 0.500ns.
        if (v / 1000000000ULL > 0)
            return {1000000000ULL, "ms", LeadFraction(v / 1000000000ULL)};
        if (v / 1000000ULL > 0)
            return {1000000ULL, "us", LeadFraction(v / 1000000ULL)};
        return {1000, "ns", LeadFraction(v / 1000)};
    }
    const Count s = v / 1000000000ULL;
    if (s > 999)
        return {1000000000ULL, "s", 0};
    if (s > 0)
        return {1000000000ULL, "s", LeadFraction(s)};
    if (v / 1000000ULL > 0)
        return {1000000ULL, "ms", LeadFraction(v / 1000000ULL)};
    if (v / 1000 > 0)
        return {1000, "us", LeadFraction(v / 1000)};
    return {1, "ns", 0};
}

} // namespace

std::string TimeText(std::uint64_t value, bool picoseconds) {
    return TimeText(value, false, TimeStyle{picoseconds, 0});
}

std::string TimeText(std::uint64_t magnitude, bool negative, TimeStyle style) {
    const Choice choice = Choose(magnitude, style.picoseconds);
    const int fraction = std::max(choice.fraction, StepDigits(choice.unit, style.step));
    std::string text = negative && magnitude > 0 ? "-" : "";
    text += std::to_string(magnitude / choice.unit);
    if (fraction > 0) {
        // Cut, not rounded.
        const std::string digits =
            std::to_string(magnitude % choice.unit / (choice.unit / Power10(fraction)));
        text += '.';
        text.append(static_cast<std::size_t>(fraction) - digits.size(), '0');
        text += digits;
    }
    return text + choice.name;
}

int TimeTextWidth(std::uint64_t limit, bool negative, TimeStyle style) {
    // The length only changes where the leading group gains a digit or the unit changes, both at powers
    // of ten: the widest text is that of the limit or of a 99..9 below it.
    std::size_t widest = TimeText(limit, negative, style).size();
    for (Count nines = 9; nines < limit; nines = nines * 10 + 9) {
        widest = std::max(widest, TimeText(nines, negative, style).size());
        if (nines > UINT64_MAX / 10)
            break;
    }
    return static_cast<int>(widest);
}

} // namespace records
