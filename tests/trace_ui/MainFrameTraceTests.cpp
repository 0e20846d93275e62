// The trace windows plugged into the main frame: File New State on the board and in demo mode, the one
// real-time window, Start in a saved trace, the setup list's entries and the routed Search commands.

#include "TraceUiFixture.h"

#include "app/ui/CMainFrame.h"
#include "link/AnalyzerLink.h"
#include "platform/FakeClock.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/ui/QtUiDispatcher.h"
#include "platform/ui/WindowManager.h"
#include "shell/DocumentTypes.h"
#include "shell/ui/Shell.h"
#include "sim/SimBoard.h"
#include "sim/SimPortFactory.h"
#include "trace/TraceNewRules.h"
#include "trace/TraceSetup.h"
#include "trace/TraceSetupFile.h"
#include "trace/ui/TraceWindows.h"

#include "display/ui/CDefineSignalDialog.h"
#include "shell/ui/CHelpWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <unistd.h>

namespace traceui {
namespace {

class MainFrameTraceTest : public ::testing::Test {
protected:
    void Make(const std::string& port) {
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, port);
        ports = std::make_unique<sim::SimPortFactory>(sim::SimBoardConfig::ForModel("Osprey"));
        link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, waiter);
        link->SetPortFactory(ports.get());
        shell::RegisterDocumentTypes(templates);
        // Started from the repository's root: the demo captures come from the program's data folder.
        const std::filesystem::path root = std::filesystem::path(QUILLON_DATA_DIR).parent_path();
        app::ui::MainFrameServices services{
            *link,
            profile,
            messages,
            waiter,
            ui,
            templates,
            platform::DataFolders::ForProgram(root, platform::DataFolders::RunningExecutable()),
            [this] { catalogs.BuildCatalogs(link->Capabilities()); }};
        frame = std::make_unique<app::ui::CMainFrame>(services);
        windows = std::make_unique<trace::ui::TraceWindows>(
            trace::ui::TraceWindowServices{*link, profile, messages, waiter, clock, catalogs}, frame->Shell(),
            services.folders, shell::kTraceDoc);
        frame->resize(1200, 800);
        frame->show();
        frame->RunConnectSequence();
        messages.Clear();
    }
    ~MainFrameTraceTest() override {
        windows.reset();
        frame.reset();
        if (link)
            link->Close();
    }

    int TraceFrames() const { return static_cast<int>(windows->Frames().size()); }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::FakeClock fakeClock;
    platform::PollingWaitHelper waiter{fakeClock};
    platform::QtUiDispatcher ui;
    std::unique_ptr<sim::SimPortFactory> ports;
    std::unique_ptr<analyzer::AnalyzerLink> link;
    signals::SignalCatalogs catalogs;
    platform::DocTemplateRegistry templates;
    std::unique_ptr<app::ui::CMainFrame> frame;
    std::unique_ptr<trace::ui::TraceWindows> windows;
};

TEST_F(MainFrameTraceTest, NewStateOpensTheOneRealTimeWindow) {
    Make("SIM");
    ASSERT_FALSE(link->IsDemoMode());
    frame->UpdateCommandStates();
    ASSERT_TRUE(frame->Action(shell::CommandId::NewState)->isEnabled());
    frame->Action(shell::CommandId::NewState)->trigger();
    ASSERT_EQ(TraceFrames(), 1);
    trace::ui::CChildFrame* live = windows->Frames()[0];
    EXPECT_TRUE(live->Document().IsRealTime());
    EXPECT_EQ(live->windowTitle(), "Trace - New (State)");
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), live);
    // Again: the window is brought to the front, no second one.
    frame->Action(shell::CommandId::NewState)->trigger();
    EXPECT_EQ(TraceFrames(), 1);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(live->Kind(), trace::TraceViewKind::State);
    // Waveform adds a waveform window to the same real-time document; then neither item is offered.
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->Action(shell::CommandId::NewState)->isEnabled());
    ASSERT_TRUE(frame->Action(shell::CommandId::NewWaveform)->isEnabled());
    frame->Action(shell::CommandId::NewWaveform)->trigger();
    ASSERT_EQ(TraceFrames(), 2);
    trace::ui::CChildFrame* wave = windows->Frames()[1];
    EXPECT_EQ(wave->Kind(), trace::TraceViewKind::Waveform);
    EXPECT_EQ(&wave->Document(), &live->Document());
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->Action(shell::CommandId::NewWaveform)->isEnabled());
    // File New of a kind whose live window exists brings that window to the front.
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), wave);
    EXPECT_EQ(windows->New(trace::TraceViewKind::State), live);
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), live);
    EXPECT_EQ(TraceFrames(), 2);
    EXPECT_TRUE(messages.Messages().empty());
    // The live trace is not saved through File Save.
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->Action(shell::CommandId::FileSave)->isEnabled());
    // The Search commands follow the active view: nothing captured yet.
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->Action(shell::CommandId::FindPattern)->isEnabled());
    EXPECT_FALSE(frame->Action(shell::CommandId::GoToMarker1)->isEnabled());
    EXPECT_FALSE(frame->Action(shell::CommandId::EditCopy)->isEnabled());
    EXPECT_FALSE(frame->Action(shell::CommandId::GoToStart)->isEnabled());
    // Define Signals opens the table of the bus signals.
    EXPECT_TRUE(frame->Action(shell::CommandId::DefineSignals)->isEnabled());
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<display::ui::CDefineSignalDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->NameList()->currentText(), "<New Signal>");
        EXPECT_EQ(d->RowBar()->maximum(), 127);
        EXPECT_EQ(d->RowBar()->pageStep(), 10);
        d->reject();
    });
    frame->Action(shell::CommandId::DefineSignals)->trigger();
}

