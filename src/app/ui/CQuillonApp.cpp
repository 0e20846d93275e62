#include "app/ui/CQuillonApp.h"

#include "app/ui/CMainFrame.h"
#include "app/ui/DialogTitleRoom.h"
#include "checks/BackplaneSignalList.h"
#include "checks/ui/ChecksWindows.h"
#include "config/ui/ConfigWindows.h"
#include "exerciser/ui/ExerciserWindows.h"
#include "performance/ui/PerformanceWindows.h"
#include "platform/ProfileKeys.h"
#include "platform/ui/WindowManager.h"
#include "shell/DocumentTypes.h"
#include "shell/ui/HelpPages.h"
#include "shell/ui/Shell.h"
#include "sim/SimBoard.h"
#include "sim/SimFaultOptions.h"
#include "stimulus/ui/StimulusWindows.h"
#include "trace/ui/CChildFrame.h"
#include "trace/ui/TraceWindows.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>
#include <filesystem>
#include <utility>

#if __has_include("link/SystemPortFactory.h")
#include "link/SystemPortFactory.h"
#define QUILLON_HAVE_SYSTEM_PORTS 1
#endif

namespace app::ui {

namespace {

std::unique_ptr<analyzer::PortFactory> MakeSystemPorts(const platform::Profile& profile) {
#ifdef QUILLON_HAVE_SYSTEM_PORTS
    return std::make_unique<analyzer::SystemPortFactory>(&profile);
#else
    (void)profile;
    return nullptr;
#endif
}

// Notes the first paint of the main window.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::function<void()> onFirst) : onFirst(std::move(onFirst)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && onFirst) {
            auto call = std::move(onFirst);
            onFirst = nullptr;
            call();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onFirst;
};

} // namespace

CQuillonApp::CQuillonApp(const CommandLine& commandLine, std::string dir)
    : folders(platform::DataFolders::ForProgram(dir, platform::DataFolders::RunningExecutable())),
      profile(ApplicationName(commandLine.instanceName)), systemPorts(MakeSystemPorts(profile)),
      ports({}, systemPorts.get()), link(profile, messages, clock, waiter) {
    if (!commandLine.port.empty())
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, commandLine.port);
    // File names count from the folder the program was started in, as a shell user expects.
    for (const std::string& file : commandLine.files)
        startFiles.push_back((std::filesystem::path(dir) / file).lexically_normal().string());
    link.SetPortFactory(&ports);
    // The simulated board's planted violations and backplane faults, named by its own signal list.
    const sim::SimFaultOptions faults{commandLine.simViolations, commandLine.simViolationRate,
                                      commandLine.simShorts, commandLine.simOpen};
    const checks::BackplaneSignalList& signalList =
        checks::BackplaneSignalList::For(ports.Board().BusSetting().caps);
    std::string faultError;
    if (!sim::ApplyFaultOptions(
            ports.Board(), faults, [&](const std::string& n) { return signalList.TestBitOf(n); }, faultError))
        std::fprintf(stderr, "quillon: %s\n", faultError.c_str());
    // In demo mode a new bus configuration changes the bus kind without a board to report it.
    link.SetDemoBusConfigListener([this] { ui.Post([this] { RebuildCatalogs(); }); });
}

void CQuillonApp::RebuildCatalogs() {
    catalogs.BuildCatalogs(link.Capabilities(), folders);
}

CQuillonApp::~CQuillonApp() {
    // A subsystem's windows go before the shell they registered with.
    performanceWindows.reset();
    traceWindows.reset();
    configWindows.reset();
    stimulusWindows.reset();
    exerciserWindows.reset();
    checksWindows.reset();
    frame.reset();
    link.Close();
}

void CQuillonApp::OpenAtStart(const std::string& path) {
    // A trace setup file is no document of its own: it becomes the setup of a new live trace window.
    if (std::filesystem::path(path).extension() == ".tsp") {
        // A live window is made for the board as it answered.
        frame->WaitForConnect();
        trace::ui::CChildFrame* window = traceWindows->New(trace::TraceViewKind::State);
        if (window)
            window->Document().ChooseSetupFile(path, std::filesystem::path(path).filename().string(),
                                               catalogs, messages);
        return;
    }
    frame->Shell().Windows().OpenPath(path);
}

void CQuillonApp::WhenConnected(std::function<void()> work) {
    if (connectedMs >= 0)
        work();
    else
        whenConnected = std::move(work);
}

double CQuillonApp::Since() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin).count();
}

bool CQuillonApp::Start() {
    // In the table's order; each subsystem gives its type factories and windows when it has them.
    shell::RegisterDocumentTypes(templates);
    shell::ui::SetHelpFolders(folders);
    dialogTitleRoom = std::make_unique<DialogTitleRoom>();
    QApplication::instance()->installEventFilter(dialogTitleRoom.get());
    MainFrameServices services{link, profile,   messages, waiter,
                               ui,   templates, folders,  [this] { RebuildCatalogs(); }};
    frame = std::make_unique<CMainFrame>(std::move(services));
    messages.SetParent(frame.get());
    // The demo model shows in the status bar before the message about the connection waits for the user.
    messages.SetBeforeShow([this] {
        if (frame)
            frame->ShowKnownIdentity();
    });

    // The document types' windows. The trace windows own the analyzer's upload, one object for the run.
    traceWindows = std::make_unique<trace::ui::TraceWindows>(
        trace::ui::TraceWindowServices{link, profile, messages, waiter, clock, catalogs}, frame->Shell(),
        folders, shell::kTraceDoc);
    configWindows = std::make_unique<config::ui::ConfigWindows>(
        config::ui::ConfigWindows::Base{link, profile, messages, waiter, clock}, frame->Shell(), folders,
        shell::kConfigDoc, shell::kComplianceDoc);
    performanceWindows = std::make_unique<performance::ui::PerformanceWindows>(
        performance::ui::PerformanceWindowServices{link, profile, messages, clock,
                                                   folders.WorkingDirectory()},
        frame->Shell(), shell::kPerformanceDoc);
    stimulusWindows = std::make_unique<stimulus::ui::StimulusWindows>(
        stimulus::ui::StimulusWindowServices{link, messages, catalogs}, frame->Shell(), shell::kStimulusDoc);
    exerciserWindows = std::make_unique<exerciser::ui::ExerciserWindows>(
        exerciser::ui::ExerciserWindowServices{link, profile, messages, ui}, frame->Shell(),
        shell::kMasterDoc, shell::kTargetDoc);
    checksWindows = std::make_unique<checks::ui::ChecksWindows>(
        checks::ui::ChecksWindowServices{link, messages}, frame->Shell(), shell::kAnomalyDetectionDoc,
        shell::kBackplaneTestDoc);

    paintWatch = std::make_unique<PaintWatch>([this] { firstPaintMs = Since(); });
    frame->installEventFilter(paintWatch.get());
    frame->show();
    QApplication::processEvents();
    // The board comes up behind the windows: the files named at start open meanwhile.
    frame->StartConnectSequence([this] {
        connectedMs = Since();
        if (whenConnected)
            std::exchange(whenConnected, nullptr)();
    });
    // A file opened before the board answered decodes with the catalogs of the bus configured so far,
    // and the lists it lacks are built from them; the board's answer builds them again.
    if (!startFiles.empty())
        RebuildCatalogs();
    for (const std::string& file : startFiles)
        OpenAtStart(file);
    if (!startFiles.empty()) {
        // The windows of the files painted, for the start-up benchmark.
        frame->repaint();
        QApplication::processEvents();
        openedMs = Since();
    }
    return true;
}

} // namespace app::ui
