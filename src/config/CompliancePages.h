#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace config {

// Text lines a printed page of compliance results holds: 40 in landscape, 50 in portrait.
inline int LinesPerPage(bool landscape) {
    return landscape ? 40 : 50;
}

// The first result of each printed page, given how many lines each result's wrapped description
// needs (at least one each): a result that does not fit on what is left of a page starts the next.
std::vector<int> PageStarts(const std::vector<int>& linesPerResult, int linesPerPage);

// The 64-bit target start address typed as hexadecimal digits (up to 16, a 0x prefix allowed); false
// when the text is not one.
bool ParseAddress(const std::string& text, std::uint64_t& value);

} // namespace config
