#pragma once

#include <array>
#include <cstdint>

namespace signals {
class SignalList;
}

namespace trace {

// One bit pattern over sample bits 0..119 as the analyzer takes it: for k = 0..14, byte 2k holds the
// wanted values and byte 2k+1 the care bits of sample bits 8k..8k+7 (sample bit 8k+j in bit j). Used by
// the trace events, the search and filter patterns and the stimulus. Sample bits 120..143 cannot take
// part.
struct EventPattern {
    static constexpr int kBytes = 30;
    static constexpr int kPatternBits = 120;

    std::array<std::uint8_t, kBytes> bytes{};

    // Packs event `event` (0-based) of a pattern list: a signal with sample bit b in 0..119 sets the
    // value bit from bit `event` of its Data and the care bit from bit `event` of its Mask. Blank lines
    // and higher sample bits add nothing.
    static EventPattern FromList(const signals::SignalList& list, int event);

    // Whether an 18-byte sample record meets the pattern: every cared-for bit of sample bytes 0..14
    // equals the pattern's value. A pattern without care bits matches every sample.
    bool Matches(const std::uint8_t* sample) const {
        for (int k = 0; k < kBytes / 2; ++k) {
            const std::uint8_t care = bytes[2 * k + 1];
            if ((sample[k] & care) != (bytes[2 * k] & care))
                return false;
        }
        return true;
    }
    bool HasCareBits() const;

    friend bool operator==(const EventPattern&, const EventPattern&) = default;
};

} // namespace trace
