#pragma once

#include "link/BusConfig.h"

#include <string>

namespace app {

// The texts of the main frame's status-bar panes 1 to 4 (pane 0 is the prompt).
struct StatusBarTexts {
    std::string model;
    std::string busMode;
    std::string frequency;
    std::string masterLock;

    bool operator==(const StatusBarTexts&) const = default;
};

StatusBarTexts StatusBarTextsFor(const std::string& modelName, const analyzer::BusConfig& bus);

// The texts the panes are sized for.
inline constexpr const char* kModelPaneSizer = "MODEL000-0";
inline constexpr const char* kModePaneSizer = "MODE";
inline constexpr const char* kFrequencyPaneSizer = "FREQ MHz";
inline constexpr const char* kMasterLockText = "Master Lock";

} // namespace app
