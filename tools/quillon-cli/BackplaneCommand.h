#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli backplane --port PORT [--signals NAME,...|--all] [--sensitivity normal|high|low]: tests
// the named signals of the board's backplane list (all by default) one after the other and prints the
// result lines. Returns 1 when any line is shorted or cannot be driven, 0 when all are Ok, 2 for wrong
// options.
int RunBackplane(const std::vector<std::string>& args);

} // namespace cli
