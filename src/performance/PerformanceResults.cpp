#include "performance/PerformanceResults.h"

namespace performance {

PerformanceResults::PerformanceResults() : results(std::make_unique<Ring>()) {}

void PerformanceResults::AppendReading(const Reading& values) {
    std::lock_guard guard(lock);
    for (int i = 0; i < kItems; ++i)
        (*results)[static_cast<std::size_t>(i)][static_cast<std::size_t>(nextResultIndex)] =
            values[static_cast<std::size_t>(i)];
    if (++nextResultIndex >= kRingSize) {
        nextResultIndex = 0;
        wrapped = true;
    }
    ++resultCount;
}

bool PerformanceResults::HasReading(std::int64_t n) const {
    std::lock_guard guard(lock);
    return resultCount > n;
}

std::int32_t PerformanceResults::GetReading(int item, std::int64_t n) const {
    std::lock_guard guard(lock);
    // A reading older than the last kRingSize is no longer held; its position has been written over.
    if (n < 0 || n >= resultCount || n < resultCount - kRingSize || item < 0 || item >= kItems)
        return 0;
    std::int64_t p = nextResultIndex - resultCount + n;
    if (p < 0)
        p += kRingSize;
    if (p < 0 || p >= kRingSize)
        return 0;
    return (*results)[static_cast<std::size_t>(item)][static_cast<std::size_t>(p)];
}

std::int64_t PerformanceResults::ResultCount() const {
    std::lock_guard guard(lock);
    return resultCount;
}

void PerformanceResults::ClearResults() {
    std::lock_guard guard(lock);
    for (auto& item : *results)
        item.fill(0);
    resultCount = 0;
    nextResultIndex = 0;
    wrapped = false;
}

std::int32_t PerformanceResults::NextResultIndex() const {
    std::lock_guard guard(lock);
    return nextResultIndex;
}

bool PerformanceResults::Wrapped() const {
    std::lock_guard guard(lock);
    return wrapped;
}

PerformanceResults::Reading PerformanceResults::AtPosition(std::int32_t r) const {
    std::lock_guard guard(lock);
    Reading values{};
    if (r >= 0 && r < kRingSize)
        for (int i = 0; i < kItems; ++i)
            values[static_cast<std::size_t>(i)] =
                (*results)[static_cast<std::size_t>(i)][static_cast<std::size_t>(r)];
    return values;
}

void PerformanceResults::SetCounters(std::int64_t count, std::int32_t nextIndex, bool isWrapped) {
    std::lock_guard guard(lock);
    resultCount = count < 0 ? 0 : count;
    nextResultIndex = nextIndex >= 0 && nextIndex < kRingSize ? nextIndex : 0;
    wrapped = isWrapped;
}

void PerformanceResults::SetPosition(std::int32_t r, const Reading& values) {
    std::lock_guard guard(lock);
    if (r < 0 || r >= kRingSize)
        return;
    for (int i = 0; i < kItems; ++i)
        (*results)[static_cast<std::size_t>(i)][static_cast<std::size_t>(r)] =
            values[static_cast<std::size_t>(i)];
}

} // namespace performance
