#pragma once

#include "signals/BusKind.h"
#include "sim/SimBus.h"

#include <memory>
#include <vector>

namespace sim {

// The analyzer's protocol checker for one bus kind: it watches the bus clock by clock and names the
// checks (by their number in the board's anomaly checklist) that a clock breaks. Only what clock-by-
// clock samples of the lines can show is checked; a timing check finer than a clock is never found.
// It can also make a bus cycle that breaks exactly one check, so that a test or a demonstration can
// plant violations among clean traffic and see them found.
class SimProtocolChecker {
public:
    virtual ~SimProtocolChecker() = default;

    // The checker of a bus kind; one that finds nothing for a kind without rules.
    static std::unique_ptr<SimProtocolChecker> For(signals::BusKind kind);

    // Looks at the next clock; appends the checks it breaks to `found`.
    virtual void Look(const std::uint8_t* record, std::vector<int>& found) = 0;
    // A whole cycle, starting and ending with the bus idle, that breaks check `check` and no other;
    // empty when this checker cannot make one.
    virtual std::vector<SimBus::Clock> Violation(int check) const = 0;
    // The checks Violation can make.
    virtual std::vector<int> Plantable() const = 0;
};

} // namespace sim
