/*
 * Decodes a time stamp from chosen bits of each sample record and keeps prefix sums of the stamps.
 * FindTimeGroup and GroupMemberBits find the bit positions in a signal list, and Build sums the
 * records with them. The record pointer is kept only so that BuiltFrom can compare it; queries
 * read the sums alone.
 */
#include "trace/SampleTimes.h"

#include "records/SampleRecord.h"
#include "signals/SignalList.h"

namespace trace {

std::uint64_t SampleTimes::StampOf(const std::uint8_t* record, const std::vector<int>& bits) {
    // Wider values than 32 bits are not time stamps; they count as 0, as their text does.
    if (bits.empty() || bits.size() > 32)
        return 0;
    std::uint32_t value = 0;
    for (std::size_t j = 0; j < bits.size(); ++j) {
        const int b = bits[j];
        if (records::SampleBit(record, b))
            value |= 1u << j;
    }
    // A value of 22 has count 5 and unit code 2, so it yields 5 · 1000 · 1000 = 5000000. The
    // largest result, just under 2^30 · 10^9, fits in 64 bits.
    std::uint64_t time = value >> 2;
    for (std::uint32_t u = value & 3; u > 0; --u)
        time *= 1000;
    return time;
}

void SampleTimes::Build(const std::vector<int>& bits, const std::uint8_t* records, std::uint32_t count) {
    memberBits = bits;
    base = records;
    sampleCount = count;
    sums.assign(count, 0);
    std::uint64_t sum = 0;
    minStep = 0;
    // Without records the sums stay 0, so Between and Total give 0.
    if (records != nullptr) {
        for (std::uint32_t i = 1; i < count; ++i) {
            const std::uint64_t stamp =
                StampOf(records + static_cast<std::size_t>(i) * records::kSampleBytes, memberBits);
            if (stamp != 0 && (minStep == 0 || stamp < minStep))
                minStep = stamp;
            sum += stamp;
            sums[i] = sum;
        }
    }
    built = true;
}

void SampleTimes::Clear() {
    built = false;
    memberBits.clear();
    base = nullptr;
    sampleCount = 0;
    minStep = 0;
    sums.clear();
    // Asks for the memory back, since clear() alone keeps the capacity.
    sums.shrink_to_fit();
}

std::uint64_t SampleTimes::Between(std::int32_t a, std::int32_t b) const {
    if (a < 0 || b < 0 || static_cast<std::uint32_t>(a) >= sampleCount ||
        static_cast<std::uint32_t>(b) >= sampleCount)
        return 0;
    const std::int32_t lo = a < b ? a : b;
    const std::int32_t hi = a < b ? b : a;
    // Stamps 5 and 7 on samples 1 and 2 make the sums 0, 5, 12, so Between(2, 1) is 12 - 5 = 7.
    return sums[hi] - sums[lo];
}

const signals::SignalDef* FindTimeGroup(const signals::SignalList& list) {
    for (const auto& signal : list)
        if (signal->IsStart() && signal->permanent && signal->baseName == "TIME")
            return signal.get();
    return nullptr;
}

std::vector<int> GroupMemberBits(const signals::SignalList& list, const signals::SignalDef& start) {
    std::vector<int> bits;
    const std::size_t first = list.IndexOf(&start);
    if (first >= list.Size() || !start.IsStart())
        return bits;
    const std::size_t end = list.GroupEnd(first);
    for (std::size_t i = first; i < end; ++i)
        bits.push_back(list[i].dataIndex);
    return bits;
}

} // namespace trace
