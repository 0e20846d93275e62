#pragma once

#include "shell/Command.h"

#include <vector>

namespace shell {

// The commands of the main frame's menus and tool bar, with their texts, tips, pictures and keys.
const std::vector<Command>& StandardCommands();

} // namespace shell
