#include "signals/ValueText.h"

#include "records/TimeText.h"
#include "signals/SignalTypes.h"

namespace signals {

namespace {

bool BitOf(const std::uint8_t* bytes, int j) {
    return ((bytes[j / 8] >> (j % 8)) & 1) != 0;
}

// Digits of `bitsPerDigit` bits, most significant first; the top digit covers only the bits left.
std::string Digits(const std::uint8_t* bytes, int bitCount, int bitsPerDigit, const std::uint8_t* mask) {
    static const char kDigits[] = "0123456789ABCDEF";
    // Rounds up: 6 bits in hex give (6 - 1) / 4 + 1 = 2 digits, the top one covering bits 4 and 5.
    // It needs at least one bit, which ValueText checks first.
    const int count = (bitCount - 1) / bitsPerDigit + 1;
    std::string text;
    text.reserve(count);
    for (int d = count - 1; d >= 0; --d) {
        int value = 0;
        int care = 0;
        int covered = 0;
        for (int b = 0; b < bitsPerDigit; ++b) {
            const int j = d * bitsPerDigit + b;
            if (j >= bitCount)
                break;
            ++covered;
            if (BitOf(bytes, j))
                value |= 1 << b;
            if (mask == nullptr || BitOf(mask, j))
                ++care;
        }
        // Comparing with `covered` instead of `bitsPerDigit` lets a short top digit show its value
        // when the bits it does have are all defined.
        if (care == 0)
            text += 'X';
        else if (care < covered)
            text += '?';
        else
            text += kDigits[value];
    }
    return text;
}

std::string Blocks(const std::string& text) {
    if (text.size() <= 8)
        return text;
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); i += 8) {
        if (i != 0)
            out += ' ';
        out.append(text, i, 8);
    }
    return out;
}

// Hexadecimal digits of a value without a mask, in blocks of eight from the left, made in one pass: the
// listing writes one for every bus of every row.
std::string HexBlocks(const std::uint8_t* bytes, int bitCount) {
    static const char kDigits[] = "0123456789ABCDEF";
    const int count = (bitCount - 1) / 4 + 1;
    std::string text(static_cast<std::size_t>(count + (count > 8 ? (count - 1) / 8 : 0)), ' ');
    std::size_t at = 0;
    for (int d = count - 1; d >= 0; --d) {
        int value = (bytes[d / 2] >> ((d % 2) * 4)) & 0xF;
        const int covered = bitCount - d * 4;
        if (covered < 4)
            value &= (1 << covered) - 1;
        text[at++] = kDigits[value];
        // A blank after every eighth digit from the left, as Blocks puts it.
        if (count > 8 && d > 0 && (count - d) % 8 == 0)
            ++at;
    }
    return text;
}

} // namespace

std::string ValueText(const std::uint8_t* bytes, int bitCount, int radix, const std::uint8_t* mask,
                      bool picoseconds) {
    if (bytes == nullptr || bitCount <= 0)
        return {};
    switch (radix) {
    case kBinary: {
        std::string text;
        text.reserve(bitCount);
        for (int j = bitCount - 1; j >= 0; --j) {
            if (mask != nullptr && !BitOf(mask, j))
                text += 'X';
            else
                text += BitOf(bytes, j) ? '1' : '0';
        }
        return Blocks(text);
    }
    case kHex:
        if (mask == nullptr)
            return HexBlocks(bytes, bitCount);
        return Blocks(Digits(bytes, bitCount, 4, mask));
    case kOctal:
        return Digits(bytes, bitCount, 3, mask);
    case kTime: {
        std::uint32_t value = 0;
        if (bitCount <= 32) {
            for (int j = 0; j < bitCount; ++j) {
                if (BitOf(bytes, j))
                    value |= std::uint32_t(1) << j;
            }
        }
        std::uint64_t time = value >> 2;
        for (std::uint32_t u = value & 3; u > 0; --u)
            time *= 1000;
        return records::TimeText(time, picoseconds);
    }
    default:
        return {};
    }
}

int ValueChars(int bitCount, int radix) {
    if (bitCount <= 0)
        return 0;
    switch (radix) {
    case kBinary:
        return bitCount;
    case kHex: {
        const int d = (bitCount - 1) / 4 + 1;
        // One blank goes between full blocks: 32 bits make 8 digits and no blank, 36 bits make 9
        // digits and one blank, 10 characters.
        return d + (d - 1) / 8;
    }
    case kOctal:
        return (bitCount - 1) / 3 + 1;
    default:
        return 0;
    }
}

} // namespace signals
