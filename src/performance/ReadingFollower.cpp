#include "performance/ReadingFollower.h"

#include "performance/CPerformanceDoc.h"

#include <algorithm>

namespace performance {

void ReadingFollower::Reset(std::int64_t first) {
    for (ItemStatistics& item : statistics)
        item.Reset();
    next = first;
}

std::int64_t ReadingFollower::Follow(const CPerformanceDoc& doc,
                                     const std::function<void(const PerformanceResults::Reading&)>& each) {
    const PerformanceResults& results = doc.Results();
    // Readings the ring no longer holds are skipped rather than counted as zeros.
    next = std::max(next, doc.FirstHeldReading());
    std::int64_t taken = 0;
    while (results.HasReading(next)) {
        PerformanceResults::Reading reading{};
        for (int i = 0; i < PerformanceResults::kItems; ++i)
            reading[static_cast<std::size_t>(i)] = results.GetReading(i, next);
        for (int i = 0; i < PerformanceResults::kItems; ++i)
            if (doc.Setup().items[static_cast<std::size_t>(i)].Measured())
                statistics[static_cast<std::size_t>(i)].Add(reading[static_cast<std::size_t>(i)]);
        if (each)
            each(reading);
        ++next;
        ++taken;
    }
    return taken;
}

std::string ReadingFollower::BoxText(const CPerformanceDoc& doc, int item, ValueMode mode) const {
    if (item < 0 || item >= PerformanceResults::kItems ||
        !doc.Setup().items[static_cast<std::size_t>(item)].Measured())
        return {};
    return statistics[static_cast<std::size_t>(item)].Text(mode);
}

} // namespace performance
