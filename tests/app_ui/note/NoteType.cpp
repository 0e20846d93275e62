/*
 * Registers the note type with the shell in a needed order: the type first, since its id goes into
 * the New item and the window registration, then the commands, whose ids each note window
 * receives.
 */
#include "note/NoteType.h"

#include "note/CNoteChild.h"
#include "note/NoteDoc.h"
#include "platform/ui/WindowManager.h"
#include "shell/ui/Shell.h"

namespace notes {

NoteType RegisterNotes(shell::ui::Shell& shell, platform::MessageSink& messages) {
    NoteType note;
    note.type = shell.AddDocumentType({0, "Note", "Note (*.qnt)", ".qnt", "Vantor.Note", "Vantor Note"});
    note.commands.newNote = shell.AddNewItem(note.type, 0, {shell::CommandId::None, "&Note", "Note"});
    const std::vector<std::string> menu = {"&Note"};
    note.commands.stamp = shell.AddCommand({shell::CommandId::None, "S&tamp", "Stamp the note"}, menu);
    note.commands.clear = shell.AddCommand({shell::CommandId::None, "&Clear"}, menu);
    note.commands.upperCase = shell.AddCommand({shell::CommandId::None,
                                                "&Upper Case",
                                                "Show the note in upper case",
                                                {},
                                                shell::StandardKey::None,
                                                true},
                                               menu);

    platform::ui::DocumentKind<NoteDoc> kind;
    kind.create = [](int) { return std::make_unique<NoteDoc>(); };
    // Holds a reference to the message sink, which must outlive the registration.
    kind.open = [&messages](const std::string& path) { return NoteDoc::Read(path, messages); };
    // Copies the ids, because note is a local that is gone when windows are made later; they must
    // all be assigned before this line.
    kind.frame = [commands = note.commands](NoteDoc& doc, int) { return new CNoteChild(doc, commands); };
    shell.Windows().RegisterType(note.type, std::move(kind));
    return note;
}

} // namespace notes
