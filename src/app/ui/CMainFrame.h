#pragma once

#include "app/BackgroundConnect.h"
#include "app/KeepAliveTicker.h"
#include "platform/DataFolders.h"
#include "shell/CommandId.h"
#include "shell/CommandTable.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QToolBar;

namespace platform {
class DocTemplateRegistry;
class MessageSink;
class Profile;
class UiDispatcher;
class WaitHelper;
} // namespace platform
namespace platform::ui {
class WindowManager;
}
namespace shell::ui {
class Shell;
}

namespace analyzer {
class AnalyzerLink;
}

namespace app::ui {

// What the main frame works with; everything is owned by the application.
struct MainFrameServices {
    analyzer::AnalyzerLink& link;
    platform::Profile& profile;
    platform::MessageSink& messages;
    platform::WaitHelper& waiter;
    platform::UiDispatcher& ui;
    platform::DocTemplateRegistry& templates;
    // The start-up working directory (where the file dialogs start) and the program's data folders.
    platform::DataFolders folders;
    // Rebuilds the signal catalogs for the board after a connect or a bus change.
    std::function<void()> rebuildCatalogs;
};

// The program's main window: the menus, the tool bar, the five status-bar panes, the MDI area of the
// document windows, the connect sequence and the one-second keep-alive. Its shell owns the documents
// and their windows and routes every command to the window or program part that handles it; the
// main frame handles its own (the utilities, the display properties, the Window and Help menus).
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(MainFrameServices services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Opens the interface named in the settings and brings the board up, with the wait cursor.
    void RunConnectSequence();
    // The same on a thread of its own: the windows stay usable, the status bar says "Connecting…"
    // and the link holds what the windows send to the board until the board is up; `whenDone` runs
    // on this thread at the end.
    void StartConnectSequence(std::function<void()> whenDone = {});
    bool IsConnecting() const { return connecting.Running(); }
    // Returns once the connect sequence started last has ended (at once when none runs).
    void WaitForConnect() { connecting.Wait(); }
    void RefreshStatusBar();
    // The panes whose values the link holds without asking the board (the model, and the bus fields
    // last read), painted at once: what a message about the connection is shown over.
    void ShowKnownIdentity();
    // Enables the commands now; they also follow by themselves (a menu opening, another active window,
    // a window's changed state).
    void UpdateCommandStates();

    shell::ui::Shell& Shell() { return *commandShell; }
    QMdiArea* MdiArea() const { return mdi; }
    platform::ui::WindowManager& Documents() const;
    // The action of a command; null when no menu or tool button shows it.
    QAction* Action(shell::CommandId id) const;
    QString PaneText(int pane) const;
    // The prompt pane (pane 0): what a long operation of a document window is doing; empty clears it.
    void ShowPrompt(const QString& text);

    // The dialogs, callable directly.
    void ShowBoardSetup();
    void ShowBoardInfo();
    void ShowDownloadFirmware();
    void ShowSerialTest();
    void ShowBusConfiguration();
    void ShowDisplayProperties(int page);
    void ShowAbout();
    // F1: the help page of the window or dialog part that has the focus, else of the main window.
    void ShowContextHelp();

    // Window > Cascade and Tile over the open document windows.
    void CascadeWindows();
    void TileWindows();
    QMenu* WindowMenu() const { return windowMenu; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AddCommands();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void RebuildWindowList();
    void KeepAliveTick();
    void PlaceAtStart();
    void SavePlacement();
    // Whether the board and the master lock allow a File New item.
    bool NewItemAllowed(shell::CommandId id) const;

    MainFrameServices services;
    KeepAliveTicker keepAlive;
    QMdiArea* mdi = nullptr;
    std::unique_ptr<shell::ui::Shell> commandShell;
    shell::CommandTable commands;
    QToolBar* toolBar = nullptr;
    QMenu* windowMenu = nullptr;
    QList<QAction*> windowListActions;
    std::array<QLabel*, 5> panes{};
    QTimer keepAliveTimer;
    // Last, so that its thread has ended before anything it reports to goes.
    BackgroundConnect connecting;
};

} // namespace app::ui
