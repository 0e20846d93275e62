#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli master: runs a master file's command on the analyzer, printing each transfer's result.
int RunMaster(const std::vector<std::string>& args);
// quillon-cli target: sends a target file's setup and fills or reads back its target memory range.
int RunTarget(const std::vector<std::string>& args);

} // namespace cli
