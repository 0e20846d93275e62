#pragma once

#include "shell/CommandId.h"

#include <string>
#include <utility>

namespace shell {

// The keys the platform binds to its common commands.
enum class StandardKey { None, Open, Save, Copy, HelpContents };

// How a command shows: its menu text, the tip of its tool button and status bar, its tool picture and
// its key.
struct Command {
    Command() = default;
    Command(CommandId id, std::string text, std::string tip = {}, std::string icon = {},
            StandardKey key = StandardKey::None, bool checkable = false)
        : id(id), text(std::move(text)), tip(std::move(tip)), icon(std::move(icon)), key(key),
          checkable(checkable) {}

    CommandId id = CommandId::None;
    std::string text; // "&Open...": the character after & is the menu's key
    std::string tip;  // tool tip and status bar text; none for a command without one
    std::string icon; // the tool picture's name (ToolIcon); none for a command without one
    StandardKey key = StandardKey::None;
    bool checkable = false; // shown with a check mark that follows the target's checked state
};

} // namespace shell
