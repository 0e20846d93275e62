#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli compare A.tra B.tra [--json] [--timing NS] [--model NAME] [--bus MODE] [--width 32|64]:
// the two traces compared by their bus transactions. Prints the differences (as text, or as one JSON
// object) and exits 0 when there are none, 1 when there are, 2 when the command or a file is wrong.
int RunCompare(const std::vector<std::string>& args);

} // namespace cli
