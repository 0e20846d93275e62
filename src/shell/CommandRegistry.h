#pragma once

#include "shell/Command.h"

#include <map>

namespace shell {

// Every command the program knows: the standard ones of the main frame's menus and tool bar from the
// start, and those a document type adds.
class CommandRegistry {
public:
    CommandRegistry();

    // A command of a document type's own; it gets the next free id (`command.id` is not looked at).
    CommandId Add(Command command);
    // Null for an id nobody registered.
    const Command* Find(CommandId id) const;

private:
    std::map<CommandId, Command> commands;
    int next = static_cast<int>(CommandId::FirstRegistered);
};

} // namespace shell
