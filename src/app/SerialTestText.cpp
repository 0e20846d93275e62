/*
 * Converts typed hexadecimal text to bytes and formats bytes for display. The functions keep no
 * state, and a token without a leading hex digit becomes a 0 byte rather than an error.
 */
#include "app/SerialTestText.h"

#include "platform/Format.h"

namespace app {

namespace {

// strtoul-like: leading hex digits count, the first other character ends the number.
std::uint8_t TokenByte(const std::string& token) {
    unsigned value = 0;
    for (char c : token) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = (value << 4) | static_cast<unsigned>(digit);
    }
    // "1F3" is cut to 0xF3, and "4g" gives 0x04.
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

std::vector<std::uint8_t> ParseHexTokens(const std::string& text) {
    const std::string limited = text.substr(0, kSerialTestMaxText);
    std::vector<std::uint8_t> bytes;
    // Without this test the push after the loop would turn empty text into one 0 byte.
    if (limited.empty())
        return bytes;
    std::string token;
    for (char c : limited) {
        if (c == ' ') {
            bytes.push_back(TokenByte(token));
            token.clear();
        } else {
            token += c;
        }
    }
    // The text's end ends the last token, an empty one too when the text ends with a blank.
    bytes.push_back(TokenByte(token));
    return bytes;
}

std::string SentBytesLine(const std::vector<std::uint8_t>& bytes) {
    std::string line;
    for (std::uint8_t b : bytes)
        line += platform::Format("%02x ", b);
    return line;
}

std::vector<std::string> ReceivedLines(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size(); start += 8) {
        std::string hex, chars;
        // Ten bytes give two lines, the second with 2 hex pairs and 6 fillers. A filler is three
        // blanks, as wide as a pair with its blank, so the character column lines up.
        for (std::size_t i = start; i < start + 8; ++i) {
            if (i < bytes.size()) {
                const std::uint8_t b = bytes[i];
                hex += platform::Format("%02x ", b);
                // Bytes outside 0x20 to 0x7E show as a blank, which keeps control characters such
                // as line feeds out of the line.
                chars += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : ' ';
            } else {
                hex += "   ";
                chars += ' ';
            }
        }
        lines.push_back(hex + "   '" + chars + "'");
    }
    return lines;
}

} // namespace app
