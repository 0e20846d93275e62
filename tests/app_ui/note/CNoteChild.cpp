/*
 * Shows a note as list rows and runs its commands: Run changes the document, whose notice makes
 * the view refill and emit Changed, which the window passes on through StateChanged.
 */
#include "note/CNoteChild.h"

namespace notes {

CNoteView::CNoteView(NoteDoc& doc, QWidget* parent) : QListWidget(parent), doc(doc) {
    doc.AddView(*this);
    // Notices cover later changes only, so the lines already in the note are filled in here.
    Fill();
}

void CNoteView::OnUpdate(platform::View*, NoteHint, const NoteChange&) {
    Fill();
    Q_EMIT Changed();
}

void CNoteView::Fill() {
    clear();
    for (const std::string& line : doc.Lines()) {
        const QString text = QString::fromStdString(line);
        // Only the row's text is raised: the note keeps "Stamp 1" while the row reads "STAMP 1".
        addItem(doc.UpperCase() ? text.toUpper() : text);
    }
}

CNoteChild::CNoteChild(NoteDoc& doc, const NoteCommands& commands, QWidget* parent)
    : DocumentFrame(doc, parent), doc(doc), commands(commands), view(new CNoteView(doc)) {
    setWidget(view);
    resize(300, 200);
    connect(view, &CNoteView::Changed, this, [this] { StateChanged(); });
}

bool CNoteChild::Handles(shell::CommandId id) const {
    return id == commands.stamp || id == commands.clear || id == commands.upperCase;
}

bool CNoteChild::CanRun(shell::CommandId id) const {
    if (id == commands.clear)
        return !doc.Lines().empty();
    return Handles(id);
}

void CNoteChild::Run(shell::CommandId id) {
    if (id == commands.stamp)
        doc.Stamp();
    else if (id == commands.clear)
        doc.Clear();
    else if (id == commands.upperCase)
        doc.SetUpperCase(!doc.UpperCase());
}

bool CNoteChild::IsChecked(shell::CommandId id) const {
    return id == commands.upperCase && doc.UpperCase();
}

} // namespace notes
