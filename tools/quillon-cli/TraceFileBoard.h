#pragma once

#include "CliArguments.h"
#include "link/BoardCapabilities.h"

#include <string>

namespace cli {

// The board whose catalogs decode a trace data file, from --model and --bus (the file does not say
// which board captured it): Osprey and its first bus mode by default.
bool BoardFromOptions(const CliArguments& options, analyzer::BoardCapabilities& board, std::string& error);

} // namespace cli