// The main status bar's prompt pane follows the live capture: what it is doing while it runs and is
// read, and nothing once the trace is in.
TEST_F(MainFrameTraceTest, ThePromptPaneFollowsTheCapture) {
    Make("SIM");
    frame->Action(shell::CommandId::NewState)->trigger();
    ASSERT_EQ(TraceFrames(), 1);
    trace::ui::CChildFrame* live = windows->Frames()[0];
    live->View()->StatusTimer()->stop();
    EXPECT_EQ(frame->PaneText(0), "");
    live->StartButton()->click();
    live->View()->StatusTick();
    EXPECT_TRUE(frame->PaneText(0).startsWith("Capturing")) << frame->PaneText(0).toStdString();
    live->StopButton()->click();
    ASSERT_TRUE(Pump([&] {
        live->View()->StatusTick();
        return !windows->AnalyzerUpload().IsUploading() && live->StateLabel()->text() == "IDLE";
    }));
    EXPECT_EQ(frame->PaneText(0), "");
}

TEST_F(MainFrameTraceTest, DemoModeOpensTheStoredCaptureAndStartMakesARealTimeWindow) {
    Make("COM7"); // nothing answers there
    ASSERT_TRUE(link->IsDemoMode());
    frame->Action(shell::CommandId::NewState)->trigger();
    ASSERT_EQ(TraceFrames(), 1);
    trace::ui::CChildFrame* demo = windows->Frames()[0];
    EXPECT_FALSE(demo->Document().IsRealTime());
    EXPECT_EQ(demo->windowTitle().left(16), "Trace - Trigger2");
    EXPECT_EQ(demo->StateLabel()->text(), "SAVED");
    EXPECT_GT(demo->Document().SampleCount(), 0);
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->Action(shell::CommandId::GoToStart)->isEnabled());
    EXPECT_TRUE(frame->Action(shell::CommandId::GoToTrigger)->isEnabled());
    frame->Action(shell::CommandId::GoToEnd)->trigger();
    EXPECT_EQ(demo->View()->Pane()->LastVisibleSample(), demo->Document().SampleCount() - 1);
    // Edit > Copy (Ctrl+C) goes to the trace window: the rows on screen as the listing's text.
    ASSERT_TRUE(frame->Action(shell::CommandId::EditCopy)->isEnabled());
    EXPECT_EQ(frame->Action(shell::CommandId::EditCopy)->shortcut(), QKeySequence(QKeySequence::Copy));
    frame->Action(shell::CommandId::EditCopy)->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("SAMPLE\t"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().count('\n'), demo->View()->VisibleCount() + 1);

    // Start in the saved trace asks for a real-time window with the same lists and setup.
    demo->StartButton()->click();
    ASSERT_EQ(TraceFrames(), 2);
    trace::CVantorDoc* live = windows->RealTimeDocument();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->StateList().Size(), demo->Document().StateList().Size());
    EXPECT_TRUE(live->Setup() == demo->Document().Setup());
    demo->StartButton()->click();
    EXPECT_EQ(TraceFrames(), 2);
    EXPECT_TRUE(messages.Contains(trace::kLiveViewExistsMessage));

    // Waveform opens the other stored capture, with its power zoom, as a waveform.
    frame->Action(shell::CommandId::NewWaveform)->trigger();
    ASSERT_EQ(TraceFrames(), 3);
    trace::ui::CChildFrame* wave = windows->Frames()[2];
    EXPECT_EQ(wave->windowTitle().left(16), "Trace - Trigger1");
    EXPECT_EQ(wave->Kind(), trace::TraceViewKind::Waveform);
    EXPECT_NE(wave->Document().PowerZoomRecords(), nullptr);
    EXPECT_TRUE(wave->PowerZoomButton()->isEnabled());
    // A file opened with File Open shows its waveform too.
    frame->Documents().OpenPath(std::string(QUILLON_DATA_DIR) + "/Trigger2.tra");
    ASSERT_EQ(TraceFrames(), 4);
    EXPECT_EQ(windows->Frames()[3]->Kind(), trace::TraceViewKind::Waveform);
}

