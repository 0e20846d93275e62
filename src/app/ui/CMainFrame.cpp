#include "app/ui/CMainFrame.h"

#include "app/CommandLine.h"
#include "app/ConnectSequence.h"
#include "app/DocumentTypes.h"
#include "app/FrameGeometry.h"
#include "app/LinkSerialTestChannel.h"
#include "app/MenuRules.h"
#include "app/StatusBarText.h"
#include "app/TraceNewRules.h"
#include "app/ui/CAboutDialog.h"
#include "app/ui/CBoardInfoDialog.h"
#include "app/ui/CBusConfigDialog.h"
#include "app/ui/CDisplayProperties.h"
#include "app/ui/CDownloadFirmwareDialog.h"
#include "app/ui/CSerialTestDialog.h"
#include "app/ui/CSetupDialog.h"
#include "app/ui/HelpPages.h"
#include "app/ui/ToolIcons.h"
#include "link/AnalyzerLink.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "platform/SaveBeforeClose.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MdiDocuments.h"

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

#include <algorithm>
#include <optional>

namespace app::ui {

CMainFrame::CMainFrame(MainFrameServices s, QWidget* parent) : QMainWindow(parent), services(std::move(s)) {
    setWindowTitle(kApplicationTitle);
    setWindowIcon(ProgramIcon());
    mdi = new QMdiArea(this);
    mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi);
    documents =
        new platform::MdiDocuments(*mdi, services.templates, services.profile, services.messages, this);

    PlaceAtStart();

    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    RefreshStatusBar();
    UpdateCommandStates();

    connect(&keepAliveTimer, &QTimer::timeout, this, &CMainFrame::KeepAliveTick);
    keepAliveTimer.start(KeepAliveTicker::kIntervalMs);
    // The tool bar has no menu opening to refresh it, so its buttons follow a short timer.
    connect(&updateTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    // The model pane follows the link even while a message of the connect sequence waits for the user.
    connect(&updateTimer, &QTimer::timeout, this,
            [this] { panes[1]->setText(QString::fromStdString(services.link.GetModelName())); });
    updateTimer.start(250);
    connect(mdi, &QMdiArea::subWindowActivated, this, &CMainFrame::UpdateCommandStates);
    connect(documents, &platform::MdiDocuments::RecentFilesChanged, this, &CMainFrame::RebuildRecentFiles);
}

CMainFrame::~CMainFrame() {
    // The document windows still open go with the MDI area after this body; their going must not
    // reach this half-destroyed frame.
    mdi->disconnect(this);
}

QAction* CMainFrame::AddAction(QMenu* menu, const QString& name, const QString& text, const QString& tip,
                               const QString& icon) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!tip.isEmpty()) {
        action->setToolTip(tip);
        action->setStatusTip(tip);
    }
    if (!icon.isEmpty())
        action->setIcon(ToolIcon(icon));
    if (menu)
        menu->addAction(action);
    actions.insert(name, action);
    return action;
}

QAction* CMainFrame::Action(const QString& name) const {
    return actions.value(name, nullptr);
}

