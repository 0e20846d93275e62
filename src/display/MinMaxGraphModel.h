#pragma once

#include "display/GraphScale.h"
#include "display/ReadingSource.h"

#include <array>
#include <cstdint>
#include <optional>

namespace display {

// What the min/max/average graph shows, without drawing: per item the smallest and largest reading
// and their average over every reading handed to it since it was reset, each capped at the top of the
// scale.
class MinMaxGraphModel {
public:
    static constexpr int kItems = ReadingSource::kItems;

    struct Bar {
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
        std::optional<std::int32_t> average;
    };

    GraphScale scale;

    void ResetItems();
    // Ignored for items 8 and above.
    void EnableItem(int item);
    void SetItemColor(int item, std::uint32_t colorRef);
    // One reading, value k for item k. True when a minimum or maximum changed (the graph repaints).
    bool AddReading(const std::array<std::int32_t, kItems>& reading);

    bool Enabled(int item) const { return item >= 0 && item < kItems && enabled[item]; }
    std::uint32_t Color(int item) const { return colors[item]; }
    // The bar of an enabled item that has had a reading; none otherwise.
    std::optional<Bar> BarOf(int item) const;
    // The x of item i's bar and of letter k (k = i + 1) on a plot from `left` to `right`.
    static int BarX(int item, int left, int right) { return left + (right - left) * (item + 1) / 9; }

private:
    std::array<bool, kItems> enabled{};
    std::array<std::uint32_t, kItems> colors{};
    std::array<std::int32_t, kItems> minimum{};
    std::array<std::int32_t, kItems> maximum{};
    std::array<double, kItems> sum{};
    std::array<std::int32_t, kItems> count{};
};

} // namespace display
