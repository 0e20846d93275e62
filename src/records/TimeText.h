#pragma once

#include <cstdint>
#include <string>

namespace records {

// The one text for a time shown anywhere in the program (listing cells, elapsed times, the Time radix).
// `value` is a count of nanoseconds, or of picoseconds when `picoseconds` is set. The largest non-zero
// group of three digits leads, followed by up to three digits of the next group, cut (never rounded) so
// that the number shows four digits at most: 1500 ns gives "1.500us", 12345678 ns "12.34ms", 999 ns
// "999ns", 1234 s "1234s"; 500 ps gives "0.500ns". In picoseconds the seconds unit is never used
// (milliseconds grow without limit) and the nanosecond text always carries a picosecond fraction.
std::string TimeText(std::uint64_t value, bool picoseconds = false);

// How a time relative to another one is written.
struct TimeStyle {
    bool picoseconds = false;
    // The smallest change the text must show (the shortest time between two samples, say); 0 for none.
    // Four digits alone make every row near the end of a long trace read the same: 7.943ms.
    std::uint64_t step = 0;
};

// The time `magnitude` as TimeText writes it, with "-" before it when `negative` (and not zero), and with
// as many more fraction digits as a change of `style.step` needs: 7943210 ns with a step of 30 ns is
// "7.94321ms". Never fewer digits than TimeText gives.
std::string TimeText(std::uint64_t magnitude, bool negative, TimeStyle style);
// The number of characters of the widest text that TimeText (v, negative, style) gives for any v from 0
// to `limit`: the width a column needs.
int TimeTextWidth(std::uint64_t limit, bool negative, TimeStyle style);

} // namespace records
