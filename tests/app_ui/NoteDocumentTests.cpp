// The proof of the shell: a document type defined only in these tests (note/) registers with the main
// frame's shell and gets File New, Save, Open, the recent files, the save question and a menu of its
// own commands, enabled and run through its window, without the main frame knowing of it.

#include "UiFixture.h"

#include "note/CNoteChild.h"
#include "note/NoteDoc.h"
#include "note/NoteType.h"

#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using platform::Answer;
using shell::CommandId;

class NoteDocumentTest : public UiFixture {
protected:
    void SetUp() override {
        MakeFrame(sim::SimBoardConfig::ForModel("Osprey"));
        note = notes::RegisterNotes(frame->Shell(), messages);
        folder = std::filesystem::temp_directory_path() / ("quillon-notes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        platform::ui::WindowManager& windows = frame->Documents();
        windows.askSavePath = [this](const QString& caption, const QString& proposed, const QString& filter) {
            asked << caption + "|" + proposed + "|" + filter;
            return answer;
        };
        windows.askOpenPath = windows.askSavePath;
    }
    void TearDown() override {
        frame.reset();
        std::filesystem::remove_all(folder);
    }

    notes::CNoteChild* ActiveNote() const {
        return dynamic_cast<notes::CNoteChild*>(frame->Documents().ActiveFrame());
    }
    QStringList Rows() const {
        QStringList rows;
        if (notes::CNoteChild* child = ActiveNote())
            for (int i = 0; i < child->View()->count(); ++i)
                rows << child->View()->item(i)->text();
        return rows;
    }
    void Run(CommandId id) {
        QAction* action = frame->Action(id);
        ASSERT_NE(action, nullptr) << static_cast<int>(id);
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        action->trigger();
    }
    static std::string Contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    notes::NoteType note;
    std::filesystem::path folder;
    QStringList asked;
    QString answer;
};

TEST_F(NoteDocumentTest, ANewTypeGetsItsMenusNewSaveOpenAndCommandsThroughItsWindow) {
    // Its New item sits at the end of File > New, its menu before the Window menu.
    QMenu* newMenu = frame->Shell().NewMenu();
    ASSERT_NE(newMenu, nullptr);
    EXPECT_EQ(newMenu->actions().last(), frame->Action(note.commands.newNote));
    EXPECT_EQ(newMenu->actions().last()->text(), "&Note");
    QStringList menus;
    for (QAction* a : frame->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus.join(","), "&File,&Edit,&View,&Utilities,&Note,&Window,&Help");
    // Without a note window nobody runs the note's commands.
    frame->UpdateCommandStates();
    EXPECT_TRUE(Enabled(note.commands.newNote));
    EXPECT_FALSE(Enabled(note.commands.stamp));
    EXPECT_FALSE(Enabled(note.commands.upperCase));

    // File > New > Note: a window on a new note; its commands follow the note.
    Run(note.commands.newNote);
    ASSERT_NE(ActiveNote(), nullptr);
    EXPECT_EQ(ActiveNote()->windowTitle(), "Note");
    EXPECT_TRUE(Enabled(note.commands.stamp));
    EXPECT_FALSE(Enabled(note.commands.clear));
    Run(note.commands.stamp);
    Run(note.commands.stamp);
    EXPECT_EQ(Rows(), (QStringList{"Stamp 1", "Stamp 2"}));
    EXPECT_TRUE(Enabled(note.commands.clear));
    EXPECT_FALSE(frame->Action(note.commands.upperCase)->isChecked());
    Run(note.commands.upperCase);
    EXPECT_TRUE(frame->Action(note.commands.upperCase)->isChecked());
    EXPECT_EQ(Rows(), (QStringList{"STAMP 1", "STAMP 2"}));

    // File Save asks for a name, with the type's filter, and writes the note's file.
    const std::filesystem::path file = folder / "walk.qnt";
    answer = QString::fromStdString(file.string());
    Run(CommandId::FileSave);
    EXPECT_EQ(asked, QStringList{"Save As||Note (*.qnt)"});
    EXPECT_EQ(Contents(file), "\"FileType\",\"Note File\"\r\n\"Version\",\"1.0\"\r\n\"Case\",\"Upper\"\r\n"
                              "\"Line\",\"Stamp 1\"\r\n\"Line\",\"Stamp 2\"\r\n");
    EXPECT_EQ(ActiveNote()->windowTitle(), "walk");
    EXPECT_FALSE(ActiveNote()->GetDocument().IsModified());
    // Saved: closing asks nothing, and the note goes with its window.
    Run(CommandId::FileClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(frame->Documents().DocumentCount(), 0u);
    EXPECT_FALSE(Enabled(note.commands.stamp));

    // File Open reads it back into a new window and lists it among the recent files.
    Run(CommandId::FileOpen);
    EXPECT_TRUE(asked.last().startsWith("Open|/nowhere|")) << asked.last().toStdString();
    EXPECT_TRUE(asked.last().contains("Note (*.qnt)"));
    ASSERT_NE(ActiveNote(), nullptr);
    EXPECT_EQ(ActiveNote()->windowTitle(), "walk");
    EXPECT_EQ(Rows(), (QStringList{"STAMP 1", "STAMP 2"}));
    EXPECT_TRUE(frame->Action(note.commands.upperCase)->isChecked());
    EXPECT_EQ(frame->Documents().RecentFiles().first(), answer);

    // Another type's window runs none of the note's commands.
    Run(CommandId::NewMaster);
    EXPECT_EQ(ActiveNote(), nullptr);
    EXPECT_FALSE(Enabled(note.commands.stamp));
    EXPECT_FALSE(Enabled(note.commands.upperCase));

    // An unsaved change is asked about on exit; Cancel keeps it.
    frame->Documents().Activate(frame->Documents().Frames()[0]);
    Run(note.commands.clear);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(Enabled(note.commands.clear));
    // A change made other than by a command reaches the menus once the current event is handled.
    auto& doc = static_cast<notes::NoteDoc&>(ActiveNote()->GetDocument());
    doc.Stamp();
    EXPECT_FALSE(Enabled(note.commands.clear));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Enabled(note.commands.clear));
    Run(note.commands.clear);
    messages.SetAnswer(Answer::Cancel);
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Save changes to walk?"});
    messages.SetAnswer(Answer::Yes);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(Contents(file), "\"FileType\",\"Note File\"\r\n\"Version\",\"1.0\"\r\n\"Case\",\"Upper\"\r\n");
}

TEST_F(NoteDocumentTest, AFileThatIsNoNoteOpensNothing) {
    const std::filesystem::path file = folder / "other.qnt";
    std::ofstream(file) << "\"FileType\",\"Trace Data File\"\r\n\"Version\",\"1.0\"\r\n";
    EXPECT_EQ(frame->Documents().OpenPath(file.string()), nullptr);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Invalid note file type of 'Trace Data File'."});
    EXPECT_EQ(frame->Documents().DocumentCount(), 0u);
    EXPECT_TRUE(frame->Documents().RecentFiles().isEmpty());
    messages.Clear();
    EXPECT_EQ(frame->Documents().OpenPath((folder / "missing.qnt").string()), nullptr);
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Error opening file " + (folder / "missing.qnt").string() + "."});
}

} // namespace
