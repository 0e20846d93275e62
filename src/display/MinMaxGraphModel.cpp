#include "display/MinMaxGraphModel.h"

#include <algorithm>

namespace display {

void MinMaxGraphModel::ResetItems() {
    enabled.fill(false);
    colors.fill(0);
    minimum.fill(-1);
    maximum.fill(-1);
    sum.fill(0);
    count.fill(0);
}

void MinMaxGraphModel::EnableItem(int item) {
    if (item >= 0 && item < kItems)
        enabled[item] = true;
}

void MinMaxGraphModel::SetItemColor(int item, std::uint32_t colorRef) {
    if (item >= 0 && item < kItems)
        colors[item] = colorRef;
}

bool MinMaxGraphModel::AddReading(const std::array<std::int32_t, kItems>& reading) {
    bool changed = false;
    for (int i = 0; i < kItems; ++i) {
        if (!enabled[i])
            continue;
        const std::int32_t v = std::min(reading[i], scale.Max());
        if (minimum[i] == -1 || v < minimum[i]) {
            minimum[i] = v;
            changed = true;
        }
        if (maximum[i] == -1 || v > maximum[i]) {
            maximum[i] = v;
            changed = true;
        }
        sum[i] += v;
        ++count[i];
    }
    return changed;
}

std::optional<MinMaxGraphModel::Bar> MinMaxGraphModel::BarOf(int item) const {
    if (!Enabled(item) || minimum[item] == -1)
        return std::nullopt;
    Bar bar;
    bar.minimum = minimum[item];
    bar.maximum = maximum[item];
    if (count[item] > 0)
        bar.average = static_cast<std::int32_t>(sum[item] / count[item]);
    return bar;
}

} // namespace display
