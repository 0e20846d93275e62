#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The Serial Test dialog's texts: what is typed becomes bytes, and bytes become the lines shown.

// At most this many characters of the typed text are read.
inline constexpr std::size_t kSerialTestMaxText = 255;

// Each blank ends a token (two blanks in a row give an empty token); each token is read as a
// hexadecimal number, 0 when empty or not hexadecimal, and kept as its low byte.
std::vector<std::uint8_t> ParseHexTokens(const std::string& text);
// The history line of sent bytes: "%02x " per byte.
std::string SentBytesLine(const std::vector<std::uint8_t>& bytes);
// One line per group of 8 received bytes: the hex pairs, "   '", the printable characters, "'". A last
// short group is padded to the full width.
std::vector<std::string> ReceivedLines(const std::vector<std::uint8_t>& bytes);

} // namespace app
