#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace performance {

// One measured item (A..H): what is measured, on which bus cycles, over which address range, and how
// its line is drawn.
struct PerformanceItem {
    static constexpr std::uint64_t kAllAddresses = ~std::uint64_t{0};

    std::uint32_t type = 0;  // index into the chart kind's type names; 0 "None" is not measured
    std::uint32_t cycle = 0; // index into the bus kind's cycle names; 0 "All"
    std::uint64_t lowAddress = 0;
    std::uint64_t highAddress = kAllAddresses;
    std::uint32_t color = 0;     // 0x00BBGGRR
    std::uint32_t lineStyle = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot

    // Item i (0..7) as a fresh setup has it.
    static PerformanceItem Default(int index);
    bool Measured() const { return type != 0; }
    bool operator==(const PerformanceItem&) const = default;
};

// What a performance document measures and how it shows it.
struct PerformanceSetup {
    static constexpr int kItems = 8;
    static constexpr int kDefaultInterval = 100;

    int chartKind = 0;
    std::string setupName;
    int updateInterval = kDefaultInterval;
    bool pieChart = false;
    bool grid = false;
    std::array<PerformanceItem, kItems> items = DefaultItems();

    static std::array<PerformanceItem, kItems> DefaultItems();
    // Chart kind 0, interval 100, bar chart, no grid, every item as fresh (the name stays).
    void Reset();
    // The chart kind and the item types (and cycles) that go with it: the first three kinds measure
    // every type they have, burst distribution the four main cycle classes, statistics the reads and
    // writes of each class. Other items keep their values.
    void SetChartKind(int kind);
    bool operator==(const PerformanceSetup&) const = default;
};

} // namespace performance
