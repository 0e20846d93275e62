#include "checks/ChecklistTicks.h"

#include <cstddef>

namespace checks {

std::vector<bool> ReadBackTicks(const std::vector<int>& levels, const std::vector<bool>& enabled,
                                const std::vector<bool>& boxes) {
    std::vector<bool> ticks = boxes;
    ticks.resize(levels.size(), false);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const bool before = i < enabled.size() && enabled[i];
        if (ticks[i] == before)
            continue;
        for (std::size_t j = i + 1; j < levels.size() && levels[j] > levels[i]; ++j)
            ticks[j] = ticks[i];
    }
    return ticks;
}

} // namespace checks
