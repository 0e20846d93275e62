#pragma once

#include "display/ReadingSource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace performance {

// The readings of a performance document: a ring of 160000 readings of eight items in one block
// allocated with the store (about 5 MB), so that appending never allocates. The count goes on past
// the ring's size; the oldest readings are then no longer held. Every call takes the store's lock: the
// measurement's thread appends while the windows read.
class PerformanceResults : public display::ReadingSource {
public:
    static constexpr std::int32_t kRingSize = 160000;
    using Reading = std::array<std::int32_t, kItems>;

    PerformanceResults();

    void AppendReading(const Reading& values);
    bool HasReading(std::int64_t n) const override;
    std::int32_t GetReading(int item, std::int64_t n) const override;
    std::int64_t ResultCount() const override;
    void ClearResults();

    std::int32_t NextResultIndex() const;
    bool Wrapped() const;
    // The values at ring position r, as a file stores them.
    Reading AtPosition(std::int32_t r) const;
    // A file's counters and values, as it read them; positions outside the ring are ignored.
    void SetCounters(std::int64_t count, std::int32_t nextIndex, bool wrapped);
    void SetPosition(std::int32_t r, const Reading& values);

private:
    using Ring = std::array<std::array<std::int32_t, kRingSize>, kItems>;

    mutable std::mutex lock;
    std::unique_ptr<Ring> results;
    std::int64_t resultCount = 0;
    std::int32_t nextResultIndex = 0;
    bool wrapped = false;
};

} // namespace performance
