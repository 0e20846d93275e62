#include "signals/SampleCoverage.h"

namespace signals {

bool SampleCoverage::ContainsAll(std::uint32_t first, std::uint32_t count) const {
    const std::uint64_t end = std::uint64_t(first) + count;
    if (end <= prefix)
        return true;
    for (std::uint64_t i = first < prefix ? prefix : first; i < end; ++i) {
        if (!Contains(static_cast<std::uint32_t>(i)))
            return false;
    }
    return true;
}

void SampleCoverage::Add(std::uint32_t first, std::uint32_t count) {
    if (count == 0)
        return;
    std::uint64_t end = std::uint64_t(first) + count;
    if (end > UINT32_MAX)
        end = UINT32_MAX;
    if (first <= prefix) {
        if (end > prefix)
            prefix = static_cast<std::uint32_t>(end);
        AbsorbBits();
        return;
    }
    // Sized once to the end of the range; blocks arrive from the trigger outwards, so the first block
    // beyond the prefix usually decides the size.
    const std::size_t words = static_cast<std::size_t>((end + 63) / 64);
    if (bits.size() < words)
        bits.resize(words, 0);
    std::uint64_t i = first;
    while (i < end && (i % 64) != 0)
        bits[i / 64] |= std::uint64_t(1) << (i % 64), ++i;
    while (i + 64 <= end)
        bits[i / 64] = ~std::uint64_t(0), i += 64;
    while (i < end)
        bits[i / 64] |= std::uint64_t(1) << (i % 64), ++i;
}

// Moves the prefix over the marked samples that now follow it, so that a buffer filled from the start
// ends as a bare prefix.
void SampleCoverage::AbsorbBits() {
    while (prefix / 64 < bits.size()) {
        const std::uint64_t word = bits[prefix / 64] >> (prefix % 64);
        if (prefix % 64 == 0 && word == ~std::uint64_t(0)) {
            prefix += 64;
            continue;
        }
        if ((word & 1) == 0)
            break;
        ++prefix;
    }
    if (prefix / 64 >= bits.size()) {
        bits.clear();
        bits.shrink_to_fit();
    }
}

} // namespace signals
