#include "RegionOption.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace simtool {

namespace {

bool ParseNumber(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text[0] == '-')
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 0);
    return *end == '\0' && errno != ERANGE;
}

} // namespace

std::optional<sim::SimWindowDevice::Setup> ParseRegion(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    sim::SimWindowDevice::Setup region;
    if (parts.size() < 2 || parts.size() > 3 || !ParseNumber(parts[0], region.base) ||
        !ParseNumber(parts[1], region.size) || region.size == 0 || region.base + region.size < region.base)
        return std::nullopt;
    const std::string kind = parts.size() == 3 ? parts[2] : "";
    if (kind == "retry")
        region.retries = 2;
    else if (kind == "disconnect")
        region.disconnectAfter = 4;
    else if (kind == "stall")
        region.retries = -1;
    else if (!kind.empty())
        return std::nullopt;
    return region;
}

} // namespace simtool
