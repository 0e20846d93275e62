#include "app/ui/CMainFrame.h"

#include "app/CommandLine.h"
#include "app/ConnectSequence.h"
#include "app/FrameGeometry.h"
#include "app/LinkSerialTestChannel.h"
#include "app/MenuRules.h"
#include "app/StatusBarText.h"
#include "app/ui/CAboutDialog.h"
#include "app/ui/CBoardInfoDialog.h"
#include "app/ui/CBusConfigDialog.h"
#include "app/ui/CDisplayProperties.h"
#include "app/ui/CDownloadFirmwareDialog.h"
#include "app/ui/CSerialTestDialog.h"
#include "app/ui/CSetupDialog.h"
#include "link/AnalyzerLink.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "platform/ui/WindowManager.h"
#include "shell/ui/HelpPages.h"
#include "shell/ui/Shell.h"
#include "shell/ui/ToolIcons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace app::ui {

using shell::ui::ShowHelp;
namespace help = shell::ui::help;

CMainFrame::CMainFrame(MainFrameServices s, QWidget* parent)
    : QMainWindow(parent), services(std::move(s)),
      connecting(services.link, services.profile, services.waiter, [this](std::function<void()> work) {
          // Queued with this frame as the context: dropped if the frame has gone.
          QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
      }) {
    setWindowTitle(kApplicationTitle);
    setWindowIcon(shell::ui::ProgramIcon());
    mdi = new QMdiArea(this);
    mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi);
    commandShell = std::make_unique<shell::ui::Shell>(
        *this, *mdi,
        shell::ui::ShellServices{services.templates, services.profile, services.messages,
                                 services.folders.WorkingDirectory().string(),
                                 [this](shell::CommandId id) { return NewItemAllowed(id); }});

    PlaceAtStart();

    AddCommands();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    RefreshStatusBar();
    connect(&Documents(), &platform::ui::WindowManager::PromptChanged, this, &CMainFrame::ShowPrompt);
    UpdateCommandStates();

    connect(&keepAliveTimer, &QTimer::timeout, this, &CMainFrame::KeepAliveTick);
    keepAliveTimer.start(KeepAliveTicker::kIntervalMs);
}

CMainFrame::~CMainFrame() {
    // The document windows go with the shell while this frame is whole; the MDI area's going must not
    // reach this half-destroyed frame.
    mdi->disconnect(this);
    // Reset by hand because members are destroyed in reverse order of declaration: left alone, the
    // shell would outlive the command table that AddCommands handed to it as a target.
    commandShell.reset();
}

platform::ui::WindowManager& CMainFrame::Documents() const {
    return commandShell->Windows();
}

QAction* CMainFrame::Action(shell::CommandId id) const {
    return commandShell->Actions().Find(id);
}

// Registers the frame's own handlers with the shell. This runs before the menus and bars exist, so
// the lambdas look up widgets when they are called and capture nothing but this.
void CMainFrame::AddCommands() {
    using enum shell::CommandId;
    commands.Add(FileExit, [this] { close(); });
    commands.Add(DisplayName, [this] { ShowDisplayProperties(0); });
    commands.Add(DisplayMarkers, [this] { ShowDisplayProperties(1); });
    commands.Add(DisplayColors, [this] { ShowDisplayProperties(2); });
    // Uses isHidden() rather than isVisible(): before the frame itself is shown, isVisible() is
    // false for a bar that will appear, while isHidden() is true just for one that was switched
    // off. The null test covers a state query made before BuildToolBar has run.
    commands.Add(
        ViewToolBar, [this] { toolBar->setVisible(toolBar->isHidden()); }, {},
        [this] { return toolBar && !toolBar->isHidden(); });
    commands.Add(
        ViewStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); }, {},
        [this] { return !statusBar()->isHidden(); });
    commands.Add(BoardSetup, [this] { ShowBoardSetup(); });
    commands.Add(BoardInfo, [this] { ShowBoardInfo(); });
    commands.Add(DownloadFirmware, [this] { ShowDownloadFirmware(); });
    commands.Add(SerialTest, [this] { ShowSerialTest(); });
    commands.Add(BusConfiguration, [this] { ShowBusConfiguration(); });
    commands.Add(WindowCascade, [this] { CascadeWindows(); });
    commands.Add(WindowTile, [this] { TileWindows(); });
    commands.Add(HelpContents, [] { ShowHelp(help::kContents); });
    commands.Add(HelpTopic, [this] { ShowContextHelp(); });
    commands.Add(HelpAbout, [this] { ShowAbout(); });
    commandShell->AddTarget(commands);
}

