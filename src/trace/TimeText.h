#pragma once

#include <cstdint>
#include <string>

namespace trace {

// The one text for a time shown anywhere in the program (listing cells, elapsed times, the Time radix).
// `value` is a count of nanoseconds, or of picoseconds when `picoseconds` is set. The largest non-zero
// group of three digits leads, followed by up to three digits of the next group, cut (never rounded) so
// that the number shows four digits at most: 1500 ns gives "1.500us", 12345678 ns "12.34ms", 999 ns
// "999ns", 1234 s "1234s"; 500 ps gives "0.500ns". In picoseconds the seconds unit is never used
// (milliseconds grow without limit) and the nanosecond text always carries a picosecond fraction.
std::string TimeText(std::uint64_t value, bool picoseconds = false);

} // namespace trace
