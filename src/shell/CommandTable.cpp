/*
 * Keeps up to three functions per command id; CanRun, Run and IsChecked look up the id and call
 * the matching one if it was given.
 */
#include "shell/CommandTable.h"

namespace shell {

void CommandTable::Add(CommandId id, std::function<void()> run, std::function<bool()> enabled,
                       std::function<bool()> checked) {
    // Adding an id again replaces all three functions, so one left out is cleared.
    entries[id] = {std::move(run), std::move(enabled), std::move(checked)};
}

bool CommandTable::Handles(CommandId id) const {
    return entries.contains(id);
}

bool CommandTable::CanRun(CommandId id) const {
    const auto found = entries.find(id);
    return found != entries.end() && (!found->second.enabled || found->second.enabled());
}

// Does not ask enabled; a caller checks CanRun first, as CommandRouter::Run does.
void CommandTable::Run(CommandId id) {
    const auto found = entries.find(id);
    if (found != entries.end() && found->second.run)
        found->second.run();
}

bool CommandTable::IsChecked(CommandId id) const {
    const auto found = entries.find(id);
    return found != entries.end() && found->second.checked && found->second.checked();
}

} // namespace shell
