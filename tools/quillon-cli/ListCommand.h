#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli list FILE.tra [--from N] [--to M] [--model NAME] [--bus MODE]: prints the trace's state
// listing as tab-separated text. Returns the exit code.
int RunList(const std::vector<std::string>& args);

} // namespace cli
