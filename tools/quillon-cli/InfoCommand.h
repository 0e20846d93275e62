#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli info: connects as the program does at start-up and prints the board's identity and bus
// configuration. Returns the exit code.
int RunInfo(const std::vector<std::string>& args);

} // namespace cli
