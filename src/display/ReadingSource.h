#pragma once

#include <cstdint>

namespace display {

// What the performance graphs read: a store of numbered readings of eight items, which another thread
// may extend between two calls. Reading 0 is the first since the store was cleared.
class ReadingSource {
public:
    static constexpr int kItems = 8;

    virtual bool HasReading(std::int64_t n) const = 0;
    // The item's value in reading n; 0 for a reading the store does not hold.
    virtual std::int32_t GetReading(int item, std::int64_t n) const = 0;
    virtual std::int64_t ResultCount() const = 0;

protected:
    ~ReadingSource() = default;
};

} // namespace display