void CMainFrame::BuildMenus() {
    fileMenu = menuBar()->addMenu("&File");
    QMenu* newMenu = fileMenu->addMenu("&New");
    QMenu* capture = newMenu->addMenu("Capture");
    connect(AddAction(capture, "newState", "&State", "State", "state"), &QAction::triggered, this,
            [this] { NewTraceView(kStateView); });
    connect(AddAction(capture, "newWaveform", "&Waveform", "Waveform", "waveform"), &QAction::triggered, this,
            [this] { NewTraceView(kWaveformView); });

    QMenu* perf = newMenu->addMenu("Performance");
    const char* perfNames[] = {"&Utilization", "&Transfer Rate", "&Latency", "&Burst Distribution",
                               "&Statistics"};
    for (int kind = 0; kind < 5; ++kind) {
        QAction* a = AddAction(perf, QString("newPerformance%1").arg(kind), perfNames[kind],
                               kind == 0 ? "Performance" : QString(), kind == 0 ? "performance" : QString());
        connect(a, &QAction::triggered, this, [this, kind] { documents->New(kPerformanceDoc, kind); });
    }

    QMenu* exerciser = newMenu->addMenu("Exerciser");
    auto newDoc = [this](QMenu* menu, const QString& name, const QString& text, const QString& tip,
                         const QString& icon, int type) {
        connect(AddAction(menu, name, text, tip, icon), &QAction::triggered, this,
                [this, type] { documents->New(type); });
    };
    newDoc(exerciser, "newMaster", "&Master", "Master", "master", kMasterDoc);
    newDoc(exerciser, "newConfiguration", "&Configuration", "Configuration", {}, kConfigDoc);
    newDoc(exerciser, "newStimulus", "&Stimulus", "Stimulus", "stimulus", kStimulusDoc);
    newDoc(newMenu, "newTarget", "&Target", "Target", "target", kTargetDoc);
    newDoc(newMenu, "newCompliance", "Comp&liance Tests", "Compliance Tests", "compliance", kComplianceDoc);
    newDoc(newMenu, "newAnomaly", "&Anomaly Detection", "Anomaly Detection", "anomaly", kAnomalyDetectionDoc);
    newDoc(newMenu, "newBackplane", "&Backplane Test", "Backplane Test", "backplane", kBackplaneTestDoc);

    QAction* open = AddAction(fileMenu, "fileOpen", "&Open...", "Open", "open");
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this] {
        state.ClearForOpen();
        documents->OpenWithDialog(this, QString::fromStdString(services.folders.WorkingDirectory().string()));
    });
    connect(AddAction(fileMenu, "fileClose", "&Close"), &QAction::triggered, this,
            [this] { documents->Close(); });
    QAction* save = AddAction(fileMenu, "fileSave", "&Save", "Save", "save");
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] { documents->Save(); });
    connect(AddAction(fileMenu, "fileSaveAs", "Save &As..."), &QAction::triggered, this,
            [this] { documents->SaveAs(this); });
    fileMenu->addSeparator();
    AddAction(fileMenu, "filePrint", "&Print...", "Print", "print");
    fileMenu->addSeparator();
    recentMenu = fileMenu->addMenu("Recent &Files");
    RebuildRecentFiles();
    fileMenu->addSeparator();
    QAction* exit = AddAction(fileMenu, "fileExit", "E&xit");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu("&Edit");
    AddAction(edit, "editCut", "Cu&t", "Cut", "cut");
    AddAction(edit, "editCopy", "&Copy", "Copy", "copy")->setShortcut(QKeySequence::Copy);
    AddAction(edit, "editPaste", "&Paste", "Paste", "paste");
    edit->addSeparator();
    connect(AddAction(edit, "defineSignals", "&Define Signals"), &QAction::triggered, this, [this] {
        if (traceHooks.defineSignals)
            traceHooks.defineSignals(0);
    });
    QMenu* displayMenu = edit->addMenu("Display");
    const char* pages[] = {"&Name", "&Markers", "&Colors"};
    for (int page = 0; page < 3; ++page)
        connect(AddAction(displayMenu, QString("display%1").arg(page), pages[page]), &QAction::triggered,
                this, [this, page] { ShowDisplayProperties(page); });

    QMenu* view = menuBar()->addMenu("&View");
    QAction* toolBarToggle = AddAction(view, "viewToolBar", "&Toolbar");
    toolBarToggle->setCheckable(true);
    toolBarToggle->setChecked(true);
    QAction* statusToggle = AddAction(view, "viewStatusBar", "&Status Bar");
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    connect(statusToggle, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

    // The trace view's commands; the trace window handles them while one is active.
    const struct {
        const char* name;
        const char* text;
        const char* tip;
        const char* icon;
    } traceCommands[] = {
        {"goTrigger", "Go to &Trigger", "Jump to Trigger", "trigger"},
        {"goMarker1", "Go to Marker &1", "Jump to Marker", "marker1"},
        {"goMarker2", "Go to Marker &2", "Jump to Marker", "marker2"},
        {"goStart", "Go to &Start", "Jump to Start", "start"},
        {"goEnd", "Go to &End", "Jump to End", "end"},
        {"goSample", "Go to &Sample #...", "Go to Sample", ""},
        {"zoomIn", "Zoom &In", "Zoom In", "zoomin"},
        {"zoomOut", "Zoom &Out", "Zoom Out", "zoomout"},
        {"zoomFit", "Zoom to &Fit", "Zoom to Fit", ""},
        {"rulerSamples", "Ruler in Sample &Numbers", "Waveform ruler in sample numbers instead of times", ""},
        {"findPattern", "&Find Pattern...", "Search Pattern", "find"},
        {"findNext", "Find &Next", "Search Forward", "findnext"},
        {"findPrevious", "Find &Previous", "Search Backward", "findprev"},
        {"filter", "F&ilter...", "Filter", "filter"},
        {"compare", "&Compare...", "Compare", "compare"},
    };
    view->addSeparator();
    for (const auto& c : traceCommands)
        AddAction(view, c.name, c.text, c.tip, c.icon);

    QMenu* util = menuBar()->addMenu("&Utilities");
    connect(AddAction(util, "utilSetup", "Board &Setup"), &QAction::triggered, this,
            &CMainFrame::ShowBoardSetup);
    connect(AddAction(util, "utilInfo", "Board &Info"), &QAction::triggered, this,
            &CMainFrame::ShowBoardInfo);
    connect(AddAction(util, "utilDownload", "&Download Firmware"), &QAction::triggered, this,
            &CMainFrame::ShowDownloadFirmware);
    connect(AddAction(util, "utilSerialTest", "Serial &Test"), &QAction::triggered, this,
            &CMainFrame::ShowSerialTest);
    connect(AddAction(util, "utilBusConfig", "&Bus Configuration"), &QAction::triggered, this,
            &CMainFrame::ShowBusConfiguration);

    windowMenu = menuBar()->addMenu("&Window");
    connect(AddAction(windowMenu, "windowCascade", "&Cascade"), &QAction::triggered, this,
            &CMainFrame::CascadeWindows);
    connect(AddAction(windowMenu, "windowTile", "&Tile"), &QAction::triggered, this,
            &CMainFrame::TileWindows);
    connect(windowMenu, &QMenu::aboutToShow, this, &CMainFrame::RebuildWindowList);

    QMenu* helpMenu = menuBar()->addMenu("&Help");
    QAction* contents = AddAction(helpMenu, "helpContents", "&Contents", "Help Contents", "help");
    connect(contents, &QAction::triggered, this, [] { ShowHelp(help::kContents); });
    // One F1 key for the main window and every window inside it: a second one in a document window
    // would make both ambiguous.
    QAction* topic = AddAction(helpMenu, "helpTopic", "&Help on This Window");
    topic->setShortcut(QKeySequence::HelpContents);
    topic->setShortcutContext(Qt::WindowShortcut);
    connect(topic, &QAction::triggered, this, &CMainFrame::ShowContextHelp);
    helpMenu->addSeparator();
    connect(AddAction(helpMenu, "helpAbout", "&About Quillon!..."), &QAction::triggered, this,
            &CMainFrame::ShowAbout);

    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    connect(toolBarToggle, &QAction::toggled, this, [this](bool on) {
        if (auto* bar = findChild<QToolBar*>("mainToolBar"))
            bar->setVisible(on);
    });
}

