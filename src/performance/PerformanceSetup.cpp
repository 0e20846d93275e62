#include "performance/PerformanceSetup.h"

#include "performance/PerformanceNames.h"

namespace performance {

namespace {

constexpr std::uint32_t kColors[PerformanceSetup::kItems] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000,
                                                             0x00FFFF, 0xFFFF00, 0xFF00FF, 0x000080};
constexpr std::uint32_t kStyles[PerformanceSetup::kItems] = {0, 1, 2, 3, 4, 0, 1, 2};

} // namespace

PerformanceItem PerformanceItem::Default(int index) {
    PerformanceItem item;
    if (index >= 0 && index < PerformanceSetup::kItems) {
        item.color = kColors[index];
        item.lineStyle = kStyles[index];
    }
    return item;
}

std::array<PerformanceItem, PerformanceSetup::kItems> PerformanceSetup::DefaultItems() {
    std::array<PerformanceItem, kItems> items;
    for (int i = 0; i < kItems; ++i)
        items[static_cast<std::size_t>(i)] = PerformanceItem::Default(i);
    return items;
}

void PerformanceSetup::Reset() {
    chartKind = 0;
    updateInterval = kDefaultInterval;
    pieChart = false;
    grid = false;
    items = DefaultItems();
}

void PerformanceSetup::SetChartKind(int kind) {
    chartKind = kind;
    if (kind >= 0 && kind <= 2) {
        const int names = static_cast<int>(PerformanceNames::TypeNames(kind).size());
        for (int j = 0; j < kItems; ++j)
            items[static_cast<std::size_t>(j)].type = j + 1 < names ? static_cast<std::uint32_t>(j + 1) : 0;
        return;
    }
    auto measure = [this](std::initializer_list<std::uint32_t> cycles) {
        std::size_t i = 0;
        for (std::uint32_t cycle : cycles) {
            items[i].type = 1;
            items[i].cycle = cycle;
            ++i;
        }
    };
    if (kind == 3)
        measure({0, 1, 4, 7});
    else if (kind == 4)
        measure({2, 3, 5, 6, 8, 9});
}

} // namespace performance
