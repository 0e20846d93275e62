#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace signals {

// Which samples of a sample buffer a display signal has taken over. The signals of Waveform and State
// lists do not copy their bits: they read them from the sample records where they are used, and this
// set tells which records have been extracted since the signal was last sized (the others read as 0).
// One object is normally shared by every signal of a list, so a block that arrives costs one update
// per list, not one per signal.
class SampleCoverage {
public:
    explicit SampleCoverage(const std::uint8_t* samples) : samples(samples) {}

    // Record 0 of the buffer; record i lies 18 bytes further per index.
    const std::uint8_t* Samples() const { return samples; }
    void SetSamples(const std::uint8_t* base) { samples = base; }

    bool Contains(std::uint32_t i) const {
        if (i < prefix)
            return true;
        const std::size_t word = i / 64;
        return word < bits.size() && ((bits[word] >> (i % 64)) & 1) != 0;
    }
    // True when every sample first .. first+count-1 is contained.
    bool ContainsAll(std::uint32_t first, std::uint32_t count) const;

    std::size_t HeapBytes() const { return bits.capacity() * sizeof(std::uint64_t); }

    // Makes room for marks below `numSamples` at once, so that marking never moves the bits while
    // another thread reads them.
    void Reserve(std::uint32_t numSamples) {
        const std::size_t words = (std::size_t(numSamples) + 63) / 64;
        if (bits.size() < words)
            bits.resize(words, 0);
    }

    // Marks samples first .. first+count-1.
    void Add(std::uint32_t first, std::uint32_t count);

private:
    void AbsorbBits();

    const std::uint8_t* samples;
    std::uint32_t prefix = 0;        // every sample below is contained
    std::vector<std::uint64_t> bits; // samples at or above the prefix, one bit each
};

using CoveragePtr = std::shared_ptr<SampleCoverage>;

} // namespace signals
