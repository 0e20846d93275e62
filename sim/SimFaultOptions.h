#pragma once

#include "sim/SimBackplane.h"

#include <functional>
#include <string>
#include <vector>

namespace sim {

class SimBoard;

// What a person asks of a simulated board's protocol checking on a command line: violations to plant
// ("1,9,35", `rate` of them a second) and the backplane's wiring faults by signal name: shorts
// "FRAME=TRDY,AD0=AD1", a marginal short "FRAME=TRDY@high" (normal, high or low: seen from that
// sensitivity up), open lines "REQ64". Empty texts ask for nothing.
struct SimFaultOptions {
    std::string violations;
    std::string rate;
    std::string shorts;
    std::string open;
};

// The test bit of a backplane signal by the name a person wrote, -1 when the board has none: the names
// are the host's, so whoever reads the options says what they mean.
using SignalBitLookup = std::function<int(const std::string& name)>;

bool ParseBackplaneShorts(const std::string& text, const SignalBitLookup& bitOf,
                          std::vector<SimBackplane::Short>& shorts, std::string& error);
bool ParseBackplaneOpen(const std::string& text, const SignalBitLookup& bitOf, std::vector<int>& open,
                        std::string& error);

// Sets the board up; false with `error` saying what cannot be done (an unknown signal name, a check the
// board's bus cannot plant, a rate that is no number).
bool ApplyFaultOptions(SimBoard& board, const SimFaultOptions& options, const SignalBitLookup& bitOf,
                       std::string& error);

} // namespace sim
