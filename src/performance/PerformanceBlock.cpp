#include "performance/PerformanceBlock.h"

namespace performance {

std::vector<std::uint8_t>
PerformanceBlock::Build(int chartKind, const std::array<PerformanceItem, PerformanceSetup::kItems>& items) {
    std::vector<std::uint8_t> block(kBytes, 0);
    block[0] = static_cast<std::uint8_t>(chartKind & 0xFF);
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::uint8_t* entry = block.data() + 1 + i * kEntryBytes;
        for (int b = 0; b < 8; ++b) {
            entry[b] = static_cast<std::uint8_t>(items[i].lowAddress >> (8 * b));
            entry[8 + b] = static_cast<std::uint8_t>(items[i].highAddress >> (8 * b));
        }
        entry[16] = static_cast<std::uint8_t>(items[i].cycle & 0xFF);
        entry[17] = static_cast<std::uint8_t>(items[i].type & 0xFF);
    }
    return block;
}

analyzer::BlockBuilder
PerformanceBlock::Builder(const std::array<PerformanceItem, PerformanceSetup::kItems>& items) {
    return [items](const analyzer::LinkCommand& command) {
        return Build(static_cast<int>(command.param[0]), items);
    };
}

} // namespace performance