bool CMainFrame::NewItemAllowed(shell::CommandId id) const {
    // A new window takes the board's model and bus as they are when it is made: none before they are
    // known.
    if (IsConnecting())
        return false;
    NewItemInputs in;
    in.board = services.link.Capabilities();
    in.masterLock = services.link.GetMasterLock();
    const NewItemStates rules = NewItemsEnabled(in);
    using enum shell::CommandId;
    switch (id) {
    case NewUtilization:
    case NewTransferRate:
    case NewLatency:
    case NewBurstDistribution:
    case NewStatistics:
        return rules.performance;
    case NewMaster:
        return rules.master;
    case NewConfiguration:
        return rules.configuration;
    case NewStimulus:
        return rules.stimulus;
    case NewTarget:
        return rules.target;
    case NewCompliance:
        return rules.compliance;
    case NewAnomalyDetection:
        return rules.anomalyDetection;
    case NewBackplaneTest:
        return rules.backplaneTest;
    default:
        return true;
    }
}

void CMainFrame::BuildMenus() {
    using enum shell::CommandId;
    shell::ui::CommandActions& actions = commandShell->Actions();
    const std::vector<std::string> file = {"&File"};
    actions.Menu(file);
    commandShell->BuildNewMenu({"&File", "&New"});
    for (shell::CommandId id : {FileOpen, FileClose, FileSave, FileSaveAs})
        actions.AddToMenu(file, id);
    actions.AddSeparator(file);
    actions.AddToMenu(file, FilePrint);
    actions.AddToMenu(file, FilePrintPreview);
    actions.AddToMenu(file, FileExportPdf);
    for (shell::CommandId id : {FileExportVcd, FileExportCsv})
        actions.AddToMenu({"&File", "E&xport"}, id);
    actions.AddSeparator(file);
    commandShell->BuildRecentMenu({"&File", "Recent &Files"});
    actions.AddSeparator(file);
    actions.AddToMenu(file, FileExit);

    const std::vector<std::string> edit = {"&Edit"};
    for (shell::CommandId id : {EditCut, EditCopy, EditPaste})
        actions.AddToMenu(edit, id);
    actions.AddSeparator(edit);
    actions.AddToMenu(edit, DefineSignals);
    for (shell::CommandId id : {DisplayName, DisplayMarkers, DisplayColors})
        actions.AddToMenu({"&Edit", "Display"}, id);

    // The trace view's commands; the trace window handles them while one is active.
    const std::vector<std::string> view = {"&View"};
    actions.AddToMenu(view, ViewToolBar);
    actions.AddToMenu(view, ViewStatusBar);
    actions.AddSeparator(view);
    for (shell::CommandId id :
         {GoToTrigger, GoToMarker1, GoToMarker2, GoToStart, GoToEnd, GoToSample, ZoomIn, ZoomOut, ZoomToFit,
          RulerSampleNumbers, FindPattern, FindNext, FindPrevious, Filter, Compare})
        actions.AddToMenu(view, id);

    for (shell::CommandId id : {BoardSetup, BoardInfo, DownloadFirmware, SerialTest, BusConfiguration})
        actions.AddToMenu({"&Utilities"}, id);

    const std::vector<std::string> window = {"&Window"};
    windowMenu = actions.Menu(window);
    actions.AddToMenu(window, WindowCascade);
    actions.AddToMenu(window, WindowTile);
    connect(windowMenu, &QMenu::aboutToShow, this, &CMainFrame::RebuildWindowList);

    // One F1 key for the main window and every window inside it: a second one in a document window
    // would make both ambiguous.
    const std::vector<std::string> helpMenu = {"&Help"};
    actions.AddToMenu(helpMenu, HelpContents);
    actions.AddToMenu(helpMenu, HelpTopic);
    actions.AddSeparator(helpMenu);
    actions.AddToMenu(helpMenu, HelpAbout);
    // The menus of document types go between these and the Window menu.
    actions.InsertMenusBefore("&Window");
}

