#pragma once

#include "checks/BackplaneSignalList.h"

#include <string>
#include <vector>

namespace checks {

// A wiring fault of a backplane, in test bits. A marginal short shows only when the analyzer senses at
// least as keenly as its threshold (Low < Normal < High); a plain short always shows.
struct BackplaneShort {
    int first = 0;
    int second = 0;
    bool marginal = false;
    int threshold = 0; // a BackplaneSensitivity value, for a marginal short
};

struct BackplaneWiring {
    std::vector<BackplaneShort> shorts;
    std::vector<int> open; // lines the analyzer cannot drive
};

// Reads the faults as a person writes them for a simulated board, by the names of the board's own list
// (brackets and case do not matter): shorts "FRAME=TRDY,AD0=AD1" with an optional threshold
// "FRAME=TRDY@high" (normal, high or low), open lines "REQ64,AD7". False with `error` naming what was
// wrong.
bool ParseBackplaneShorts(const BackplaneSignalList& list, const std::string& text,
                          std::vector<BackplaneShort>& shorts, std::string& error);
bool ParseBackplaneOpen(const BackplaneSignalList& list, const std::string& text, std::vector<int>& open,
                        std::string& error);
// "normal", "high" or "low" as a BackplaneSensitivity value; false for anything else.
bool ParseSensitivity(const std::string& text, int& value);

} // namespace checks
