#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli stimulus --port PORT --file FILE.stm [--timeout SECONDS]: sends the stimulus program, runs
// it and prints every level change the status shows until it stops. Returns the exit code: 0 when the
// program ended, 1 on a failure, 3 when the time limit stopped it.
int RunStimulus(const std::vector<std::string>& args);

} // namespace cli
