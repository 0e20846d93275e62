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
    // Normally reserved for the whole signal already.
    const std::size_t words = static_cast<std::size_t>((end + 63) / 64);
    if (bits.size() < words)
        bits.resize(words, 0);
    const std::uint64_t firstWord = first / 64, lastWord = (end - 1) / 64;
    const std::uint64_t headMask = ~std::uint64_t(0) << (first % 64);
    const std::uint64_t tailMask = ~std::uint64_t(0) >> (63 - (end - 1) % 64);
    if (firstWord == lastWord) {
        bits[firstWord] |= headMask & tailMask;
        return;
    }
    bits[firstWord] |= headMask;
    for (std::uint64_t w = firstWord + 1; w < lastWord; ++w)
        bits[w] = ~std::uint64_t(0);
    bits[lastWord] |= tailMask;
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
    // Once every reserved sample is in the prefix the bits are no longer needed. They stay allocated
    // (empty) until then, so readers on another thread never see them move.
    if (!bits.empty() && prefix / 64 >= bits.size()) {
        bits.clear();
        bits.shrink_to_fit();
    }
}

} // namespace signals
