#pragma once

#include <cstdint>
#include <string>

namespace trace {

// The three fields of the Address Range dialog: Start and End give Length = End − Start + 1, Length
// gives End = Start + Length − 1, each written as eight upper-case hex digits. A field is read as hex
// up to its first other character; an empty field is 0.
struct AddressRange {
    static std::uint32_t ParseHex(const std::string& text);
    static std::string HexText(std::uint32_t value);
    // The Length text after Start or End changed.
    static std::string LengthFor(const std::string& start, const std::string& end);
    // The End text after Length changed.
    static std::string EndFor(const std::string& start, const std::string& length);
};

} // namespace trace
