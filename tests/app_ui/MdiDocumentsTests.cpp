/*
 * Checks how the MDI document manager opens, lists, saves and closes windows of two registered
 * types: Trace, which has no create function, and Master, which makes a TestWindow. OpenPath picks
 * the type by the file's extension and calls its create function, and only a path that yields a
 * window enters the recent list. New takes 0 for Trace and 1 for Master.
 */
#include "platform/MemoryProfile.h"
#include "platform/RecordingMessageSink.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MdiDocuments.h"

#include <QApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

namespace {

// A document window that remembers where it was saved.
class TestWindow : public QMdiSubWindow, public platform::DocumentWindow {
public:
    TestWindow(std::string path, bool saveable) : path(std::move(path)), saveable(saveable) {}
    std::string DocumentPath() const override { return path; }
    bool SaveDocument(const std::string& to) override {
        saves.push_back(to);
        path = to;
        return true;
    }
    bool CanSave() const override { return saveable; }

    std::string path;
    bool saveable;
    std::vector<std::string> saves;
};

class MdiDocumentsTest : public ::testing::Test {
protected:
    MdiDocumentsTest() {
        platform::DocTemplate trace{"Trace",        "Trace Data (*.tra)", ".tra",
                                    "Vantor.Trace", "Vantor Trace",       {}};
        platform::DocTemplate master{"Master",        "Master (*.mst)", ".mst",
                                     "Vantor.Master", "Vantor Master",  {}};
        // Null stands for a file that cannot be read. The casts give both returns the same type,
        // which the lambda's deduced return type requires.
        master.create = [this](const std::string& path, int) {
            if (path.find("unreadable") != std::string::npos)
                return static_cast<QMdiSubWindow*>(nullptr);
            auto* w = new TestWindow(path, saveable);
            windows.push_back(w);
            return static_cast<QMdiSubWindow*>(w);
        };
        registry.Register(trace);
        registry.Register(master);
    }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::DocTemplateRegistry registry;
    QMdiArea area;
    // Holds on to the members above, so it has to be declared after them.
    platform::MdiDocuments documents{area, registry, profile, messages};
    std::vector<TestWindow*> windows;
    bool saveable = true;
};

TEST_F(MdiDocumentsTest, OpenKeepsFourRecentFilesNewestFirst) {
    EXPECT_EQ(registry.OpenFilter(), "Master (*.mst);;All Files (*)"); // the trace type has no window yet
    for (const char* f : {"/d/a.mst", "/d/b.mst", "/d/c.MST", "/d/d.mst", "/d/b.mst", "/d/e.mst"})
        ASSERT_NE(documents.OpenPath(f), nullptr) << f;
    // Opening b again moves it to the front without a second entry, giving b, d, c, a; then e
    // pushes out a. The file c.MST shows that the extension matches in either case.
    EXPECT_EQ(documents.RecentFiles(), (QStringList{"/d/e.mst", "/d/b.mst", "/d/d.mst", "/d/c.MST"}));
    EXPECT_TRUE(messages.Messages().empty());

    // A type without a window, an unknown type and an unreadable file open nothing and are not listed.
    EXPECT_EQ(documents.OpenPath("/d/run.tra"), nullptr);
    EXPECT_EQ(documents.OpenPath("/d/notes.txt"), nullptr);
    EXPECT_EQ(documents.OpenPath("/d/unreadable.mst"), nullptr);
    // Three paths were refused but only two messages appeared, so one refusal is silent.
    EXPECT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(documents.RecentFiles().first(), "/d/e.mst");
}

TEST_F(MdiDocumentsTest, NewSaveAndClose) {
    EXPECT_EQ(documents.New(0), nullptr);
    QMdiSubWindow* w = documents.OpenPath("/d/a.mst");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(documents.ActiveDocument(), windows.back());
    EXPECT_TRUE(documents.Save());
    EXPECT_EQ(windows.back()->saves, (std::vector<std::string>{"/d/a.mst"}));

    // Has to be set before New, because the window copies the flag when it is created.
    saveable = false; // as the live trace
    documents.New(1);
    EXPECT_FALSE(documents.Save());
    EXPECT_TRUE(windows.back()->saves.empty());
    documents.Close();
    // No event loop runs here, so the posted deletion is delivered by hand. The count then drops
    // from two windows to one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(area.subWindowList().size(), 1);
}

} // namespace