void CMainFrame::BuildToolBar() {
    toolBar = new QToolBar("Standard", this);
    toolBar->setObjectName("mainToolBar");
    toolBar->setIconSize(QSize(16, 15));
    toolBar->setMovable(true);
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, toolBar);

    // New offers the New menu's choices.
    auto* newButton = new QToolButton(toolBar);
    newButton->setObjectName("toolNew");
    newButton->setIcon(shell::ui::ToolIcon("new"));
    newButton->setToolTip("New");
    newButton->setPopupMode(QToolButton::InstantPopup);
    // This is the shell's own New menu, not a copy, so BuildMenus, which has it built, must run
    // before the tool bar is made.
    newButton->setMenu(commandShell->NewMenu());
    toolBar->addWidget(newButton);

    using enum shell::CommandId;
    const std::vector<std::vector<shell::CommandId>> groups = {
        {FileOpen, FileSave},
        {EditCut, EditCopy, EditPaste},
        {FilePrint},
        {NewState, NewWaveform, NewMaster, NewStimulus, NewTarget, NewUtilization, NewCompliance,
         NewAnomalyDetection, NewBackplaneTest},
        {GoToTrigger, GoToMarker1, GoToMarker2, GoToStart, GoToEnd},
        {ZoomIn, ZoomOut},
        {FindPattern, FindNext, FindPrevious},
        {Filter, Compare},
        {HelpContents},
    };
    // Separators go in front of every group but the first, so the nine groups get eight and none
    // stands at either end.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0)
            toolBar->addSeparator();
        for (shell::CommandId id : groups[g])
            toolBar->addAction(commandShell->Actions().Action(id));
    }
}

// Pane 0 has stretch 1 and takes the width left over for prompts; panes 1 to 4 are permanent
// widgets and keep to the right.
void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    panes[0] = new QLabel(bar);
    panes[0]->setObjectName("pane0");
    bar->addWidget(panes[0], 1);
    // Entry i - 1 belongs to pane i, since pane 0 has no fixed width: pane 1 is sized by
    // kModelPaneSizer and pane 4 by kMasterLockText. A new pane needs an entry here as well as a
    // larger panes array and loop limit.
    const char* sizers[] = {kModelPaneSizer, kModePaneSizer, kFrequencyPaneSizer, kMasterLockText};
    for (int i = 1; i < 5; ++i) {
        panes[i] = new QLabel(bar);
        panes[i]->setObjectName(QString("pane%1").arg(i));
        panes[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panes[i]->setAlignment(Qt::AlignCenter);
        // Measuring a sample text in the pane's own font keeps the width right for any font size
        // and stops the panes from shrinking when a shorter text is set. The 12 pixels leave room
        // for the frame and margins.
        panes[i]->setMinimumWidth(panes[i]->fontMetrics().horizontalAdvance(sizers[i - 1]) + 12);
        bar->addPermanentWidget(panes[i]);
    }
}

// An index outside 0 to 4, or a pane not built yet, gives an empty string instead of a bad access.
QString CMainFrame::PaneText(int pane) const {
    return pane >= 0 && pane < 5 && panes[pane] ? panes[pane]->text() : QString();
}

void CMainFrame::ShowPrompt(const QString& text) {
    panes[0]->setText(text);
}

