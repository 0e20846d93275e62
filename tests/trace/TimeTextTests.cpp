/*
 * Checks the text made from a time value, a count of nanoseconds or picoseconds, against a table
 * of expected strings covering zero, the changes of unit and the largest 64-bit value.
 */
#include "trace/TimeText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct TimeCase {
    std::uint64_t value;
    bool picoseconds;
    const char* text;
};

TEST(TimeText, ShowsTheLeadingGroupWithACutFraction) {
    // The fraction is cut, never rounded up: 1999999999 ns gives 1.999s. Three decimals shrink as
    // the leading group gains digits, as in 1.500us, 99.99us and 123.4ms.
    const TimeCase cases[] = {
        {0, false, "0ns"},
        {999, false, "999ns"},
        {1000, false, "1.000us"},
        {1500, false, "1.500us"},
        {99999, false, "99.99us"},
        {12345678, false, "12.34ms"},
        {123456789, false, "123.4ms"},
        {1999999999, false, "1.999s"},
        {12345000000, false, "12.34s"},
        {999999999999, false, "999.9s"},
        {1234000000000, false, "1234s"},
        {UINT64_MAX, false, "18446744073s"},
        {0, true, "0.000ns"},
        {12, true, "0.012ns"},
        {500, true, "0.500ns"},
        {1500, true, "1.500ns"},
        {25500, true, "25.50ns"},
        {999999, true, "999.9ns"},
        {1234567, true, "1.234us"},
        {1000000000, true, "1.000ms"},
        // No seconds in picoseconds: the milliseconds group keeps growing.
        {5000000000000, true, "5000.0ms"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trace::TimeText(c.value, c.picoseconds), c.text)
            << c.value << (c.picoseconds ? " ps" : " ns");
    }
}

} // namespace
