#pragma once

#include "link/BoardCapabilities.h"

#include <string>
#include <vector>

namespace cli {

// quillon-cli list FILE.tra [--from N] [--to M] [--model NAME] [--bus MODE]: prints the trace's state
// listing as tab-separated text. Returns the exit code.
int RunList(const std::vector<std::string>& args);

class CliArguments;
// --model, --bus and --width (32 or 64): the board whose signals decode a trace file (default Osprey,
// PCI, 32 bits).
bool BoardFromOptions(const CliArguments& options, analyzer::BoardCapabilities& board, std::string& error);

} // namespace cli
