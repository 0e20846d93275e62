// The main window as a desktop window: its F1 key and help window, the Window menu, the save question
// on closing, its remembered place and its title.

#include "UiFixture.h"

#include "app/ui/DialogTitleRoom.h"
#include "shell/ui/CHelpWindow.h"
#include "shell/ui/HelpPages.h"

#include <QDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

namespace {

namespace keys = platform::keys;
using platform::Answer;

// A document whose changes are unsaved until it is saved.
class UnsavedDoc : public platform::DocumentOf<int, int> {
public:
    bool HasUnsavedChanges() const override { return unsaved; }
    bool unsaved = true;
    bool saveWorks = true;
    int saves = 0;
};

// A window on it; the question before closing names it by the window's title.
class UnsavedWindow : public platform::ui::DocumentFrame {
public:
    // The three references bind to the document's own members, so setting w->unsaved in a test
    // changes what HasUnsavedChanges reports. They are valid only as long as the document lives.
    UnsavedWindow(UnsavedDoc& doc, const QString& title, int minimumWidth)
        : DocumentFrame(doc), unsaved(doc.unsaved), saveWorks(doc.saveWorks), saves(doc.saves) {
        auto* body = new QLabel(title);
        body->setMinimumWidth(minimumWidth);
        setWidget(body);
        setWindowTitle(title);
    }
    std::string SaveQuestionName() const override { return windowTitle().toStdString(); }
    // The attempt is counted even when it fails. With saveWorks false the document stays unsaved
    // and false is returned, which makes the caller keep the window open.
    bool SaveForClose() override {
        ++saves;
        unsaved = !saveWorks;
        return saveWorks;
    }
    bool& unsaved;
    bool& saveWorks;
    int& saves;
};

// Collects the warnings Qt writes while it is alive.
class WarningLog {
public:
    // Qt has one message handler per process, so the previous one is kept and put back by the
    // destructor. Until then messages are collected and no longer printed, and logs have to be
    // destroyed in reverse order of creation.
    WarningLog() { previous = qInstallMessageHandler(&WarningLog::Handle); }
    ~WarningLog() { qInstallMessageHandler(previous); }
    // The list is static because Qt calls Handle as a plain function without an object. It
    // outlives each log, so a test has to clear it before counting on its contents.
    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) { Lines() << text; }
    QtMessageHandler previous;
};

class MainWindowTest : public UiFixture {
protected:
    // Shows the frame without connecting to the board. The pending events are processed so that
    // layout and activation have settled before a test uses the window.
    void Make() {
        MakeFrame(sim::SimBoardConfig::ForModel("Osprey"));
        frame->show();
        QApplication::processEvents();
    }
    // The document is adopted before the window is built, because the window keeps references into
    // it. A new document starts out unsaved, so a test that wants no question on closing has to
    // clear that flag.
    UnsavedWindow* Add(const QString& title, int minimumWidth = 0) {
        platform::ui::WindowManager& windows = frame->Documents();
        auto& doc = windows.Adopt(std::make_unique<UnsavedDoc>(), shell::kMasterDoc);
        auto* w = new UnsavedWindow(doc, title, minimumWidth);
        w->resize(300, 200);
        windows.Show(w);
        return w;
    }
};

TEST_F(MainWindowTest, F1ShowsThePageOfTheFocusedWindowWithoutAnAmbiguousKey) {
    Make();
    OpenedHelpPages().clear();
    WarningLog warnings;
    WarningLog::Lines().clear();
    frame->activateWindow();
    QTest::keyClick(frame.get(), Qt::Key_F1);
    UnsavedWindow* w = Add("Trace - New (State)");
    w->unsaved = false;
    // Gives this window its own page. With the focus inside it, F1 must open that page and not the
    // one of the surrounding main window.
    shell::ui::InstallHelpKey(w, shell::ui::help::kTraceWindow);
    frame->MdiArea()->setActiveSubWindow(w);
    // A QLabel does not accept keyboard focus by default, so a policy is set before the focus
    // moves into the window.
    w->widget()->setFocusPolicy(Qt::StrongFocus);
    w->widget()->setFocus();
    QTest::keyClick(w->widget(), Qt::Key_F1);
    ASSERT_EQ(OpenedHelpPages().size(), 2);
    EXPECT_TRUE(OpenedHelpPages()[0].endsWith("/main-window.html")) << OpenedHelpPages()[0].toStdString();
    EXPECT_TRUE(OpenedHelpPages()[1].endsWith("/trace-window.html")) << OpenedHelpPages()[1].toStdString();
    // Qt logs an ambiguous shortcut when two active shortcuts claim the same key. This would
    // happen if the main window's F1 and the document window's F1 were both live at once.
    for (const QString& line : WarningLog::Lines())
        EXPECT_FALSE(line.contains("Ambiguous")) << line.toStdString();
    // Help > Contents is the guide's first page.
    frame->Action(shell::CommandId::HelpContents)->trigger();
    EXPECT_TRUE(OpenedHelpPages().last().endsWith("/index.html"));
}

