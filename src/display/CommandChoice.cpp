/*
 * Translates between catalog patterns and the dialog's pair of command and DAC tick by comparing
 * the value and mask bytes of FirstEightBits. Initial splits a DAC form into its command, and
 * Result puts the two together again.
 */
#include "display/CommandChoice.h"

#include "signals/CatalogTypes.h"

namespace display {

CommandChoice::Bits CommandChoice::FirstEightBits(const signals::DecodePattern& pattern) {
    Bits bits;
    int j = 0;
    // j advances only over used bits, so unused ones leave no gap. A don't-care bit takes a
    // position but leaves its mask bit 0.
    for (std::size_t b = 0; b < pattern.bits.size() && j < 8; ++b) {
        const std::uint8_t v = pattern.bits[b];
        if (v == signals::kNotInPattern)
            continue;
        if (v == signals::kBitOne)
            bits.value |= 1u << j;
        if (v != signals::kDontCare)
            bits.mask |= 1u << j;
        ++j;
    }
    return bits;
}

bool CommandChoice::IsDacForm(const signals::DecodePattern& pattern) {
    const Bits b = FirstEightBits(pattern);
    return (b.mask & 0x0F) == 0x0F && (b.value & 0x0F) == 0x0D;
}

std::vector<int> CommandChoice::Offered(const signals::DecodedSignal& entry) {
    std::vector<int> offered;
    for (std::size_t i = 0; i < entry.patterns.size(); ++i)
        if (!IsDacForm(entry.patterns[i]))
            offered.push_back(static_cast<int>(i));
    return offered;
}

int CommandChoice::Initial(const signals::DecodedSignal& entry, const std::string& currentName, bool vmeBoard,
                           bool* dac) {
    if (dac)
        *dac = false;
    int current = -1;
    // With duplicate names the last pattern wins.
    for (std::size_t i = 0; i < entry.patterns.size(); ++i)
        if (entry.patterns[i].name == currentName)
            current = static_cast<int>(i);
    if (current < 0)
        return -1;
    const signals::DecodePattern& pattern = entry.patterns[static_cast<std::size_t>(current)];
    if (vmeBoard || !IsDacForm(pattern))
        return current;
    // The command of a DAC form sits in its high four bits: value 0x6D with mask 0xFF looks for an
    // offered pattern whose low four bits are 6, all fixed.
    const Bits d = FirstEightBits(pattern);
    for (int i : Offered(entry)) {
        const Bits c = FirstEightBits(entry.patterns[static_cast<std::size_t>(i)]);
        if ((c.value & 0x0F) == (d.value >> 4) && (c.mask & 0x0F) == (d.mask >> 4)) {
            if (dac)
                *dac = true;
            return i;
        }
    }
    // No offered command matches, so the DAC form's own index is returned with DAC unticked.
    return current;
}

int CommandChoice::Result(const signals::DecodedSignal& entry, int chosenPattern, bool dac) {
    if (chosenPattern < 0 || chosenPattern >= static_cast<int>(entry.patterns.size()))
        return -1;
    Bits want = FirstEightBits(entry.patterns[static_cast<std::size_t>(chosenPattern)]);
    // Moves the command up four bits and puts 1101 below: 6 becomes 6 * 16 + 13 = 0x6D. The 0xFF
    // drops the command's former high bits.
    if (dac) {
        want.value = (want.value * 16 + 13) & 0xFF;
        want.mask = (want.mask * 16 + 15) & 0xFF;
    }
    for (std::size_t i = 0; i < entry.patterns.size(); ++i) {
        const Bits b = FirstEightBits(entry.patterns[i]);
        if (b.value == want.value && b.mask == want.mask)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace display