void CMainFrame::BuildToolBar() {
    auto* bar = new QToolBar("Standard", this);
    bar->setObjectName("mainToolBar");
    bar->setIconSize(QSize(16, 15));
    bar->setMovable(true);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, bar);

    // New offers the New menu's choices.
    auto* newButton = new QToolButton(bar);
    newButton->setObjectName("toolNew");
    newButton->setIcon(ToolIcon("new"));
    newButton->setToolTip("New");
    newButton->setPopupMode(QToolButton::InstantPopup);
    newButton->setMenu(fileMenu->actions().first()->menu());
    bar->addWidget(newButton);

    const QList<QStringList> groups = {
        {"fileOpen", "fileSave"},
        {"editCut", "editCopy", "editPaste"},
        {"filePrint"},
        {"newState", "newWaveform", "newMaster", "newStimulus", "newTarget", "newPerformance0",
         "newCompliance", "newAnomaly", "newBackplane"},
        {"goTrigger", "goMarker1", "goMarker2", "goStart", "goEnd"},
        {"zoomIn", "zoomOut"},
        {"findPattern", "findNext", "findPrevious"},
        {"filter", "compare"},
        {"helpContents"},
    };
    for (int g = 0; g < groups.size(); ++g) {
        if (g > 0)
            bar->addSeparator();
        for (const QString& name : groups[g])
            bar->addAction(actions.value(name));
    }
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    panes[0] = new QLabel(bar);
    panes[0]->setObjectName("pane0");
    bar->addWidget(panes[0], 1);
    const char* sizers[] = {kModelPaneSizer, kModePaneSizer, kFrequencyPaneSizer, kMasterLockText};
    for (int i = 1; i < 5; ++i) {
        panes[i] = new QLabel(bar);
        panes[i]->setObjectName(QString("pane%1").arg(i));
        panes[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panes[i]->setAlignment(Qt::AlignCenter);
        panes[i]->setMinimumWidth(panes[i]->fontMetrics().horizontalAdvance(sizers[i - 1]) + 12);
        bar->addPermanentWidget(panes[i]);
    }
}

