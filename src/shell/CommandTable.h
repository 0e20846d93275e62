#pragma once

#include "shell/CommandTarget.h"

#include <functional>
#include <map>

namespace shell {

// A command target made of one function per command: what the main frame and the program-wide commands
// of a document type use.
class CommandTable : public CommandTarget {
public:
    // `run` does the command; `enabled` says whether it can run now (always when none is given) and
    // `checked` gives the check mark of a checkable command.
    void Add(CommandId id, std::function<void()> run, std::function<bool()> enabled = {},
             std::function<bool()> checked = {});

    bool Handles(CommandId id) const override;
    bool CanRun(CommandId id) const override;
    void Run(CommandId id) override;
    bool IsChecked(CommandId id) const override;
    // A table's owner tells the menus that its states changed.
    using CommandTarget::StateChanged;

private:
    struct Entry {
        std::function<void()> run;
        std::function<bool()> enabled;
        std::function<bool()> checked;
    };
    std::map<CommandId, Entry> entries;
};

} // namespace shell
