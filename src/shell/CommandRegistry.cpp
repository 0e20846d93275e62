/*
 * Fills a map with the standard commands under their own ids, then files later ones under ids from
 * a rising counter.
 */
#include "shell/CommandRegistry.h"

#include "shell/StandardCommands.h"

namespace shell {

CommandRegistry::CommandRegistry() {
    for (const Command& command : StandardCommands())
        commands.emplace(command.id, command);
}

CommandId CommandRegistry::Add(Command command) {
    command.id = static_cast<CommandId>(next++);
    const CommandId id = command.id;
    commands.emplace(id, std::move(command));
    return id;
}

const Command* CommandRegistry::Find(CommandId id) const {
    const auto found = commands.find(id);
    // Map nodes stay put, so the pointer survives later Add calls.
    return found == commands.end() ? nullptr : &found->second;
}

} // namespace shell
