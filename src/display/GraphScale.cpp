#include "display/GraphScale.h"

#include <algorithm>

namespace display {

void GraphScale::Set(std::int32_t scaleMin, std::int32_t scaleStep, std::int32_t scaleCount,
                     std::string unit) {
    min = scaleMin;
    step = scaleStep;
    count = std::max<std::int32_t>(2, scaleCount);
    label = std::move(unit);
}

int GraphScale::TickY(int k, int top, int bottom) const {
    return bottom - (bottom - top) * k / (count - 1);
}

int GraphScale::ValueY(std::int64_t value, int top, int bottom) const {
    const std::int64_t max = Max();
    if (max <= 0)
        return bottom - 1;
    const std::int64_t y = bottom - static_cast<std::int64_t>(bottom - top) * value / max;
    return y >= bottom ? bottom - 1 : static_cast<int>(y);
}

GraphFrame GraphFrame::Of(int clientWidth, int clientHeight, int labelWidth) {
    GraphFrame frame;
    frame.left = labelWidth + 4;
    frame.top = 20;
    frame.right = clientWidth;
    frame.bottom = clientHeight - 24;
    return frame;
}

} // namespace display
