// The window manager on its own: File New, Open, Save, Save As and Close over the MDI area, the four
// recent files, and the documents that go with their last window after asking.

#include "platform/DocTemplate.h"
#include "platform/MemoryProfile.h"
#include "platform/RecordingMessageSink.h"
#include "platform/ui/WindowManager.h"

#include <QApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

namespace {

using platform::Answer;

// A document that counts its lives and can be told to have changes.
class TestDoc : public platform::DocumentOf<int, int> {
public:
    // The parameter hides the member of the same name, but both refer to the fixture's counter, so
    // this increment and the destructor's decrement leave the number of documents alive.
    explicit TestDoc(int& alive) : alive(alive) { ++alive; }
    ~TestDoc() override { --alive; }
    int& alive;
};

// A window that remembers where it was saved.
class TestWindow : public platform::ui::DocumentFrame {
public:
    TestWindow(TestDoc& doc, bool saveable) : DocumentFrame(doc), saveable(saveable) {}
    // Writes no file. It notes the path, then leaves the document as a successful save would, with
    // its path set and its modified flag cleared; the title and closing checks rest on that.
    bool SaveDocument(const std::string& to) override {
        saves.push_back(to);
        GetDocument().SetPath(to);
        GetDocument().SetModified(false);
        return true;
    }
    bool CanSave() const override { return saveable; }

    bool saveable;
    std::vector<std::string> saves;
};

class WindowManagerTest : public ::testing::Test {
protected:
    WindowManagerTest() {
        // Trace is known to the registry but gets no RegisterType call below, which makes it the
        // case of a known file type without a window.
        registry.Register({129, "Trace", "Trace Data (*.tra)", ".tra", "Vantor.Trace", "Vantor Trace"});
        master =
            registry.Register({158, "Master", "Master (*.mst)", ".mst", "Vantor.Master", "Vantor Master"});
        platform::ui::DocumentKind<TestDoc> kind;
        kind.create = [this](int) { return std::make_unique<TestDoc>(alive); };
        kind.open = [this](const std::string& path) -> std::unique_ptr<TestDoc> {
            // A path containing "unreadable" stands for a failed read. It gives null without a
            // message, so that any message seen in a test comes from the manager.
            if (path.find("unreadable") != std::string::npos)
                return nullptr;
            return std::make_unique<TestDoc>(alive);
        };
        kind.frame = [this](TestDoc& doc, int) {
            // The window takes the value of saveable at this moment; a test that changes the flag
            // affects only windows made afterwards.
            windows.push_back(new TestWindow(doc, saveable));
            return windows.back();
        };
        documents.RegisterType(master, std::move(kind));
        documents.askOpenPath = [this](const QString& caption, const QString& dir, const QString& filter) {
            asked << caption + "|" + dir + "|" + filter;
            return answer;
        };
        // Both questions share one recorder and one answer; the caption at the start of each entry
        // tells Open from Save As.
        documents.askSavePath = documents.askOpenPath;
    }
    // Runs before the members are destroyed, so windows still waiting for deletion go while the
    // counter and the manager exist.
    ~WindowManagerTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A closed window is deleted by a posted event. No event loop runs here, so a test calls this
    // before it counts documents or windows.
    static void Closed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::DocTemplateRegistry registry;
    QMdiArea area;
    // Built from the four members above it, which must stay declared first: members are
    // constructed in order and destroyed in reverse.
    platform::ui::WindowManager documents{area, registry, profile, messages};
    int master = -1;
    int alive = 0;
    std::vector<TestWindow*> windows;
    bool saveable = true;
    QStringList asked;
    QString answer;
};

TEST_F(WindowManagerTest, OpenKeepsFourRecentFilesNewestFirst) {
    // The trace type has no window yet: its files are not offered.
    documents.OpenWithDialog("/start");
    EXPECT_EQ(asked, QStringList{"Open|/start|Master (*.mst);;All Files (*)"});
    // After four files the list is d, c, b, a. Opening b again moves it to the front instead of
    // listing it twice, and e then pushes out a. The ending .MST matches .mst, so case does not
    // count.
    for (const char* f : {"/d/a.mst", "/d/b.mst", "/d/c.MST", "/d/d.mst", "/d/b.mst", "/d/e.mst"})
        ASSERT_NE(documents.OpenPath(f), nullptr) << f;
    EXPECT_EQ(documents.RecentFiles(), (QStringList{"/d/e.mst", "/d/b.mst", "/d/d.mst", "/d/c.MST"}));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(windows.back()->windowTitle(), "e");

    // A type without a window, an unknown type and an unreadable file open nothing and are not listed.
    EXPECT_EQ(documents.OpenPath("/d/run.tra"), nullptr);
    EXPECT_EQ(documents.OpenPath("/d/notes.txt"), nullptr);
    EXPECT_EQ(documents.OpenPath("/d/unreadable.mst"), nullptr);
    // The unreadable file adds no message of the manager's own; reporting a failed read is left to
    // the type's open function, as NoteDoc::Read does.
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"/d/run.tra\nThis file type cannot be opened.",
                                        "/d/notes.txt\nThis file type cannot be opened."}));
    EXPECT_EQ(documents.RecentFiles().first(), "/d/e.mst");
    // Six opens succeeded, and the second one of b.mst made a document of its own. The three
    // refused paths made none.
    EXPECT_EQ(alive, 6);
}

