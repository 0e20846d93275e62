#pragma once

#include "link/LinkCommand.h"
#include "performance/PerformanceSetup.h"

#include <array>
#include <cstdint>
#include <vector>

namespace performance {

// The performance setup as the analyzer takes it at 499: the chart kind's low byte, then 30 bytes per
// item A..H (low and high address least significant byte first, cycle and type low bytes, 12 zeros).
class PerformanceBlock {
public:
    static constexpr std::size_t kBytes = 241;
    static constexpr std::size_t kEntryBytes = 30;

    static std::vector<std::uint8_t>
    Build(int chartKind, const std::array<PerformanceItem, PerformanceSetup::kItems>& items);
    // The builder of the setup command: the chart kind from param[0], the items it holds.
    static analyzer::BlockBuilder Builder(const std::array<PerformanceItem, PerformanceSetup::kItems>& items);
};

} // namespace performance
