#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli perf --port PORT --kind KIND [--setup FILE.psu] [--interval MS] [--count N] [--csv]: runs a
// performance measurement without windows and prints one line per reading (its number, then the
// measured items A..H), until N readings have arrived or the program is interrupted; the stop goes to
// the analyzer either way. Returns the exit code.
int RunPerf(const std::vector<std::string>& args);

} // namespace cli
