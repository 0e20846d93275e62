/*
 * Serves queued clocks in order, calling PlanCycle, which must push at least one, when none are
 * left.
 */
#include "sim/PlannedTraffic.h"

#include <algorithm>

namespace sim {

bool PlannedTraffic::NextClock(std::uint8_t* record) {
    if (planned.empty())
        PlanCycle();
    const Planned next = planned.front();
    planned.pop_front();
    std::copy(next.record.begin(), next.record.end(), record);
    return next.transfer;
}

} // namespace sim
