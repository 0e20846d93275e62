#pragma once

#include "link/BusConfig.h"

#include <vector>

namespace platform {
class Profile;
}

namespace analyzer {
class AnalyzerLink;
}

namespace app {

// The Bus Configuration dialog's contents: where its fields come from when it opens and what OK does
// with them.
struct BusConfigForm {
    analyzer::BusConfig fields;
    bool save = false;
    std::vector<int> modes; // the bus modes the board offers, in list order
    int modeIndex = 0;      // the entry of the current mode, else the first
    int widthIndex = -1;    // the field when it is 0 or 1, else none
    int voltageIndex = -1;

    // The saved configuration when one is kept, else the analyzer's own (read from the board).
    static BusConfigForm Load(analyzer::AnalyzerLink& link, const platform::Profile& profile);
    // Writes the fields to the analyzer and keeps them in the settings when `save` is set.
    static void Apply(analyzer::AnalyzerLink& link, platform::Profile& profile,
                      const analyzer::BusConfig& fields, bool save);
};

} // namespace app
