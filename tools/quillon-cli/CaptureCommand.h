#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli capture --port PORT --setup FILE.tsp --out FILE.tra [--timeout SECONDS]: sends the setup,
// captures, uploads every sample and saves the trace data file. Returns the exit code.
int RunCapture(const std::vector<std::string>& args);

} // namespace cli
