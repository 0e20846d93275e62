#pragma once

#include <cstdint>
#include <string>

namespace exerciser {

// The texts the exerciser's fields and files use for values.

// A hexadecimal number as the files hold it: leading blanks, a sign and a 0x prefix are accepted,
// reading stops at the first other character, and a text without digits gives 0.
std::uint64_t HexNumber(const std::string& text);

// A 64-bit value written as 16 digits, most significant first: pair k of the text (k = 0..7) is byte
// 7-k. A pair the text is too short to hold reads as 0, so a short text fills the high-order bytes.
std::uint64_t PairedHexValue(const std::string& text);

// 16 lowercase hexadecimal digits, most significant first.
std::string Hex16(std::uint64_t value);
// The low byte as two lowercase hexadecimal digits.
std::string Hex2(std::uint64_t value);

// What a value field shows: uppercase digits, one per four bits of `bits` (rounded up), a blank between
// groups of eight digits counted from the right.
std::string ValueFieldText(std::uint64_t value, int bits);

// The value kept to `bits` bits.
std::uint64_t MaskToBits(std::uint64_t value, int bits);

// A decimal integer as a run's Repeat field is read: text that is not a number reads as 0.
long long DecimalNumber(const std::string& text);

} // namespace exerciser
