#pragma once

#include <cstddef>
#include <cstdint>

namespace records {

// One captured sample as the board sends it and every file stores it: 144 bits in 18 bytes, bit n being
// bit (n mod 8) of byte (n div 8). A buffer of samples holds the records back to back in sample order.
inline constexpr int kSampleBits = 144;
inline constexpr int kSampleBytes = 18;

// Record `index` of a buffer of records.
inline const std::uint8_t* SampleAt(const std::uint8_t* records, std::size_t index) {
    return records + index * kSampleBytes;
}
inline std::uint8_t* SampleAt(std::uint8_t* records, std::size_t index) {
    return records + index * kSampleBytes;
}

// Sample bit `bit` of a record; a bit outside 0..143 reads 0.
inline bool SampleBit(const std::uint8_t* record, int bit) {
    return bit >= 0 && bit < kSampleBits && ((record[bit / 8] >> (bit % 8)) & 1) != 0;
}

// `count` sample bits (64 at most) from `bit` upward, sample bit `bit` as the least significant bit of
// the result; bits outside the record read 0.
inline std::uint64_t GetSampleBits(const std::uint8_t* record, int bit, int count) {
    std::uint64_t value = 0;
    for (int k = 0; k < count && k < 64; ++k)
        if (SampleBit(record, bit + k))
            value |= std::uint64_t{1} << k;
    return value;
}

// Writes the low `count` bits (64 at most) of `value` into sample bits `bit` upward; bits that would
// fall outside the record are left out.
inline void PutSampleBits(std::uint8_t* record, int bit, int count, std::uint64_t value) {
    for (int k = 0; k < count && k < 64; ++k) {
        const int n = bit + k;
        if (n < 0 || n >= kSampleBits)
            continue;
        const auto mask = static_cast<std::uint8_t>(1u << (n % 8));
        if ((value >> k) & 1)
            record[n / 8] |= mask;
        else
            record[n / 8] &= static_cast<std::uint8_t>(~mask);
    }
}

} // namespace records
