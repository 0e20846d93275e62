/*
 * Packs one event of a signal list into interleaved value and care bytes, and tells whether a
 * pattern tests anything.
 */
#include "trace/EventPattern.h"

#include "signals/SignalList.h"

namespace trace {

EventPattern EventPattern::FromList(const signals::SignalList& list, int event) {
    EventPattern pattern;
    if (event < 0)
        return pattern;
    const auto bit = static_cast<std::uint32_t>(event);
    for (const auto& signal : list) {
        const int b = signal->dataIndex;
        if (b < 0 || b >= kPatternBits)
            continue;
        // Sample bit 13 has mask 0x20 in byte pair 1: its value goes to byte 2, its care bit to
        // byte 3.
        const std::uint8_t mask = static_cast<std::uint8_t>(1u << (b % 8));
        if (signal->DataBit(bit))
            pattern.bytes[2 * (b / 8)] |= mask;
        if (signal->MaskBit(bit))
            pattern.bytes[2 * (b / 8) + 1] |= mask;
    }
    return pattern;
}

bool EventPattern::HasCareBits() const {
    for (int k = 0; k < kBytes / 2; ++k)
        if (bytes[2 * k + 1] != 0)
            return true;
    return false;
}

} // namespace trace
