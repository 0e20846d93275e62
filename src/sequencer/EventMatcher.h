#pragma once

#include "signals/BusKind.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sequencer {

// One of the analyzer's range comparators. Two selector bits of an event pattern, at `selectorBit` and
// the bit above it, tell how the sample bits from `firstByte` on (`byteCount` bytes, low byte first)
// stand to the pattern's value there: "=" 00 equal, ">" 01 greater, "<" 10 less; "Any" (selector bits
// not cared for) leaves the bits to the plain comparison. The selector bits never compare a sample bit:
// in a sample record they lie in the time stamp.
struct Comparator {
    int selectorBit;
    int firstByte;
    int byteCount;
};

// The comparators of a bus kind: one over AD[63:0] on PCI, PCI-X and VSB boards (and over the pins'
// first 64 bits on connector boards, which name it RANGE), and on VME boards one over the address
// (bits 0..31, selector at 110) and one over the data (bits 32..63, selector at 118).
std::vector<Comparator> ComparatorsOf(signals::BusKind kind);

// Whether a sample record matches one 30-byte event pattern (a value byte and a care byte per 8 sample
// bits of bits 0..119): every cared-for bit equal, except where a comparator asks for greater or less,
// where the cared-for bits of its range, read as one number, must be greater or less than the pattern's.
class EventMatcher {
public:
    EventMatcher() = default;
    EventMatcher(const std::array<std::uint8_t, 30>& pattern, const std::vector<Comparator>& comparators);

    // Inline: the sequencer asks it for every event of every sample.
    bool Matches(const std::uint8_t* record) const {
        for (const CareByte& c : bytes)
            if ((record[c.index] & c.care) != c.value)
                return false;
        return ranges.empty() || InRanges(record);
    }

private:
    struct CareByte {
        std::uint8_t index, care, value;
    };
    struct Range {
        int firstByte, byteCount;
        bool greater; // else less
        std::uint64_t care, value;
    };

    bool InRanges(const std::uint8_t* record) const;

    // `count` bytes from `bytes` on as one number, the first byte lowest.
    static std::uint64_t Load(const std::uint8_t* bytes, int count) {
        std::uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = value << 8 | bytes[i];
        return value;
    }

    std::vector<CareByte> bytes;
    std::vector<Range> ranges;
};

} // namespace sequencer