// Makes the live document hold a capture of `before` + `after` + 1 samples, as a stopped capture does.
void TakeOverACapture(trace::ui::TraceWindows& windows, int before, int after) {
    trace::CVantorDoc* live = windows.RealTimeDocument();
    ASSERT_NE(live, nullptr);
    live->BeginCapture();
    windows.AnalyzerUpload().Allocate(before, after);
    live->TakeOverCapture();
}

TEST_F(MainFrameTraceTest, F1InATraceWindowShowsItsPageInTheHelpWindow) {
    Make("SIM");
    frame->Action(shell::CommandId::NewState)->trigger();
    ASSERT_EQ(TraceFrames(), 1);
    trace::ui::CChildFrame* live = windows->Frames()[0];
    frame->activateWindow();
    live->View()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : live->View(), Qt::Key_F1);
    shell::ui::CHelpWindow* help = frame->findChild<shell::ui::CHelpWindow*>();
    ASSERT_NE(help, nullptr) << "F1 did nothing";
    EXPECT_TRUE(help->Browser()->source().toLocalFile().endsWith("/trace-window.html"));
    EXPECT_TRUE(help->windowTitle().startsWith("Help - Trace window"));
    help->close();
}

TEST_F(MainFrameTraceTest, ExitAsksBeforeAnUnsavedLiveCaptureGoes) {
    Make("SIM");
    frame->Action(shell::CommandId::NewState)->trigger();
    frame->Action(shell::CommandId::NewWaveform)->trigger();
    ASSERT_EQ(TraceFrames(), 2);
    // Nothing captured yet: nothing to ask about.
    ASSERT_TRUE(frame->close());
    EXPECT_TRUE(messages.Messages().empty());
    frame->show();

    TakeOverACapture(*windows, 20, 20);
    messages.SetAnswer(platform::Answer::Cancel);
    EXPECT_FALSE(frame->close());
    // One question for the document, though two windows show it.
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Save changes to Trace - New?"}));
    EXPECT_EQ(TraceFrames(), 2);

    // Closing one of its two windows loses nothing; closing the last one asks.
    messages.Clear();
    windows->Frames()[1]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(TraceFrames(), 1);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_FALSE(windows->Frames()[0]->close());
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Save changes to Trace - New?"}));
    EXPECT_EQ(TraceFrames(), 1);

    // No lets the capture go.
    messages.Clear();
    messages.SetAnswer(platform::Answer::No);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(messages.Messages().size(), 1u);
}

TEST_F(MainFrameTraceTest, ASetupEntryWhoseFileIsGoneSendsNothing) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tracewin-list-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    trace::TraceSetup setup;
    setup.SetName("Doorbell");
    ASSERT_TRUE(trace::TraceSetupFile::SaveSetupFile(setup, folder / "door.tsp", messages));
    profile.SetString(platform::keys::kSetup, platform::keys::kLastSetupDir, folder.string());
    Make("SIM");
    frame->Action(shell::CommandId::NewState)->trigger();
    ASSERT_EQ(TraceFrames(), 1);
    trace::ui::CChildFrame* live = windows->Frames()[0];
    ASSERT_EQ(live->SetupList()->count(), 2);
    EXPECT_EQ(live->SetupList()->itemText(1), "Doorbell");
    std::filesystem::remove(folder / "door.tsp");
    const int commands = ports->Board().CommandStarts();
    live->SetupList()->setCurrentIndex(1);
    Q_EMIT live->SetupList()->activated(1);
    EXPECT_TRUE(messages.Contains("Error opening file " + (folder / "door.tsp").string() + "."));
    EXPECT_EQ(ports->Board().CommandStarts(), commands);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace traceui
