#include "records/TimeText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

struct TimeCase {
    std::uint64_t value;
    bool picoseconds;
    const char* text;
};

TEST(TimeText, ShowsTheLeadingGroupWithACutFraction) {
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
        EXPECT_EQ(records::TimeText(c.value, c.picoseconds), c.text)
            << c.value << (c.picoseconds ? " ps" : " ns");
    }
}

struct StepCase {
    std::uint64_t value;
    bool negative;
    bool picoseconds;
    std::uint64_t step;
    const char* text;
};

// With a step, a time keeps the digits above and as many more as a change of one step needs, so that
// the rows of a long trace 30 ns apart still differ; a negative time always carries its sign.
TEST(TimeText, KeepsTheDigitsOfAStepAndItsSign) {
    const StepCase cases[] = {
        {7943210, false, false, 30, "7.94321ms"},   {7943240, false, false, 30, "7.94324ms"},
        {7943210, true, false, 30, "-7.94321ms"},   {1909, true, false, 30, "-1.909us"},
        {1500, false, false, 30, "1.500us"}, // never fewer digits than without a step
        {999, true, false, 30, "-999ns"},           {0, false, false, 30, "0ns"},
        {12345678, false, false, 0, "12.34ms"},     {12345678, false, false, 1, "12.345678ms"},
        {12345678, false, false, 5000, "12.345ms"}, {1234567890123, false, false, 30, "1234.56789012s"},
        {25500, true, true, 3750, "-25.50ns"},      {1234567, false, true, 375, "1.2345us"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(records::TimeText(c.value, c.negative, {c.picoseconds, c.step}), c.text)
            << c.value << " step " << c.step;
    // Without a step and a sign it is the plain text.
    for (std::uint64_t v : {0ull, 999ull, 1500ull, 99999ull, 123456789ull, 1234000000000ull})
        EXPECT_EQ(records::TimeText(v, false, {}), records::TimeText(v));
}

// The widest text of any time up to a limit, for sizing a column: checked against every text of a
// dense walk up to the limit.
TEST(TimeText, WidthCoversEveryTimeUpToTheLimit) {
    const struct {
        std::uint64_t limit;
        bool negative;
        records::TimeStyle style;
    } cases[] = {
        {999, false, {}},
        {1000, true, {}},
        {7943210, false, {false, 30}},
        {7943210, true, {false, 30}},
        {2500000000, false, {}},
        {5000000000000, false, {true, 0}},
        {123456, true, {true, 3750}},
    };
    for (const auto& c : cases) {
        std::size_t widest = 0;
        for (std::uint64_t v = 0; v <= c.limit; v += 1 + v / 997)
            widest = std::max(widest, records::TimeText(v, c.negative, c.style).size());
        widest = std::max(widest, records::TimeText(c.limit, c.negative, c.style).size());
        EXPECT_EQ(static_cast<std::size_t>(records::TimeTextWidth(c.limit, c.negative, c.style)), widest)
            << c.limit;
    }
}

} // namespace
