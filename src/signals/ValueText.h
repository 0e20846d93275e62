#pragma once

#include <cstdint>
#include <string>

namespace signals {

// The text of a value in a radix (Binary, Hex, Octal or Time). `bytes` holds the value with bit 0 least
// significant, bit j in bit (j mod 8) of byte (j div 8); `mask`, when given, has the same layout and marks
// significant bits with 1: a digit whose bits are all don't care shows "X", a partly defined one "?".
// Binary and Hex texts longer than 8 characters are cut into blocks of 8 from the left, separated by
// single blanks. The Time radix reads up to 32 bits as a 2-bit unit code (bits 1..0) and a count and
// shows count · 1000^unit nanoseconds (picoseconds with the flag) as a time text.
std::string ValueText(const std::uint8_t* bytes, int bitCount, int radix, const std::uint8_t* mask = nullptr,
                      bool picoseconds = false);

// The characters that a listing reserves for a value: Binary bitCount (block blanks not counted), Hex its
// digits with the block blanks, Octal its digits, Time 0.
int ValueChars(int bitCount, int radix);

} // namespace signals
