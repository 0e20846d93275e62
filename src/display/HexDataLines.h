#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace display {

// The text of the hexadecimal dump: an address column of twelve characters, then per byte a hex pair
// with its blank and a character column.

// Bytes per line for a view `width` pixels wide with characters `charWidth` wide; 0 when only the
// address column fits.
int HexBytesPerLine(int width, int charWidth);

// Line `line` of a buffer whose first byte has address `origin`. With `randomByte` set (demo mode) the
// line shows `bytesPerLine` bytes drawn from it instead of the buffer.
std::string HexLineText(int line, std::uint32_t origin, const std::uint8_t* data, std::uint32_t length,
                        int bytesPerLine, const std::function<std::uint8_t()>& randomByte = {});

// A byte 0..255 from the C library generator, scaled from its 0..32767 range.
std::uint8_t DemoRandomByte();

} // namespace display
