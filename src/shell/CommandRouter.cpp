/*
 * Sends each question and each run through TargetFor, which picks one target per call by asking
 * Handles, so the order of targets decides who answers.
 */
#include "shell/CommandRouter.h"

#include <algorithm>

namespace shell {

void CommandRouter::AddTarget(CommandTarget& target) {
    // Adding a target again keeps its first place in the order.
    if (std::find(targets.begin(), targets.end(), &target) == targets.end())
        targets.push_back(&target);
}

void CommandRouter::RemoveTarget(CommandTarget& target) {
    targets.erase(std::remove(targets.begin(), targets.end(), &target), targets.end());
}

CommandTarget* CommandRouter::TargetFor(CommandId id) const {
    // Handling decides, not being able to run: an active window that handles the command but
    // cannot run it now still blocks the later targets.
    if (CommandTarget* active = activeTarget(); active && active->Handles(id))
        return active;
    for (CommandTarget* target : targets)
        if (target->Handles(id))
            return target;
    return nullptr;
}

bool CommandRouter::CanRun(CommandId id) const {
    const CommandTarget* target = TargetFor(id);
    return target && target->CanRun(id);
}

bool CommandRouter::IsChecked(CommandId id) const {
    const CommandTarget* target = TargetFor(id);
    return target && target->IsChecked(id);
}

bool CommandRouter::Run(CommandId id) {
    CommandTarget* target = TargetFor(id);
    if (!target || !target->CanRun(id))
        return false;
    target->Run(id);
    return true;
}

} // namespace shell
