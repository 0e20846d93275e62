#pragma once

#include <cstdint>
#include <string>

namespace display {

// The vertical scale both performance graphs share, and where a value lies on a plot.
struct GraphScale {
    std::int32_t min = 0;
    std::int32_t step = 10;
    std::int32_t count = 11; // ticks, at least 2
    std::string label = "%";

    void Set(std::int32_t scaleMin, std::int32_t scaleStep, std::int32_t scaleCount, std::string unit);
    // The value at the top tick.
    std::int32_t Max() const { return (count - 1) * step + min; }
    // The value of tick k, counted from the bottom.
    std::int32_t TickValue(int k) const { return step * k + min; }
    // The height of tick k on a plot from `top` to `bottom`.
    int TickY(int k, int top, int bottom) const;
    // The height of `value` on a plot from `top` to `bottom`: scaled by the top of the scale, and never
    // on the axis line itself, so that 0 and negative values lie one pixel above it. With a scale whose
    // top is not above 0 every value lies there.
    int ValueY(std::int64_t value, int top, int bottom) const;
};

// The plot's rectangle inside a graph's client area: room for the tick labels on the left, the title
// above and the letters or scroll bar below.
struct GraphFrame {
    int left = 0;
    int top = 20;
    int right = 0;
    int bottom = 0;

    static GraphFrame Of(int clientWidth, int clientHeight, int labelWidth);
};

} // namespace display
