#pragma once

#include <string>

namespace sim {
class SimBoard;
}

namespace simtool {

// What a person asks of a simulated board's protocol checking on a command line: violations to plant
// ("1,9,35" at `rate` a second) and the backplane's wiring faults by the names of the board's signal
// list ("FRAME=TRDY,AD0=AD1", a marginal short "FRAME=TRDY@high", open lines "REQ64"). Empty texts ask
// for nothing.
struct SimChecksFaults {
    std::string violations;
    std::string rate;
    std::string shorts;
    std::string open;
};

// Sets the board up; false with `error` saying what cannot be done (an unknown signal name, a check the
// board's bus cannot plant, a rate that is no number).
bool ApplySimChecksFaults(sim::SimBoard& board, const SimChecksFaults& faults, std::string& error);

} // namespace simtool
