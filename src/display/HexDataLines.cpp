/*
 * Lays out one line of a hex dump and works out how many bytes fit in a given width.
 */
#include "display/HexDataLines.h"

#include "platform/Format.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace display {

int HexBytesPerLine(int width, int charWidth) {
    // Each byte takes four characters, three in the hex part and one in the text part. A width of
    // 800 with characters of 8 gives (800 - 96) / 32 = 22.
    if (charWidth < 1 || width <= 12 * charWidth)
        return 0;
    return (width - 12 * charWidth) / (4 * charWidth);
}

std::string HexLineText(int line, std::uint32_t origin, const std::uint8_t* data, std::uint32_t length,
                        int bytesPerLine, const std::function<std::uint8_t()>& randomByte) {
    const std::uint32_t perLine = bytesPerLine > 0 ? static_cast<std::uint32_t>(bytesPerLine) : 0;
    const std::uint32_t first = static_cast<std::uint32_t>(line) * perLine;
    std::string text = platform::Format(" %08x  ", origin + first);
    if (perLine == 0)
        return text;

    std::vector<std::uint8_t> bytes;
    if (randomByte) {
        for (std::uint32_t i = 0; i < perLine; ++i)
            bytes.push_back(randomByte());
    } else if (data != nullptr && first < length) {
        const std::uint32_t count = std::min(perLine, length - first);
        bytes.assign(data + first, data + first + count);
    }
    for (std::uint32_t i = 0; i < perLine; ++i)
        text += i < bytes.size() ? platform::Format("%02x ", bytes[i]) : std::string("   ");
    text += ' ';
    for (std::uint8_t b : bytes)
        text += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.';
    return text;
}

std::uint8_t DemoRandomByte() {
    // The modulo bounds r even where RAND_MAX is larger, so the result ends at 255.
    const long r = std::rand() % 32768;
    return static_cast<std::uint8_t>(r * 255 / 32767);
}

} // namespace display
