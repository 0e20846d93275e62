#include "signals/SignalTypes.h"
#include "signals/ValueText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace signals {
namespace {

// The i < 8 test keeps the shift below 64, where it would be undefined; a larger count leaves zero
// bytes at the end. 0xABC gives BC 0A and six zeros.
std::vector<std::uint8_t> Bytes(std::uint64_t value, int count = 8) {
    std::vector<std::uint8_t> b(count);
    for (int i = 0; i < count && i < 8; ++i)
        b[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return b;
}

TEST(ValueText, RadixesMasksAndBlocks) {
    const std::uint64_t all = ~std::uint64_t(0);
    const struct {
        std::uint64_t value;
        int bits;
        int radix;
        bool masked;
        std::uint64_t mask;
        const char* text;
    } cases[] = {
        {0xABC, 12, kBinary, false, 0, "10101011 1100"},
        {0x5, 4, kBinary, false, 0, "0101"},
        {0xA5, 8, kBinary, false, 0, "10100101"},
        {0x5, 4, kBinary, true, 0x9, "0XX1"},
        {0xABC, 12, kHex, false, 0, "ABC"},
        {0x1F, 5, kHex, false, 0, "1F"}, // the top digit covers the one remaining bit
        {0x0123456789ABCDEF, 64, kHex, false, 0, "01234567 89ABCDEF"},
        {0x0123456789ABCDEF, 64, kHex, true, all << 4, "01234567 89ABCDEX"},
        {0x0123456789ABCDEF, 64, kHex, true, all << 2, "01234567 89ABCDE?"},
        {0x123456789, 36, kHex, false, 0, "12345678 9"},
        {0xABC, 12, kHex, true, 0xF0F, "AXC"},
        {0755, 9, kOctal, false, 0, "755"},
        {0x1FF, 10, kOctal, false, 0, "0777"},
        {0755, 9, kOctal, true, 0x1F8, "75X"},
        {0755, 9, kOctal, true, 0x1FA, "75?"},
        {0xABC, 12, 7, false, 0, ""},
        {0xABC, 0, kHex, false, 0, ""},
    };
    for (const auto& c : cases) {
        const auto value = Bytes(c.value);
        const auto mask = Bytes(c.mask);
        // A digit with no mask bit set prints X and one only partly covered prints ?: all << 4
        // clears four bits of the last hex digit, all << 2 just two. Unmasked rows pass null, not
        // a zero mask.
        EXPECT_EQ(ValueText(value.data(), c.bits, c.radix, c.masked ? mask.data() : nullptr), c.text)
            << c.text;
    }
}

TEST(ValueText, TimeRadixReadsCountAndUnit) {
    const struct {
        std::uint64_t value;
        int bits;
        bool picoseconds;
        const char* text;
    } cases[] = {
        {(5 << 2) | 1, 18, false, "5.000us"}, // count 5, unit 1: 5000 ns
        {(5 << 2) | 0, 18, false, "5ns"},
        {(1500 << 2) | 1, 18, false, "1.500ms"},
        {(12 << 2) | 2, 18, false, "12.00ms"},
        {(3 << 2) | 3, 18, false, "3.000s"},
        {(500 << 2) | 0, 18, true, "0.500ns"},
        {(5 << 2) | 1, 40, false, "0ns"}, // wider than 32 bits reads as 0
        {0xFFFFFFFF, 32, false, "1073741823s"},
    };
    for (const auto& c : cases) {
        const auto value = Bytes(c.value);
        // The low two bits choose ns, us, ms or s and the rest is the count: 1500 with unit 1 is
        // 1500 us, shown as 1.500ms.
        EXPECT_EQ(ValueText(value.data(), c.bits, kTime, nullptr, c.picoseconds), c.text) << c.text;
    }
}

TEST(ValueText, CharactersReservedForAValue) {
    const struct {
        int bits;
        int radix;
        int chars;
    } cases[] = {
        {12, kBinary, 12}, {64, kHex, 17},  {32, kHex, 8},  {36, kHex, 10}, {1, kHex, 1},
        {9, kOctal, 3},    {10, kOctal, 4}, {18, kTime, 0}, {0, kHex, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueChars(c.bits, c.radix), c.chars) << c.bits << " " << c.radix;
}

TEST(ValueText, HexWithoutAMaskReadsAsWithEveryBitCared) {
    // The unmasked hexadecimal text is made by its own loop: it must give what the masked one gives
    // with every bit cared for, at every width, with the bits above the width set.
    std::vector<std::uint8_t> bytes(18);
    const std::vector<std::uint8_t> allCare(18, 0xFF);
    std::uint32_t seed = 7;
    for (int round = 0; round < 20; ++round) {
        for (auto& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<std::uint8_t>(seed >> 16);
        }
        for (int bits = 1; bits <= 144; ++bits)
            ASSERT_EQ(ValueText(bytes.data(), bits, kHex),
                      ValueText(bytes.data(), bits, kHex, allCare.data()))
                << bits << " bits";
    }
    const std::uint8_t ad[8] = {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
    EXPECT_EQ(ValueText(ad, 64, kHex), "01234567 89ABCDEF");
    EXPECT_EQ(ValueText(ad, 36, kHex), "789ABCDE F"); // blocks counted from the left
}

} // namespace
} // namespace signals
