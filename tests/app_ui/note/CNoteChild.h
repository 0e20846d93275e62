#pragma once

#include "note/NoteDoc.h"
#include "note/NoteType.h"
#include "platform/ui/DocumentFrame.h"
#include "shell/CommandTarget.h"

#include <QListWidget>

namespace notes {

// The note's view: its lines, one per row.
class CNoteView : public QListWidget, public NoteDoc::ViewType {
    Q_OBJECT
public:
    CNoteView(NoteDoc& doc, QWidget* parent = nullptr);

    void OnUpdate(platform::View* sender, NoteHint hint, const NoteChange& change) override;

Q_SIGNALS:
    // The note changed: what its commands can do may have too.
    void Changed();

private:
    void Fill();
    NoteDoc& doc;
};

// A note window: the view, and the command target of the note's commands.
class CNoteChild : public platform::ui::DocumentFrame, public shell::CommandTarget {
    Q_OBJECT
public:
    CNoteChild(NoteDoc& doc, const NoteCommands& commands, QWidget* parent = nullptr);

    CNoteView* View() const { return view; }

    bool Handles(shell::CommandId id) const override;
    bool CanRun(shell::CommandId id) const override;
    void Run(shell::CommandId id) override;
    bool IsChecked(shell::CommandId id) const override;

private:
    NoteDoc& doc;
    NoteCommands commands;
    CNoteView* view;
};

} // namespace notes