TEST_F(WindowManagerTest, NewSaveAndClose) {
    EXPECT_EQ(documents.New(0), nullptr);
    EXPECT_FALSE(documents.CanNew(0, 0));
    EXPECT_TRUE(documents.CanNew(master, 0));
    platform::ui::DocumentFrame* w = documents.OpenPath("/d/a.mst");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(documents.ActiveFrame(), windows.back());
    EXPECT_TRUE(documents.Save());
    EXPECT_EQ(windows.back()->saves, (std::vector<std::string>{"/d/a.mst"}));
    EXPECT_TRUE(asked.isEmpty()); // it has a name

    saveable = false; // as the live trace
    documents.New(master);
    EXPECT_EQ(windows.back()->windowTitle(), "Master");
    // A window that cannot save makes Save fail before SaveDocument is reached, so its list of
    // saves stays empty.
    EXPECT_FALSE(documents.Save());
    EXPECT_TRUE(windows.back()->saves.empty());
    documents.Close();
    Closed();
    // Close took the active window, the unchanged new one, along with its document. The window on
    // a.mst and its document remain.
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(alive, 1);
}

TEST_F(WindowManagerTest, ANewDocumentIsSavedUnderTheNameAskedForWithItsTypesFilter) {
    documents.New(master);
    // Cancelling the name saves nothing.
    EXPECT_FALSE(documents.Save());
    // The part between the bars is the proposed path, empty because a new document has none.
    EXPECT_EQ(asked, QStringList{"Save As||Master (*.mst)"});
    answer = "/d/walk.mst";
    EXPECT_TRUE(documents.Save());
    EXPECT_EQ(windows.back()->saves, std::vector<std::string>{"/d/walk.mst"});
    EXPECT_EQ(windows.back()->windowTitle(), "walk");
    EXPECT_EQ(documents.RecentFiles(), QStringList{"/d/walk.mst"});
    // Save As asks again, from the name it has.
    answer = "/d/walk2.mst";
    EXPECT_TRUE(documents.SaveAs());
    EXPECT_EQ(asked.last(), "Save As|/d/walk.mst|Master (*.mst)");
    // Save As lists the new name in front and keeps the old one, since both files can still be
    // opened.
    EXPECT_EQ(documents.RecentFiles(), (QStringList{"/d/walk2.mst", "/d/walk.mst"}));
}

TEST_F(WindowManagerTest, ADocumentGoesWithItsLastWindowAndOnlyTheLastOneAsks) {
    documents.OpenPath("/d/a.mst");
    TestWindow* first = windows.back();
    TestDoc& doc = static_cast<TestDoc&>(first->GetDocument());
    // Made directly and not through the registered kind, so it is missing from the windows list
    // and is reached only through this pointer.
    auto* second = new TestWindow(doc, true);
    documents.Show(second);
    EXPECT_EQ(documents.FramesOf(doc).size(), 2u);
    doc.SetModified(true);

    // Closing one of two windows loses nothing and asks nothing.
    EXPECT_TRUE(first->close());
    // Deletes the first window; its pointer must not be used from here on.
    Closed();
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(alive, 1);

    // The last window asks; Cancel keeps it, No lets the changes go with the document.
    messages.SetAnswer(Answer::Cancel);
    EXPECT_FALSE(second->close());
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Save changes to a?"});
    EXPECT_EQ(alive, 1);
    messages.SetAnswer(Answer::Yes);
    EXPECT_TRUE(second->close());
    // Must be read before Closed() below, which deletes the window along with its list of saves.
    EXPECT_EQ(second->saves, std::vector<std::string>{"/d/a.mst"});
    Closed();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(documents.Frames().empty());
}

TEST_F(WindowManagerTest, ClosingEverythingAsksOncePerDocument) {
    documents.OpenPath("/d/a.mst");
    TestDoc& a = static_cast<TestDoc&>(windows.back()->GetDocument());
    // A second window on a makes four windows on three documents, so asking per window would show
    // a's question twice.
    documents.Show(new TestWindow(a, true));
    documents.OpenPath("/d/b.mst");
    documents.OpenPath("/d/c.mst");
    TestDoc& c = static_cast<TestDoc&>(windows.back()->GetDocument());
    a.SetModified(true);
    c.SetModified(true);
    // No neither saves nor clears the modified flags, which is why the second query below still
    // has something to ask.
    messages.SetAnswer(Answer::No);
    EXPECT_TRUE(documents.QueryCloseAll());
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Save changes to a?", "Save changes to c?"}));
    messages.Clear();
    messages.SetAnswer(Answer::Cancel);
    EXPECT_FALSE(documents.QueryCloseAll());
    // Cancel at the first question ends the round, so c is not asked about. The query itself
    // closes nothing: all three documents are still alive.
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(alive, 3);
}

} // namespace