QString CMainFrame::PaneText(int pane) const {
    return pane >= 0 && pane < 5 && panes[pane] ? panes[pane]->text() : QString();
}

void CMainFrame::ShowPrompt(const QString& text) {
    panes[0]->setText(text);
}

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
    for (QLabel* pane : panes)
        pane->repaint();
}

void CMainFrame::RunConnectSequence() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ConnectSequence(services.link, services.profile, services.waiter)
        .Run(
            [this] {
                RefreshStatusBar();
                if (services.rebuildCatalogs)
                    services.rebuildCatalogs();
            },
            [this] { ShowKnownIdentity(); });
    QApplication::restoreOverrideCursor();
    UpdateCommandStates();
}

void CMainFrame::UpdateCommandStates() {
    NewItemInputs in;
    in.board = services.link.Capabilities();
    in.masterLock = services.link.GetMasterLock();
    const bool traceReady = traceHooks.Installed();
    in.realTimeStateViewExists =
        traceReady && traceHooks.liveViewExists && traceHooks.liveViewExists(kStateView);
    in.realTimeWaveformViewExists =
        traceReady && traceHooks.liveViewExists && traceHooks.liveViewExists(kWaveformView);
    const NewItemStates rules = NewItemsEnabled(in);
    auto available = [this](int type) { return services.templates.At(type).Available(); };
    auto set = [this](const char* name, bool on) {
        if (QAction* a = actions.value(name))
            a->setEnabled(on);
    };
    set("newState", traceReady && rules.state);
    set("newWaveform", traceReady && rules.waveform);
    for (int kind = 0; kind < 5; ++kind)
        set(QString("newPerformance%1").arg(kind).toUtf8().constData(),
            rules.performance && available(kPerformanceDoc));
    set("newMaster", rules.master && available(kMasterDoc));
    set("newConfiguration", rules.configuration && available(kConfigDoc));
    set("newStimulus", rules.stimulus && available(kStimulusDoc));
    set("newTarget", rules.target && available(kTargetDoc));
    set("newCompliance", rules.compliance && available(kComplianceDoc));
    set("newAnomaly", rules.anomalyDetection && available(kAnomalyDetectionDoc));
    set("newBackplane", rules.backplaneTest && available(kBackplaneTestDoc));

    platform::DocumentWindow* active = documents->ActiveDocument();
    const bool liveTrace = traceHooks.activeViewIsLiveTrace && traceHooks.activeViewIsLiveTrace();
    set("fileSave", active && active->CanSave() && SaveEnabled(liveTrace));
    set("fileSaveAs", active && active->CanSave() && SaveEnabled(liveTrace));
    set("fileClose", mdi->activeSubWindow() != nullptr);
    set("defineSignals", static_cast<bool>(traceHooks.defineSignals));
    bool anyOpenable = false;
    for (int i = 0; i < services.templates.Count(); ++i)
        anyOpenable = anyOpenable || services.templates.At(i).Available();
    set("fileOpen", anyOpenable);
    // These act on the active trace view; the trace window enables them while it is active.
    for (const char* name : {"filePrint", "editCut", "editCopy", "editPaste", "goTrigger", "goMarker1",
                             "goMarker2", "goStart", "goEnd", "goSample", "zoomIn", "zoomOut", "findPattern",
                             "findNext", "findPrevious", "filter", "compare"})
        if (QAction* a = actions.value(name); a && !a->property("routed").toBool())
            a->setEnabled(false);
}

