/*
 * Chooses the tick positions and label texts of the header. MakeRuler turns the axis scale into a
 * round line step with RoundStep, then walks the visible lines once for labelled and once for
 * unlabelled ticks, both starting from FirstOnGrid. The grid hangs on the origin line and not on
 * the first visible line, so ticks keep their lines while the trace scrolls.
 */
#include "display/WaveformRuler.h"

#include "platform/Format.h"

#include <algorithm>
#include <cmath>

namespace display::waveform {

namespace {

constexpr int kMinorSpacing = 5;

// The first line at or after `from` that lies a whole number of steps from `origin`.
std::int64_t FirstOnGrid(std::int64_t from, std::int64_t origin, std::int64_t step) {
    const std::int64_t offset = from - origin;
    const std::int64_t steps = offset >= 0 ? (offset + step - 1) / step : -((-offset) / step);
    return origin + steps * step;
}

} // namespace

std::int64_t RoundStep(double lines) {
    std::int64_t decade = 1;
    for (;;) {
        for (std::int64_t mantissa : {1, 2, 5})
            if (static_cast<double>(mantissa * decade) >= lines)
                return mantissa * decade;
        // Ends the search for huge, infinite or NaN input before the products can overflow.
        if (decade > (std::int64_t{1} << 40))
            return decade * 10;
        decade *= 10;
    }
}

Ruler MakeRuler(const Axis& axis, std::int32_t originLine, int minSpacing) {
    Ruler ruler;
    if (axis.zoom == 0 || axis.lineCount <= 0 || axis.traceWidth <= 0)
        return ruler;
    const double pixelsPerLine = axis.zoom > 0 ? axis.zoom : 1.0 / SamplesPerPixel(axis.zoom);
    ruler.step = RoundStep(std::max(1, minSpacing) / pixelsPerLine);
    std::int64_t minor = 0;
    if (pixelsPerLine >= kMinorSpacing) {
        minor = 1;
    } else {
        // A step of 10 splits into parts of 2, a step of 2 into parts of 1; a step of 1 gives 0
        // and so no unlabelled ticks.
        const std::int64_t part = ruler.step % 5 == 0 ? ruler.step / 5 : ruler.step / 2;
        if (part >= 1 && part * pixelsPerLine >= kMinorSpacing)
            minor = part;
    }
    const std::int64_t first = axis.firstLine;
    const std::int64_t last = std::min<std::int64_t>(axis.LastVisibleLine() + 1, axis.lineCount - 1);
    auto visible = [&](std::int64_t line, std::int64_t& x) {
        x = axis.XOfLine(static_cast<std::int32_t>(line));
        return x >= axis.traceLeft && x < axis.TraceRight();
    };
    for (std::int64_t line = FirstOnGrid(first, originLine, ruler.step); line <= last; line += ruler.step) {
        std::int64_t x;
        if (visible(line, x))
            ruler.major.push_back({static_cast<int>(x), static_cast<std::int32_t>(line)});
    }
    if (minor > 0 && minor < ruler.step) {
        for (std::int64_t line = FirstOnGrid(first, originLine, minor); line <= last; line += minor) {
            std::int64_t x;
            if ((line - originLine) % ruler.step != 0 && visible(line, x))
                ruler.minor.push_back(static_cast<int>(x));
        }
    }
    return ruler;
}

std::string RulerLabel(const trace::ListingContext& context, std::int32_t sample, bool sampleNumbers) {
    if (!sampleNumbers) {
        std::string time = trace::TimeFromTrigger(context, sample);
        if (!time.empty())
            return time;
    }
    return platform::Format("%d", sample + context.sampleNumberOffset);
}

} // namespace display::waveform