// Asks for the bus fields with ReadBusConfig, whereas ShowKnownIdentity takes the values the link
// already holds. Use this one when the board may have changed, and the other when it must not be
// asked.
void CMainFrame::RefreshStatusBar() {
    const std::string model = services.link.GetModelName();
    const analyzer::BusConfig bus = services.link.ReadBusConfig();
    const StatusBarTexts texts = StatusBarTextsFor(model, bus);
    panes[1]->setText(QString::fromStdString(texts.model));
    panes[2]->setText(QString::fromStdString(texts.busMode));
    panes[3]->setText(QString::fromStdString(texts.frequency));
    panes[4]->setText(QString::fromStdString(texts.masterLock));
}

void CMainFrame::ShowKnownIdentity() {
    const StatusBarTexts texts =
        StatusBarTextsFor(services.link.GetModelName(), services.link.GetBusConfig());
    panes[1]->setText(QString::fromStdString(texts.model));
    panes[2]->setText(QString::fromStdString(texts.busMode));
    panes[3]->setText(QString::fromStdString(texts.frequency));
    panes[4]->setText(QString::fromStdString(texts.masterLock));
    // repaint() draws immediately, while setText() alone waits for the event loop, which may not
    // run before the caller blocks the thread or shows a message.
    for (QLabel* pane : panes)
        pane->repaint();
}

void CMainFrame::RunConnectSequence() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Shown while the windows wait for the board; the board's fields replace it once it answered.
    statusBar()->showMessage(QString::fromUtf8("Connecting\u2026"));
    ConnectSequence(services.link, services.profile, services.waiter)
        .Run(
            [this] {
                RefreshStatusBar();
                services.rebuildCatalogs();
            },
            [this] { ShowKnownIdentity(); });
    QApplication::restoreOverrideCursor();
    statusBar()->clearMessage();
    UpdateCommandStates();
}

void CMainFrame::StartConnectSequence(std::function<void()> whenDone) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Also in the prompt pane, which shows again when the pointer's status tips clear the message.
    const QString text = QString::fromUtf8("Connecting\u2026");
    statusBar()->showMessage(text);
    panes[0]->setText(text);
    UpdateCommandStates();
    BackgroundConnect::Steps steps;
    steps.identified = [this] { ShowKnownIdentity(); };
    // The status bar's read of the bus configuration, as RefreshStatusBar makes it, stays part of the
    // sequence's wire traffic; the panes show what it read.
    steps.linkWorkAtEnd = [this] { services.link.ReadBusConfig(); };
    steps.finished = [this, text, whenDone = std::move(whenDone)] {
        ShowKnownIdentity();
        services.rebuildCatalogs();
        QApplication::restoreOverrideCursor();
        statusBar()->clearMessage();
        if (panes[0]->text() == text)
            panes[0]->clear();
        UpdateCommandStates();
        if (whenDone)
            whenDone();
    };
    connecting.Start(std::move(steps));
}

void CMainFrame::UpdateCommandStates() {
    commandShell->UpdateCommands();
}

