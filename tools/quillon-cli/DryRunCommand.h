#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli dryrun --setup FILE.tsp FILE.tra [--model NAME] [--bus MODE] [--width 32|64]: the setup's
// trigger sequencer run over the saved trace. Prints where each level was entered, the trigger sample or
// that the trigger never fires, and what the Store conditions keep; exits 0 when the trigger fires, 1
// when it never does, 2 when the command or a file is wrong.
int RunDryRun(const std::vector<std::string>& args);

} // namespace cli