void CMainFrame::SetTraceHooks(TraceWindowHooks hooks) {
    traceHooks = std::move(hooks);
    UpdateCommandStates();
}

void CMainFrame::NewTraceView(int viewKind) {
    if (!traceHooks.Installed())
        return;
    TraceNewContext context;
    context.demoMode = services.link.IsDemoMode();
    context.liveViewOfKindExists = traceHooks.liveViewExists && traceHooks.liveViewExists(viewKind);
    context.liveDocumentExists = traceHooks.liveDocumentExists && traceHooks.liveDocumentExists();
    context.folders = services.folders;
    if (traceHooks.openTraceFile)
        context.openTraceFile = [this, viewKind](const std::string& path) {
            return traceHooks.openTraceFile(path, viewKind);
        };
    switch (app::NewTraceView(state, viewKind, context)) {
    case TraceNewAction::OpenedDemoFile:
        break;
    case TraceNewAction::RefuseSecondLiveView:
        services.messages.Show(kLiveViewExistsMessage);
        break;
    case TraceNewAction::BringLiveViewToFront:
        if (traceHooks.bringLiveViewToFront)
            traceHooks.bringLiveViewToFront(viewKind);
        break;
    case TraceNewAction::AddViewToLiveDocument:
        if (traceHooks.addViewToLiveDocument)
            traceHooks.addViewToLiveDocument(viewKind);
        break;
    case TraceNewAction::CreateLiveDocument:
        traceHooks.createLiveDocument(viewKind);
        break;
    }
    UpdateCommandStates();
}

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
    if (width > 0 && height > 0)
        saved = Rect{profile.GetInt(keys::kSetup, keys::kMainFrameX, 0),
                     profile.GetInt(keys::kSetup, keys::kMainFrameY, 0), width, height};
    const QRect a = screen->availableGeometry();
    const Rect r = StartMainFrameRect({a.x(), a.y(), a.width(), a.height()}, saved);
    setGeometry(r.x, r.y, r.width, r.height);
    if (profile.GetInt(keys::kSetup, keys::kMainFrameMaximized, 0) != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CMainFrame::SavePlacement() {
    namespace keys = platform::keys;
    const bool maximized = isMaximized();
    services.profile.SetInt(keys::kSetup, keys::kMainFrameMaximized, maximized ? 1 : 0);
    // A maximized window keeps the place it will return to when it is restored.
    const QRect r = maximized ? normalGeometry() : geometry();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    services.profile.SetInt(keys::kSetup, keys::kMainFrameX, r.x());
    services.profile.SetInt(keys::kSetup, keys::kMainFrameY, r.y());
    services.profile.SetInt(keys::kSetup, keys::kMainFrameWidth, r.width());
    services.profile.SetInt(keys::kSetup, keys::kMainFrameHeight, r.height());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Each document with unsaved changes is asked about once, however many windows show it.
    std::vector<platform::UnsavedDocument> unsaved;
    std::vector<const void*> asked;
    for (QMdiSubWindow* w : mdi->subWindowList(QMdiArea::CreationOrder)) {
        auto* document = dynamic_cast<platform::DocumentWindow*>(w);
        if (!document || !document->HasUnsavedChanges())
            continue;
        if (std::find(asked.begin(), asked.end(), document->DocumentIdentity()) != asked.end())
            continue;
        asked.push_back(document->DocumentIdentity());
        QPointer<QMdiSubWindow> window(w);
        unsaved.push_back({document->DocumentTitle(), [this, window, document] {
                               if (!window)
                                   return false;
                               mdi->setActiveSubWindow(window);
                               return document->SaveForClose();
                           }});
    }
    if (!platform::SaveBeforeClose(unsaved, services.messages)) {
        event->ignore();
        return;
    }
    SavePlacement();
    QMainWindow::closeEvent(event);
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A maximized document window would add its title to the main window's; the main window names the
    // program only.
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != kApplicationTitle)
        setWindowTitle(kApplicationTitle);
}

