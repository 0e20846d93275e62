#pragma once

#include "shell/CommandId.h"

#include <functional>

namespace shell {

// Something that runs commands: a document window for its document's commands, the main frame for its
// own. The menus and the tool bar ask the active window first, then the program's other targets, which
// one handles a command; a command nobody handles is disabled.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Whether the command is this target's at all (whether or not it can run now).
    virtual bool Handles(CommandId id) const = 0;
    virtual bool CanRun(CommandId id) const = 0;
    virtual void Run(CommandId id) = 0;
    // The check mark of a checkable command.
    virtual bool IsChecked(CommandId id) const {
        (void)id;
        return false;
    }

    // Who shows the target's commands listens here (at most one listener).
    void SetStateListener(std::function<void()> listener) { stateListener = std::move(listener); }

protected:
    // Tells the menus and the tool bar that what CanRun or IsChecked answer may have changed: a marker
    // was set, a capture ended. Cheap; the update follows once the current event is handled.
    void StateChanged() const {
        if (stateListener)
            stateListener();
    }

private:
    std::function<void()> stateListener;
};

} // namespace shell
