#include "exerciser/ExerciserText.h"

#include <cstdio>
#include <cstdlib>

namespace exerciser {

std::uint64_t HexNumber(const std::string& text) {
    return std::strtoull(text.c_str(), nullptr, 16);
}

std::uint64_t PairedHexValue(const std::string& text) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        if (text.size() < 2 * k + 2)
            break;
        const std::uint64_t pair = HexNumber(text.substr(2 * k, 2)) & 0xFF;
        value |= pair << (8 * (7 - k));
    }
    return value;
}

std::string Hex16(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string Hex2(std::uint64_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02x", static_cast<unsigned>(value & 0xFF));
    return text;
}

std::string ValueFieldText(std::uint64_t value, int bits) {
    const int digits = (bits + 3) / 4;
    std::string text;
    for (int d = digits - 1; d >= 0; --d) {
        text += "0123456789ABCDEF"[(value >> (4 * d)) & 0xF];
        if (d > 0 && d % 8 == 0)
            text += ' ';
    }
    return text;
}

std::uint64_t MaskToBits(std::uint64_t value, int bits) {
    return bits >= 64 ? value : value & ((std::uint64_t{1} << bits) - 1);
}

long long DecimalNumber(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

} // namespace exerciser
