#pragma once

#include <vector>

namespace checks {

// The tick rule both checklists follow. `levels` gives each entry's depth (0 the outermost heading);
// an entry's children are the entries after it with a greater level, up to the next one that is not.
// `boxes` are the check boxes as the tree shows them after a click or key, `enabled` the flags before
// it. A heading whose box changed hands its new state to every entry below it; every other box keeps
// its own state, so unticking all of a group's entries leaves the group's heading ticked.
std::vector<bool> ReadBackTicks(const std::vector<int>& levels, const std::vector<bool>& enabled,
                                const std::vector<bool>& boxes);

} // namespace checks
