#pragma once

#include "shell/CommandId.h"

namespace platform {
class MessageSink;
}
namespace shell::ui {
class Shell;
}

namespace notes {

// The ids the shell gave the note's New item and commands.
struct NoteCommands {
    shell::CommandId newNote = shell::CommandId::None;
    shell::CommandId stamp = shell::CommandId::None;
    shell::CommandId clear = shell::CommandId::None;
    shell::CommandId upperCase = shell::CommandId::None;
};

struct NoteType {
    int type = -1;
    NoteCommands commands;
};

// The note type's one registration: its names and file, its File New item, its "&Note" menu of
// commands, and its documents' windows.
NoteType RegisterNotes(shell::ui::Shell& shell, platform::MessageSink& messages);

} // namespace notes
