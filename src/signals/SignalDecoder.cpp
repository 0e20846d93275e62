/*
 * Turns the patterns of a decoded signal into byte masks and finds the pattern a sample value
 * fits. The constructor does the costly work once, then fills lookup tables for narrow entries by
 * running the ordinary matcher over every possible key. Unmasked lookups for list kinds 1 and 2
 * use those tables when present; the rest scan the patterns in order.
 */
#include "signals/SignalDecoder.h"

#include "records/SampleRecord.h"

#include <algorithm>
#include <cstring>

namespace signals {

SignalDecoder::SignalDecoder(const DecodedSignal& source) : entry(source) {
    compiled.reserve(entry.patterns.size());
    for (std::size_t p = 0; p < entry.patterns.size(); ++p) {
        const DecodePattern& pattern = entry.patterns[p];
        Compiled c;
        c.exclusion = pattern.exclusion;
        int j = 0;
        // The pattern's bits are packed: j counts only the bits it uses. Sample bits 110 = 1 and
        // 111 = 0 become group bits 0 and 1, giving care 0x03, one 0x01 and bytes 1.
        for (int bit = 0; bit < records::kSampleBits; ++bit) {
            const std::uint8_t v = pattern.bits[bit];
            if (v == kNotInPattern)
                continue;
            const std::uint8_t m = static_cast<std::uint8_t>(1u << (j % 8));
            if (v == kBitZero || v == kBitOne) {
                c.care[j / 8] |= m;
                c.allDontCare = false;
                if (v == kBitOne)
                    c.one[j / 8] |= m;
            } else {
                c.dontCare[j / 8] |= m;
            }
            ++j;
        }
        c.bytes = (j + 7) / 8;
        usedBits = std::max(usedBits, j);
        compiled.push_back(c);

        // The single-member names: the last pattern with each value of its one bit.
        const auto code = static_cast<std::uint16_t>(p + 1);
        if (j >= 1) {
            const std::uint8_t first = (c.care[0] & 1) ? ((c.one[0] & 1) ? kBitOne : kBitZero) : kDontCare;
            if (first == kBitZero)
                zeroCode = code;
            else if (first == kBitOne)
                oneCode = code;
            else
                dontCareCode = code;
        }
    }
    // Must follow the loop, as Match reads compiled and the size depends on usedBits. Twelve bits
    // give 4096 keys, which fit the two value bytes.
    if (usedBits <= kTableBits && entry.patterns.size() < 0xFFFF) {
        static constexpr int kViewKinds[2] = {1, 2};
        for (int t = 0; t < 2; ++t) {
            tables[t].resize(std::size_t(1) << usedBits);
            for (std::uint32_t key = 0; key < tables[t].size(); ++key) {
                const std::uint8_t value[2] = {static_cast<std::uint8_t>(key),
                                               static_cast<std::uint8_t>(key >> 8)};
                tables[t][key] = Match<false>(value, nullptr, 2, kViewKinds[t]);
            }
        }
    }
}

// Null or empty input becomes all zeros and longer input is cut, so Match can read c.bytes bytes
// whatever length the caller passed.
void SignalDecoder::Pad(const std::uint8_t* in, int bytes, std::array<std::uint8_t, kValueBytes>& out) {
    out.fill(0);
    if (in != nullptr && bytes > 0)
        std::memcpy(out.data(), in, std::min(bytes, kValueBytes));
}

template <bool creation>
std::uint16_t SignalDecoder::Match(const std::uint8_t* valueIn, const std::uint8_t* maskIn, int bytes,
                                   int listKind) const {
    std::array<std::uint8_t, kValueBytes> value, mask;
    Pad(valueIn, bytes, value);
    const bool masked = maskIn != nullptr;
    if (masked)
        Pad(maskIn, bytes, mask);
    for (std::size_t p = 0; p < compiled.size(); ++p) {
        const Compiled& c = compiled[p];
        if (creation) {
            if (!masked && c.allDontCare)
                continue;
        } else if ((c.exclusion & listKind) != 0) {
            continue;
        }
        bool pass = true;
        for (int k = 0; k < c.bytes && pass; ++k) {
            // A mask must agree exactly: set on every care bit, clear on every don't-care bit.
            // With care 0x03 and dontCare 0x0C, mask 0x03 passes while 0x01 and 0x07 fail.
            if ((value[k] & c.care[k]) != c.one[k])
                pass = false;
            else if (masked && ((mask[k] & c.care[k]) != c.care[k] || (mask[k] & c.dontCare[k]) != 0))
                pass = false;
        }
        if (pass)
            return static_cast<std::uint16_t>(p + 1);
    }
    return 0;
}

std::uint16_t SignalDecoder::DecodeGroup(const std::uint8_t* value, const std::uint8_t* mask, int bytes,
                                         int listKind) const {
    // The table size is a power of two, so size - 1 strips bits no pattern uses: with 6 used bits,
    // key 0x1C5 & 0x3F looks up 0x05.
    if (mask == nullptr && (listKind == 1 || listKind == 2) && !tables[listKind - 1].empty()) {
        std::uint32_t key = bytes > 0 ? value[0] : 0;
        if (bytes > 1)
            key |= std::uint32_t(value[1]) << 8;
        return tables[listKind - 1][key & (tables[listKind - 1].size() - 1)];
    }
    return Match<false>(value, mask, bytes, listKind);
}

std::uint16_t SignalDecoder::DecodeGroupCreation(const std::uint8_t* value, const std::uint8_t* mask,
                                                 int bytes) const {
    return Match<true>(value, mask, bytes, 0);
}

} // namespace signals
