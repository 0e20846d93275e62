#pragma once

#include "records/SampleRecord.h"
#include "signals/CatalogTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace signals {

// A decoded signal's catalog entry prepared for matching: each pattern becomes byte masks over the
// group value (bit j = the pattern's j-th sample bit in increasing order), so that a sample is matched by
// comparing bytes, and entries of up to 12 bits get a lookup table per display list kind.
// A code names the result: 0 = no pattern, k = pattern k-1 of the entry.
class SignalDecoder {
public:
    explicit SignalDecoder(const DecodedSignal& entry);

    const DecodedSignal& Entry() const { return entry; }
    const std::string& Name() const { return entry.name; }

    // First pattern not excluded for `listKind` that the value (and mask, when given) passes. `value`
    // and `mask` hold `bytes` bytes, bit j in bit (j mod 8) of byte (j div 8).
    std::uint16_t DecodeGroup(const std::uint8_t* value, const std::uint8_t* mask, int bytes,
                              int listKind) const;
    // The variant used when a decoded signal is created or read: exclusions are not consulted, and
    // without a mask patterns whose bits are all don't-care are passed over.
    std::uint16_t DecodeGroupCreation(const std::uint8_t* value, const std::uint8_t* mask, int bytes) const;
    // A decoded signal of one member: the last pattern naming the bit's state (don't-care when masked out).
    std::uint16_t DecodeSingle(bool bit, bool hasMask, bool maskBit) const {
        return hasMask && !maskBit ? dontCareCode : (bit ? oneCode : zeroCode);
    }

    // Bytes held beside the object itself: the entry's patterns and the lookup tables.
    std::size_t HeapBytes() const {
        return entry.patterns.capacity() * sizeof(DecodePattern) + compiled.capacity() * sizeof(Compiled) +
               (tables[0].capacity() + tables[1].capacity()) * sizeof(std::uint16_t);
    }

    // The pattern name of a code; null for 0 or a code beyond the entry.
    const std::string* PatternName(std::uint16_t code) const {
        return code == 0 || code > entry.patterns.size() ? nullptr : &entry.patterns[code - 1].name;
    }

private:
    static constexpr int kValueBytes = records::kSampleBytes; // a pattern uses at most 144 bits
    static constexpr int kTableBits = 12;

    struct Compiled {
        std::array<std::uint8_t, kValueBytes> care{}; // bit must be 0 or 1
        std::array<std::uint8_t, kValueBytes> one{};  // bit must be 1
        std::array<std::uint8_t, kValueBytes> dontCare{};
        int bytes = 0;
        int exclusion = 0;
        bool allDontCare = true;
    };

    template <bool creation>
    std::uint16_t Match(const std::uint8_t* value, const std::uint8_t* mask, int bytes, int listKind) const;
    static void Pad(const std::uint8_t* in, int bytes, std::array<std::uint8_t, kValueBytes>& out);

    DecodedSignal entry;
    std::vector<Compiled> compiled;
    int usedBits = 0; // the widest pattern's bit count
    // Lookup tables for Waveform (index 0) and State (index 1) lists without masks.
    std::array<std::vector<std::uint16_t>, 2> tables;
    std::uint16_t zeroCode = 0, oneCode = 0, dontCareCode = 0;
};

using DecoderPtr = std::shared_ptr<const SignalDecoder>;

} // namespace signals