void CMainFrame::ShowContextHelp() {
    QString page;
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == this)
        page = HelpPageFor(focus);
    if (page.isEmpty())
        page = HelpPageFor(mdi->activeSubWindow());
    ShowHelp(page.isEmpty() ? help::kMainWindow : page);
}

void CMainFrame::CascadeWindows() {
    const QList<QMdiSubWindow*> windows = mdi->subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow* active = mdi->activeSubWindow();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    const QRect area = mdi->viewport()->rect();
    const std::vector<Rect> rects = CascadeRects({area.x(), area.y(), area.width(), area.height()},
                                                 static_cast<int>(windows.size()), step);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* w = windows[i];
        w->showNormal();
        w->setGeometry(rects[static_cast<std::size_t>(i)].x, rects[static_cast<std::size_t>(i)].y,
                       rects[static_cast<std::size_t>(i)].width, rects[static_cast<std::size_t>(i)].height);
        w->raise();
    }
    if (active)
        mdi->setActiveSubWindow(active);
}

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
        w->setGeometry(r.x, r.y, r.width, r.height);
    }
}

void CMainFrame::RebuildWindowList() {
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
        text.replace("&", "&&");
        auto* a = new QAction(number <= 9 ? QString("&%1 %2").arg(number).arg(text) : text, windowMenu);
        a->setObjectName(QString("window%1").arg(number));
        a->setCheckable(true);
        a->setChecked(w == active);
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) {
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

void CMainFrame::RebuildRecentFiles() {
    recentMenu->clear();
    const QStringList files = documents->RecentFiles();
    int n = 1;
    for (const QString& f : files) {
        QAction* a = recentMenu->addAction(QString("&%1 %2").arg(n++).arg(f));
        connect(a, &QAction::triggered, this, [this, f] {
            state.ClearForOpen();
            documents->OpenPath(f.toStdString());
        });
    }
    recentMenu->setEnabled(!files.isEmpty());
}

void CMainFrame::KeepAliveTick() {
    if (keepAlive.Tick())
        services.link.SendKeepAlive();
}

void CMainFrame::ShowBoardSetup() {
    CSetupDialog dialog(services.link, services.profile, services.messages, this);
    if (dialog.exec() == QDialog::Accepted)
        RunConnectSequence();
}

void CMainFrame::ShowBoardInfo() {
    CBoardInfoDialog dialog(services.link, this);
    dialog.exec();
}

void CMainFrame::ShowDownloadFirmware() {
    CDownloadFirmwareDialog dialog(services.link, services.profile, services.ui, services.messages, this);
    dialog.exec();
}

void CMainFrame::ShowSerialTest() {
    LinkSerialTestChannel channel(services.link);
    CSerialTestDialog dialog(channel, this);
    dialog.exec();
}

void CMainFrame::ShowBusConfiguration() {
    CBusConfigDialog dialog(services.link, services.profile, this);
    if (dialog.exec() == QDialog::Accepted) {
        RefreshStatusBar();
        UpdateCommandStates();
    }
}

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
