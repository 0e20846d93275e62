#pragma once

#include <cstdint>
#include <string>

namespace performance {

// How a value box shows its item: the last reading, the average, the smallest or the largest.
enum class ValueMode : int { Instantaneous = 0, Average = 1, Min = 2, Max = 3 };

// The running statistics of one item's value box since the run (or the view) began.
class ItemStatistics {
public:
    void Reset() { *this = ItemStatistics(); }
    void Add(std::int32_t value);

    std::int32_t Current() const { return current; }
    // -1 until the first reading.
    std::int32_t Minimum() const { return minimum; }
    std::int32_t Maximum() const { return maximum; }
    std::int64_t Count() const { return count; }
    // The sum over the count, truncated toward zero; 0 with no reading.
    std::int32_t Average() const;
    // The box's text in `mode`: a signed decimal number; empty before the first reading.
    std::string Text(ValueMode mode) const;

private:
    std::int32_t current = 0;
    std::int32_t minimum = -1;
    std::int32_t maximum = -1;
    double sum = 0;
    std::int64_t count = 0;
};

} // namespace performance