TEST_F(MainWindowTest, TheHelpWindowShowsTheTopicAndBelongsToAnOpenDialog) {
    Make();
    const QString page = shell::ui::HelpPagePath(shell::ui::help::kBoardSetup);
    ASSERT_FALSE(page.isEmpty());
    shell::ui::CHelpWindow* help = shell::ui::CHelpWindow::ShowPage(page);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser()->source().toLocalFile(), page);
    EXPECT_EQ(help->windowTitle(), "Help - Board Setup - Quillon! user guide");
    EXPECT_TRUE(help->Browser()->toPlainText().contains("Baud Rate"));
    // The next topic reuses the window.
    EXPECT_EQ(shell::ui::CHelpWindow::ShowPage(shell::ui::HelpPagePath(shell::ui::help::kContents)), help);
    EXPECT_EQ(help->windowTitle(), "Help - Quillon! user guide");
    // While a modal dialog is open, the help window is the dialog's, so that it can be used.
    QDialog dialog(frame.get());
    // Modality has to be set before the dialog is shown, as Qt ignores a change on a visible
    // window. show() is used because exec() would block the test.
    dialog.setModal(true);
    dialog.show();
    shell::ui::CHelpWindow* overDialog = shell::ui::CHelpWindow::ShowPage(page);
    EXPECT_EQ(overDialog->parentWidget(), &dialog);
    dialog.hide();
    help->close();
}

TEST_F(MainWindowTest, TheWindowMenuListsTheWindowsWithTheActiveOneChecked) {
    Make();
    UnsavedWindow* a = Add("Trace - New (State)");
    UnsavedWindow* b = Add("Trace - New (Waveform)");
    Add("Power Zoom - New");
    frame->MdiArea()->setActiveSubWindow(b);
    // The entries are filled in when the menu is about to show. No menu is popped up here, so the
    // signal is emitted by hand.
    Q_EMIT frame->WindowMenu()->aboutToShow();
    QStringList texts;
    QStringList checked;
    for (QAction* action : frame->WindowMenu()->actions()) {
        if (action->isSeparator())
            continue;
        texts << action->text();
        if (action->isChecked())
            checked << action->text();
    }
    EXPECT_EQ(texts.join(","),
              "&Cascade,&Tile,&1 Trace - New (State),&2 Trace - New (Waveform),&3 Power Zoom - New");
    EXPECT_EQ(checked, QStringList{"&2 Trace - New (Waveform)"});
    // Choosing an entry activates its window; the list is built anew each time.
    frame->WindowMenu()->findChild<QAction*>("window1")->trigger();
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), a);
    Q_EMIT frame->WindowMenu()->aboutToShow();
    // Six actions are two arrangement commands, one separator and three windows. A list that was
    // extended and not rebuilt would now hold more.
    EXPECT_EQ(frame->WindowMenu()->actions().size(), 6);
    for (UnsavedWindow* w : {a, b})
        w->unsaved = false;
}

