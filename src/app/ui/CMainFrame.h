#pragma once

#include "app/AppState.h"
#include "app/KeepAliveTicker.h"
#include "platform/DataFolders.h"

#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QTimer>

#include <array>
#include <functional>
#include <string>

namespace platform {
class DocTemplateRegistry;
class MdiDocuments;
class MessageSink;
class Profile;
class UiDispatcher;
class WaitHelper;
} // namespace platform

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

// How File > New State / Waveform reaches the trace windows. Until the trace windows plug in, the two
// items stay disabled.
struct TraceWindowHooks {
    std::function<bool(int viewKind)> liveViewExists;
    std::function<bool()> liveDocumentExists;
    std::function<void(int viewKind)> bringLiveViewToFront;
    std::function<void(int viewKind)> addViewToLiveDocument;
    std::function<void(int viewKind)> createLiveDocument;
    // Opens a stored trace file (demo mode) in a view of `viewKind`; false when it could not be opened.
    std::function<bool(const std::string& path, int viewKind)> openTraceFile;
    // Whether the active child window is a view of the live trace (Save is refused for it).
    std::function<bool()> activeViewIsLiveTrace;
    std::function<void(int page)> defineSignals;

    bool Installed() const { return static_cast<bool>(createLiveDocument); }
};

// The program's main window: the menus, the tool bar, the five status-bar panes, the MDI area of the
// document windows, the connect sequence and the one-second keep-alive.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(MainFrameServices services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Opens the interface named in the settings and brings the board up, with the wait cursor.
    void RunConnectSequence();
    void RefreshStatusBar();
    // Enables the commands from the board, the master lock and the open windows.
    void UpdateCommandStates();

    void SetTraceHooks(TraceWindowHooks hooks);
    AppState& State() { return state; }
    QMdiArea* MdiArea() const { return mdi; }
    platform::MdiDocuments& Documents() { return *documents; }
    // The action of a command by its object name ("newState", "utilSetup", ...).
    QAction* Action(const QString& name) const;
    QString PaneText(int pane) const;
    // The prompt pane (pane 0): what a long operation of a document window is doing; empty clears it.
    void ShowPrompt(const QString& text);
    // Runs the File New rules for a trace view.
    void NewTraceView(int viewKind);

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
    QAction* AddAction(QMenu* menu, const QString& name, const QString& text, const QString& tip = {},
                       const QString& icon = {});
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void RebuildRecentFiles();
    void RebuildWindowList();
    void KeepAliveTick();
    void PlaceAtStart();
    void SavePlacement();
    // The panes whose values the link holds without asking the board: the model, and the bus fields
    // last read.
    void ShowKnownIdentity();

    MainFrameServices services;
    TraceWindowHooks traceHooks;
    AppState state;
    KeepAliveTicker keepAlive;
    QMdiArea* mdi = nullptr;
    platform::MdiDocuments* documents = nullptr;
    QMap<QString, QAction*> actions;
    QMenu* fileMenu = nullptr;
    QMenu* recentMenu = nullptr;
    QMenu* windowMenu = nullptr;
    QList<QAction*> windowListActions;
    std::array<QLabel*, 5> panes{};
    QTimer keepAliveTimer;
    QTimer updateTimer;
};

} // namespace app::ui
