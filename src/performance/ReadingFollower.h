#pragma once

#include "performance/ItemStatistics.h"
#include "performance/PerformanceResults.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace performance {

class CPerformanceDoc;

// The value boxes of a performance view: it takes the readings that reached the store since it last
// looked, in order, keeps the running statistics of every measured item and hands each reading on (to
// the min/max/average graph). Items of type "None" get no statistics and an empty box.
class ReadingFollower {
public:
    // Starts again at reading `first` with empty statistics.
    void Reset(std::int64_t first = 0);
    // The readings from the next one on that the store holds; returns how many were taken.
    std::int64_t Follow(const CPerformanceDoc& doc,
                        const std::function<void(const PerformanceResults::Reading&)>& each);

    const ItemStatistics& Statistics(int item) const { return statistics[static_cast<std::size_t>(item)]; }
    std::int64_t Next() const { return next; }
    // The box of an item in `mode`.
    std::string BoxText(const CPerformanceDoc& doc, int item, ValueMode mode) const;

private:
    std::array<ItemStatistics, PerformanceResults::kItems> statistics;
    std::int64_t next = 0;
};

} // namespace performance
