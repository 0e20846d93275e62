#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace config {

// How the analyzer names a compliance test: three characters of the identifier's prefix, padded with
// blanks, and the number that follows them (kept modulo 256). Shown as the prefix without blanks and
// the number: CS1.
struct ComplianceTestId {
    std::array<std::uint8_t, 4> bytes{' ', ' ', ' ', 0};

    // From a checklist test line: leading white space skipped; up to four leading non-digits copied
    // (a fourth lands where the number goes), and at the first digit the decimal number that starts
    // there. A line shorter than 3 characters gives three blanks and 0.
    static ComplianceTestId FromLine(const std::string& line);
    // From its shown form ("CS1"), as a compliance file stores it.
    static ComplianceTestId FromText(const std::string& text);
    std::string Text() const;
    bool operator==(const ComplianceTestId&) const = default;
};

} // namespace config
