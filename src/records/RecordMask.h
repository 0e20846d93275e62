#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace records {

// A set of the 144 bits of a sample record, held as three words so that comparing two records in the
// bits of a signal is a few word operations: bits 0..63 in the first word, 64..127 in the second and
// 128..143 in the low 16 bits of the third, each bit n of the record at bit (n mod 64).
struct RecordMask {
    static constexpr int kBits = 144;
    std::array<std::uint64_t, 3> words{};

    void Set(int bit) {
        if (bit >= 0 && bit < kBits)
            words[static_cast<std::size_t>(bit / 64)] |= std::uint64_t{1} << (bit % 64);
    }
    bool Has(int bit) const {
        return bit >= 0 && bit < kBits &&
               ((words[static_cast<std::size_t>(bit / 64)] >> (bit % 64)) & 1) != 0;
    }
    bool Any() const { return (words[0] | words[1] | words[2]) != 0; }
    bool Meets(const RecordMask& other) const {
        return ((words[0] & other.words[0]) | (words[1] & other.words[1]) | (words[2] & other.words[2])) != 0;
    }
    RecordMask& operator|=(const RecordMask& other) {
        words[0] |= other.words[0];
        words[1] |= other.words[1];
        words[2] |= other.words[2];
        return *this;
    }

    static RecordMask Of(const std::vector<int>& bits) {
        RecordMask mask;
        for (int bit : bits)
            mask.Set(bit);
        return mask;
    }
    // The bits in which two records differ.
    static RecordMask Diff(const std::uint8_t* a, const std::uint8_t* b) {
        RecordMask mask;
        mask.words[0] = Word(a) ^ Word(b);
        mask.words[1] = Word(a + 8) ^ Word(b + 8);
        mask.words[2] = static_cast<std::uint64_t>((a[16] ^ b[16]) | ((a[17] ^ b[17]) << 8));
        return mask;
    }

private:
    static_assert(std::endian::native == std::endian::little, "record bytes are read as little-endian words");
    static std::uint64_t Word(const std::uint8_t* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
};

} // namespace records
