#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli compliance: finds the device under test with the configuration scan, runs the checked
// tests of the checklist against it without windows (instructions are printed and answered Continue),
// prints each result, and saves them in a compliance file. Exits 1 when a test failed or the run could
// not finish.
int RunCompliance(std::vector<std::string> args);

} // namespace cli