// Chooses the first geometry from the profile and the primary screen; without a screen it settles
// for 900 by 600 and reads no settings.
void CMainFrame::PlaceAtStart() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(900, 600);
        return;
    }
    namespace keys = platform::keys;
    const platform::Profile& profile = services.profile;
    std::optional<Rect> saved;
    const int width = profile.GetInt(keys::kSetup, keys::kMainFrameWidth, 0);
    const int height = profile.GetInt(keys::kSetup, keys::kMainFrameHeight, 0);
    // Just the size decides whether a place was saved, since missing keys read as 0. X and y are
    // not tested, because 0 and negative values are valid positions, as on a monitor to the left
    // of the primary one.
    if (width > 0 && height > 0)
        saved = Rect{profile.GetInt(keys::kSetup, keys::kMainFrameX, 0),
                     profile.GetInt(keys::kSetup, keys::kMainFrameY, 0), width, height};
    const QRect a = screen->availableGeometry();
    const Rect r = StartMainFrameRect({a.x(), a.y(), a.width(), a.height()}, saved);
    setGeometry(r.x, r.y, r.width, r.height);
    // The maximized state is added after the normal rectangle is set, so that restoring the window
    // returns it to that rectangle.
    if (profile.GetInt(keys::kSetup, keys::kMainFrameMaximized, 0) != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Stores the geometry without the window frame, which is also what setGeometry in PlaceAtStart
// takes. Storing the outer frame instead would shift and enlarge the window by its borders at each
// run.
void CMainFrame::SavePlacement() {
    namespace keys = platform::keys;
    const bool maximized = isMaximized();
    services.profile.SetInt(keys::kSetup, keys::kMainFrameMaximized, maximized ? 1 : 0);
    // A maximized window keeps the place it will return to when it is restored.
    const QRect r = maximized ? normalGeometry() : geometry();
    // Without a usable size the earlier rectangle stays in the profile; the maximized flag has
    // been written by then.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    services.profile.SetInt(keys::kSetup, keys::kMainFrameX, r.x());
    services.profile.SetInt(keys::kSetup, keys::kMainFrameY, r.y());
    services.profile.SetInt(keys::kSetup, keys::kMainFrameWidth, r.width());
    services.profile.SetInt(keys::kSetup, keys::kMainFrameHeight, r.height());
}

// File Exit and the window's close box both arrive here. A refusal ignores the event, which keeps
// the window open and leaves the stored placement untouched.
void CMainFrame::closeEvent(QCloseEvent* event) {
    // Each document with unsaved changes is asked about once, however many windows show it.
    if (!Documents().QueryCloseAll()) {
        event->ignore();
        return;
    }
    SavePlacement();
    QMainWindow::closeEvent(event);
}

// Setting the title raises another WindowTitleChange and enters this method again; the comparison
// ends it there, because the title then equals kApplicationTitle. Without it the calls would not
// stop.
void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A maximized document window would add its title to the main window's; the main window names the
    // program only.
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != kApplicationTitle)
        setWindowTitle(kApplicationTitle);
}

// Tries the focused widget first, then the active document window, and falls back to the main
// window's page. Focus inside a separate top-level window, such as a dialog, is not counted as
// this window's.
void CMainFrame::ShowContextHelp() {
    QString page;
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == this)
        page = shell::ui::HelpPageFor(focus);
    if (page.isEmpty())
        page = shell::ui::HelpPageFor(mdi->activeSubWindow());
    ShowHelp(page.isEmpty() ? help::kMainWindow : page);
}

// Restores every document window, minimized ones included, and lays them out in creation order.
// Window i takes rectangle i, so CascadeRects must return at least one rectangle per window.
void CMainFrame::CascadeWindows() {
    const QList<QMdiSubWindow*> windows = mdi->subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow* active = mdi->activeSubWindow();
    // The offset is a title bar plus 4 pixels, so the title of each window stays visible under the
    // next: a 24-pixel bar gives a step of 28.
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    const QRect area = mdi->viewport()->rect();
    const std::vector<Rect> rects = CascadeRects({area.x(), area.y(), area.width(), area.height()},
                                                 static_cast<int>(windows.size()), step);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* w = windows[i];
        // The window leaves its minimized or maximized state before it is placed, since restoring
        // it afterwards would bring back its old geometry.
        w->showNormal();
        w->setGeometry(rects[static_cast<std::size_t>(i)].x, rects[static_cast<std::size_t>(i)].y,
                       rects[static_cast<std::size_t>(i)].width, rects[static_cast<std::size_t>(i)].height);
        w->raise();
    }
    // The loop raises the windows in turn and leaves the newest on top, so the one that was active
    // before is brought to the front again.
    if (active)
        mdi->setActiveSubWindow(active);
}

