#include "config/CompliancePages.h"

#include <algorithm>
#include <cctype>

namespace config {

std::vector<int> PageStarts(const std::vector<int>& linesPerResult, int linesPerPage) {
    std::vector<int> starts;
    int used = linesPerPage; // the first result opens the first page
    for (std::size_t i = 0; i < linesPerResult.size(); ++i) {
        const int lines = std::clamp(linesPerResult[i], 1, std::max(1, linesPerPage));
        if (used + lines > linesPerPage) {
            starts.push_back(static_cast<int>(i));
            used = 0;
        }
        used += lines;
    }
    return starts;
}

bool ParseAddress(const std::string& text, std::uint64_t& value) {
    std::string digits = text;
    digits.erase(
        std::remove_if(digits.begin(), digits.end(), [](unsigned char c) { return std::isspace(c); }),
        digits.end());
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits = digits.substr(2);
    if (digits.empty() || digits.size() > 16)
        return false;
    std::uint64_t result = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        const int d = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        result = result << 4 | static_cast<std::uint64_t>(d);
    }
    value = result;
    return true;
}

} // namespace config
