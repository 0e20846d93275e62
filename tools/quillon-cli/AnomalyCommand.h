#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli anomaly --port PORT [--checks 1,2,...|--all] [--seconds N]: runs anomaly detection with
// the checks named enabled (all by default) for N seconds (default 10), printing each violation's text
// as the analyzer reports it. Returns 1 when any violation was found, 0 when none, 2 for wrong options.
int RunAnomaly(const std::vector<std::string>& args);

} // namespace cli
