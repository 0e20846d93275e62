/*
 * Works out one field of an address range from the other two in unsigned 32-bit arithmetic.
 */
#include "trace/AddressRange.h"

#include "platform/Format.h"

#include <cctype>

namespace trace {

std::uint32_t AddressRange::ParseHex(const std::string& text) {
    std::uint32_t value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            break;
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
        // Older digits shift out at the top, so of more than eight digits the last eight count.
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::string AddressRange::HexText(std::uint32_t value) {
    return platform::Format("%08X", value);
}

std::string AddressRange::LengthFor(const std::string& start, const std::string& end) {
    // The whole range 00000000 to FFFFFFFF wraps to length 00000000, which EndFor turns back into
    // FFFFFFFF.
    return HexText(ParseHex(end) - ParseHex(start) + 1u);
}

std::string AddressRange::EndFor(const std::string& start, const std::string& length) {
    return HexText(ParseHex(start) + ParseHex(length) - 1u);
}

} // namespace trace
