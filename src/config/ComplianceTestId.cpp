#include "config/ComplianceTestId.h"

#include <cctype>

namespace config {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::uint8_t NumberAt(const std::string& text, std::size_t at) {
    unsigned value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at)
        value = (value * 10 + static_cast<unsigned>(text[at] - '0')) % 256;
    return static_cast<std::uint8_t>(value);
}

} // namespace

ComplianceTestId ComplianceTestId::FromLine(const std::string& line) {
    std::size_t start = 0;
    while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start])))
        ++start;
    const std::string text = line.substr(start);
    ComplianceTestId id;
    if (text.size() < 3)
        return id;
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            id.bytes[3] = NumberAt(text, i);
            break;
        }
        id.bytes[i] = static_cast<std::uint8_t>(text[i]);
    }
    return id;
}

ComplianceTestId ComplianceTestId::FromText(const std::string& text) {
    ComplianceTestId id;
    std::size_t i = 0;
    for (; i < text.size() && i < 3 && !IsDigit(text[i]); ++i)
        id.bytes[i] = static_cast<std::uint8_t>(text[i]);
    id.bytes[3] = NumberAt(text, i);
    return id;
}

std::string ComplianceTestId::Text() const {
    std::string prefix;
    for (int i = 0; i < 3; ++i)
        if (bytes[static_cast<std::size_t>(i)] != ' ')
            prefix += static_cast<char>(bytes[static_cast<std::size_t>(i)]);
    return prefix + std::to_string(bytes[3]);
}

} // namespace config
