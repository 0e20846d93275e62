#pragma once

#include "shell/CommandTarget.h"

#include <functional>
#include <vector>

namespace shell {

// Finds who runs a command: the active window when it handles it, else the first of the program's
// targets that does. The active window is asked for anew each time, so a window that closed is never
// reached.
class CommandRouter {
public:
    // `activeTarget` gives the active window's target, or null.
    explicit CommandRouter(std::function<CommandTarget*()> activeTarget)
        : activeTarget(std::move(activeTarget)) {}

    // Targets asked after the active window, in the order added.
    void AddTarget(CommandTarget& target);
    void RemoveTarget(CommandTarget& target);

    // The target that handles `id`; null when none does.
    CommandTarget* TargetFor(CommandId id) const;
    bool CanRun(CommandId id) const;
    bool IsChecked(CommandId id) const;
    // Runs the command when its target can run it now; false otherwise.
    bool Run(CommandId id);

private:
    std::function<CommandTarget*()> activeTarget;
    std::vector<CommandTarget*> targets;
};

} // namespace shell
