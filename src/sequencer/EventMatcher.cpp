#include "sequencer/EventMatcher.h"

namespace sequencer {

namespace {

constexpr int kPatternBytes = 15;

} // namespace

std::vector<Comparator> ComparatorsOf(signals::BusKind kind) {
    switch (kind) {
    case signals::BusKind::Vme:
    case signals::BusKind::Kestrel:
        return {{110, 0, 4}, {118, 4, 4}};
    default:
        return {{110, 0, 8}};
    }
}

EventMatcher::EventMatcher(const std::array<std::uint8_t, 30>& pattern,
                           const std::vector<Comparator>& comparators) {
    std::array<std::uint8_t, kPatternBytes> care{}, value{};
    for (int k = 0; k < kPatternBytes; ++k) {
        care[k] = pattern[2 * k + 1];
        value[k] = pattern[2 * k] & care[k];
    }
    for (const Comparator& c : comparators) {
        const int byte = c.selectorBit / 8;
        const int shift = c.selectorBit % 8;
        if (byte >= kPatternBytes || c.firstByte < 0 || c.byteCount < 1 || c.byteCount > 8 ||
            c.firstByte + c.byteCount > kPatternBytes)
            continue;
        const auto selector = static_cast<std::uint8_t>(3u << shift);
        const int mode = (value[byte] & selector) >> shift;
        care[byte] &= static_cast<std::uint8_t>(~selector);
        value[byte] &= static_cast<std::uint8_t>(~selector);
        // The fourth code, which no catalog names, compares for equality like "=".
        if (mode != 1 && mode != 2)
            continue;
        Range range{c.firstByte, c.byteCount, mode == 1, Load(&care[c.firstByte], c.byteCount),
                    Load(&value[c.firstByte], c.byteCount)};
        ranges.push_back(range);
        for (int k = c.firstByte; k < c.firstByte + c.byteCount; ++k)
            care[k] = value[k] = 0;
    }
    for (int k = 0; k < kPatternBytes; ++k)
        if (care[k])
            bytes.push_back({static_cast<std::uint8_t>(k), care[k], value[k]});
}

bool EventMatcher::InRanges(const std::uint8_t* record) const {
    for (const Range& r : ranges) {
        const std::uint64_t sample = Load(record + r.firstByte, r.byteCount) & r.care;
        if (r.greater ? sample <= r.value : sample >= r.value)
            return false;
    }
    return true;
}

} // namespace sequencer