// Unlike the cascade, this leaves minimized windows as they are and divides the area among the
// others. The list is filtered before TileRects gets the count, so no tile is left empty for a
// minimized window.
void CMainFrame::TileWindows() {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : mdi->subWindowList(QMdiArea::CreationOrder))
        if (!w->isMinimized())
            windows << w;
    const QRect area = mdi->viewport()->rect();
    const std::vector<Rect> rects =
        TileRects({area.x(), area.y(), area.width(), area.height()}, static_cast<int>(windows.size()));
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* w = windows[i];
        const Rect& r = rects[static_cast<std::size_t>(i)];
        w->showNormal();
        // A tile may be narrower than the window's controls want; they are cut off rather than the
        // window pushed past the edge.
        w->setMinimumSize(160, 100);
        // Placed after the minimum size is lowered, because setGeometry will not make a widget
        // smaller than its minimum.
        w->setGeometry(r.x, r.y, r.width, r.height);
    }
}

void CMainFrame::RebuildWindowList() {
    // The list holds the separator as well as the window entries, so both go, while Cascade and
    // Tile, which are not in it, stay.
    for (QAction* a : windowListActions) {
        windowMenu->removeAction(a);
        delete a;
    }
    windowListActions.clear();
    const QList<QMdiSubWindow*> windows = mdi->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    windowListActions << windowMenu->addSeparator();
    QMdiSubWindow* active = mdi->activeSubWindow();
    int number = 1;
    for (QMdiSubWindow* w : windows) {
        QString text = w->windowTitle();
        // A single ampersand in a menu text marks an access key, so a title such as R&D is doubled
        // to R&&D to show as written.
        text.replace("&", "&&");
        // The first nine windows get a digit as access key, "&1 " up to "&9 "; the tenth and later
        // show the title alone. The title is filled in last, so a %1 inside it is not taken for a
        // placeholder.
        auto* a = new QAction(number <= 9 ? QString("&%1 %2").arg(number).arg(text) : text, windowMenu);
        a->setObjectName(QString("window%1").arg(number));
        a->setCheckable(true);
        a->setChecked(w == active);
        // The window may be destroyed while its entry still exists; the QPointer then turns null
        // and the click does nothing.
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) {
                // Just a minimized window is restored; a maximized one is activated without losing
                // its state.
                if (target->isMinimized())
                    target->showNormal();
                mdi->setActiveSubWindow(target);
            }
        });
        windowMenu->addAction(a);
        windowListActions << a;
        ++number;
    }
}

void CMainFrame::KeepAliveTick() {
    // The connect sequence's own traffic keeps the board awake.
    if (keepAlive.Tick() && !IsConnecting())
        services.link.SendKeepAlive();
}

void CMainFrame::ShowBoardSetup() {
    // The utilities work on the board as the connect sequence leaves it.
    WaitForConnect();
    CSetupDialog dialog(services.link, services.profile, services.messages, this);
    if (dialog.exec() == QDialog::Accepted)
        StartConnectSequence();
}

void CMainFrame::ShowBoardInfo() {
    WaitForConnect();
    CBoardInfoDialog dialog(services.link, this);
    dialog.exec();
}

void CMainFrame::ShowDownloadFirmware() {
    WaitForConnect();
    CDownloadFirmwareDialog dialog(services.link, services.profile, services.ui, services.messages, this);
    dialog.exec();
}

void CMainFrame::ShowSerialTest() {
    WaitForConnect();
    LinkSerialTestChannel channel(services.link);
    CSerialTestDialog dialog(channel, this);
    dialog.exec();
}

void CMainFrame::ShowBusConfiguration() {
    WaitForConnect();
    CBusConfigDialog dialog(services.link, services.profile, this);
    if (dialog.exec() == QDialog::Accepted) {
        RefreshStatusBar();
        UpdateCommandStates();
    }
}

// The page number picks the page to open: AddCommands passes 0 for the name, 1 for the markers and
// 2 for the colors.
void CMainFrame::ShowDisplayProperties(int page) {
    CDisplayProperties sheet(services.profile, page, this);
    if (sheet.exec() == QDialog::Accepted) {
        for (QMdiSubWindow* w : mdi->subWindowList())
            w->update();
    }
}

void CMainFrame::ShowAbout() {
    CAboutDialog dialog(this);
    dialog.exec();
}

} // namespace app::ui
