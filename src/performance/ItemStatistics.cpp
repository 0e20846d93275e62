#include "performance/ItemStatistics.h"

namespace performance {

void ItemStatistics::Add(std::int32_t value) {
    current = value;
    if (minimum == -1 || value < minimum)
        minimum = value;
    if (maximum == -1 || value > maximum)
        maximum = value;
    sum += value;
    ++count;
}

std::int32_t ItemStatistics::Average() const {
    return count > 0 ? static_cast<std::int32_t>(sum / static_cast<double>(count)) : 0;
}

std::string ItemStatistics::Text(ValueMode mode) const {
    if (count == 0)
        return {};
    switch (mode) {
    case ValueMode::Average:
        return std::to_string(Average());
    case ValueMode::Min:
        return std::to_string(minimum);
    case ValueMode::Max:
        return std::to_string(maximum);
    case ValueMode::Instantaneous:
        break;
    }
    return std::to_string(current);
}

} // namespace performance