TEST_F(MainWindowTest, CascadeKeepsTheWindowsUsableAndTileKeepsThemInside) {
    Make();
    frame->resize(800, 600);
    std::vector<UnsavedWindow*> windows;
    // Windows whose contents want more width than a tile gives them.
    for (int i = 0; i < 3; ++i) {
        // Two windows of this minimum width would need 1400 pixels side by side, but the frame is
        // only 800 wide, so tiling has to override what the contents ask for.
        windows.push_back(Add(QString("Trace %1").arg(i), 700));
        windows.back()->unsaved = false;
    }
    QApplication::processEvents();
    // Subwindow positions are relative to the viewport, so its rectangle can be compared with
    // their geometry directly.
    const QRect area = frame->MdiArea()->viewport()->rect();
    frame->CascadeWindows();
    for (UnsavedWindow* w : windows) {
        // At least two thirds of the area must remain in each direction: an area 780 wide requires
        // 520.
        EXPECT_GE(w->width(), area.width() * 2 / 3);
        EXPECT_GE(w->height(), area.height() * 2 / 3);
        EXPECT_TRUE(area.contains(w->geometry())) << w->windowTitle().toStdString();
    }
    EXPECT_LT(windows[0]->y(), windows[2]->y());
    frame->TileWindows();
    for (UnsavedWindow* w : windows)
        EXPECT_TRUE(area.contains(w->geometry())) << w->windowTitle().toStdString();
    // The first two windows share a row and must fill it exactly, with no gap or overlap.
    EXPECT_EQ(windows[0]->width() + windows[1]->width(), area.width());
}

TEST_F(MainWindowTest, ClosingAsksAboutEachUnsavedDocumentAndCancelKeepsEverything) {
    Make();
    UnsavedWindow* capture = Add("Trace - New");
    UnsavedWindow* saved = Add("Trace - Run7");
    saved->unsaved = false;

    // Cancel must stop the close altogether. The single message also shows that the window without
    // changes is not asked about.
    messages.SetAnswer(Answer::Cancel);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Save changes to Trace - New?"}));

    // A save that does not happen keeps the window open too.
    messages.Clear();
    messages.SetAnswer(Answer::Yes);
    capture->saveWorks = false;
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(capture->saves, 1);

    capture->saveWorks = true;
    // The answer is still Yes, so the same window is asked to save a second time. This time it
    // succeeds, the count goes from 1 to 2 and the frame may close.
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(capture->saves, 2);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainWindowTest, TheMainWindowComesBackWhereItWasAndKeepsItsTitle) {
    // The place is stored before Make so that the new frame can pick it up.
    profile.SetInt(keys::kSetup, keys::kMainFrameX, 30);
    profile.SetInt(keys::kSetup, keys::kMainFrameY, 40);
    profile.SetInt(keys::kSetup, keys::kMainFrameWidth, 600);
    profile.SetInt(keys::kSetup, keys::kMainFrameHeight, 450);
    Make();
    EXPECT_EQ(frame->geometry(), QRect(30, 40, 600, 450));
    // All four numbers differ from the stored ones, so the checks after closing can pass only if
    // the profile was written again.
    frame->setGeometry(50, 60, 640, 480);
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kMainFrameX, 0), 50);
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kMainFrameY, 0), 60);
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kMainFrameWidth, 0), 640);
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kMainFrameHeight, 0), 480);
    // The default of 1 tells a stored 0 from a missing key.
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kMainFrameMaximized, 1), 0);

    // A maximized document window leaves the main title alone.
    frame->show();
    UnsavedWindow* w = Add("Trace - New (State)");
    w->unsaved = false;
    // Qt normally adds a maximized subwindow's title to that of its main window, which is what
    // must not happen here.
    w->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), "Quillon!");
}

TEST(DialogTitleRoom, ADialogIsWideEnoughForItsTitle) {
    // Declared before the dialog and so destroyed after it, which keeps the event filter alive for
    // as long as the dialog can send it events.
    app::ui::DialogTitleRoom room;
    QDialog dialog;
    dialog.setWindowTitle("Communications error with analyzer");
    // The layout is empty, so no content gives the dialog a reason to be this wide; the width has
    // to come from the title.
    new QVBoxLayout(&dialog);
    // The filter has to be in place before show() so that it sees the events of showing.
    dialog.installEventFilter(&room);
    dialog.show();
    EXPECT_GE(dialog.width(), app::ui::DialogTitleRoom::WidthFor(dialog.windowTitle()));
    EXPECT_GT(app::ui::DialogTitleRoom::WidthFor("Communications error with analyzer"),
              app::ui::DialogTitleRoom::WidthFor("Setup"));
}

} // namespace
