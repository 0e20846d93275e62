// View > Compare and the setup dialog's Try on Saved Trace in the main frame, on the demo captures: the
// Compare window lists one planted change between equal runs and moves both traces to it, a trace read
// from a file compares equal, and a setup tried on a saved trace marks its would-be trigger.

#include "TraceUiFixture.h"

#include "app/ui/CMainFrame.h"
#include "link/AnalyzerLink.h"
#include "platform/FakeClock.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/ui/QtUiDispatcher.h"
#include "shell/DocumentTypes.h"
#include "shell/ui/Shell.h"
#include "sim/SimPortFactory.h"
#include "trace/EventExpression.h"
#include "trace/ui/CChooseTraceDialog.h"
#include "trace/ui/CCompareWindow.h"
#include "trace/ui/CDryRunWindow.h"
#include "trace/ui/CTraceSetupDialog.h"
#include "trace/ui/TraceWindows.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace traceui {
namespace {

const std::filesystem::path kData = QUILLON_DATA_DIR;

class SavedTraceToolsTest : public ::testing::Test {
protected:
    SavedTraceToolsTest() {
        folder = std::filesystem::temp_directory_path() / ("saved-tools-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, "COM7"); // demo mode
        ports = std::make_unique<sim::SimPortFactory>(sim::SimBoardConfig::ForModel("Osprey"));
        link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, waiter);
        link->SetPortFactory(ports.get());
        shell::RegisterDocumentTypes(templates);
        app::ui::MainFrameServices services{
            *link,
            profile,
            messages,
            waiter,
            ui,
            templates,
            platform::DataFolders::ForProgram(kData.parent_path(),
                                              platform::DataFolders::RunningExecutable()),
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
    ~SavedTraceToolsTest() override {
        windows.reset();
        frame.reset();
        link->Close();
        std::filesystem::remove_all(folder);
    }

    // Trigger2.tra with the doorbell write's first data phase (sample 3) one higher in its lowest byte.
    std::string ChangedCopy() {
        std::ifstream in(kData / "Trigger2.tra");
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const std::size_t at = s.find("\n3,47,");
        EXPECT_NE(at, std::string::npos);
        s.replace(at, 6, "\n3,48,");
        const std::string path = (folder / "Changed.tra").string();
        std::ofstream(path) << s;
        return path;
    }

    // The next Choose Trace dialog answers with `choice`; records what it offered.
    void Answer(trace::ui::TraceChoice choice) {
        windows->SavedTraces().chooseTrace =
            [this, choice](const QString& title, const std::vector<QString>& traces,
                           bool compare) -> std::optional<trace::ui::TraceChoice> {
            asked.push_back(title);
            offered = traces;
            askedCompare = compare;
            return choice;
        };
    }

    // When QUILLON_SCREENSHOTS names a folder, the window is saved there as `name`.png.
    static void Shot(QWidget* widget, const char* name) {
        const QByteArray dir = qgetenv("QUILLON_SCREENSHOTS");
        if (!dir.isEmpty())
            widget->grab().save(QString("%1/%2.png").arg(QString::fromUtf8(dir), name));
    }

    std::filesystem::path folder;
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
    std::vector<QString> asked;
    std::vector<QString> offered;
    bool askedCompare = false;
};

TEST_F(SavedTraceToolsTest, CompareListsThePlantedChangeAndMovesBothTracesToIt) {
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->Action(shell::CommandId::Compare)->isEnabled()) << "no trace window";

    trace::ui::CChildFrame* changed = windows->OpenTraceFile(ChangedCopy(), trace::TraceViewKind::State);
    ASSERT_NE(changed, nullptr);
    frame->Action(shell::CommandId::NewState)->trigger(); // demo mode: Trigger2.tra
    ASSERT_EQ(windows->Frames().size(), 2u);
    trace::ui::CChildFrame* demo = windows->Frames()[1];
    ASSERT_EQ(windows->ActiveFrame(), demo);
    frame->UpdateCommandStates();
    ASSERT_TRUE(frame->Action(shell::CommandId::Compare)->isEnabled());

    Answer({0, "", {}});
    frame->Action(shell::CommandId::Compare)->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(askedCompare);
    ASSERT_EQ(offered.size(), 1u) << "the other trace only";
    EXPECT_EQ(offered[0], changed->windowTitle());

    trace::ui::CCompareWindow* window = windows->SavedTraces().CompareWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Result().DifferenceCount(), 1);
    QTreeWidget* tree = window->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(trace::CompareRows::kCommand), "39 equal");
    // The difference is selected at once, with its changed data highlighted and both values shown.
    QTreeWidgetItem* difference = tree->currentItem();
    ASSERT_EQ(difference, tree->topLevelItem(1));
    EXPECT_EQ(difference->text(trace::CompareRows::kKind), "changed");
    EXPECT_EQ(difference->text(trace::CompareRows::kSampleA), "0");
    EXPECT_EQ(difference->text(trace::CompareRows::kCommand), "Mem Wr");
    EXPECT_TRUE(difference->text(trace::CompareRows::kData).contains("788FA12F"));
    EXPECT_TRUE(difference->text(trace::CompareRows::kData).contains("788FA130"));
    EXPECT_NE(difference->background(trace::CompareRows::kData),
              difference->background(trace::CompareRows::kCommand));
    // Next and Previous Difference come back to the one difference.
    window->NextButton()->click();
    EXPECT_EQ(window->CurrentStep(), 1);
    tree->setCurrentItem(tree->topLevelItem(2));
    window->PreviousButton()->click();
    EXPECT_EQ(window->CurrentStep(), 1);
    window->show();
    Shot(window, "compare-window");
    // An equal run opens into its pairs.
    tree->expandItem(tree->topLevelItem(0));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 39);
    tree->scrollToItem(difference, QAbstractItemView::PositionAtBottom);
    Shot(window, "compare-window-open");

    // A double click moves both traces to the transaction: its address phase, the trigger sample.
    window->GoTo(difference);
    EXPECT_EQ(demo->Document().Marker(1), demo->Document().Marker(0));
    EXPECT_EQ(changed->Document().Marker(1), changed->Document().Marker(0));
    window->GoTo(tree->topLevelItem(0)->child(5));
    EXPECT_LT(demo->Document().Marker(1), demo->Document().Marker(0));
}

TEST_F(SavedTraceToolsTest, AFileChosenForCompareOpensInAWindowAndCanCompareEqual) {
    frame->Action(shell::CommandId::NewState)->trigger();
    ASSERT_EQ(windows->Frames().size(), 1u);
    Answer({-1, (kData / "Trigger1.tra").string(), {true, 1000}});
    frame->Action(shell::CommandId::Compare)->trigger();
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(windows->Frames().size(), 2u) << "the file got a window";
    trace::ui::CCompareWindow* window = windows->SavedTraces().CompareWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Result().Equal());
    EXPECT_TRUE(window->Summary()->text().contains("The traces are equal."));
    EXPECT_FALSE(window->NextButton()->isEnabled());

    // Cancelled: no window.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(windows->SavedTraces().CompareWindow(), nullptr);
    windows->SavedTraces().chooseTrace = [](const QString&, const std::vector<QString>&, bool) {
        return std::optional<trace::ui::TraceChoice>();
    };
    frame->Action(shell::CommandId::Compare)->trigger();
    EXPECT_EQ(windows->SavedTraces().CompareWindow(), nullptr);
}

TEST_F(SavedTraceToolsTest, TryOnSavedTraceMarksWhereTheSetupWouldTrigger) {
    frame->Action(shell::CommandId::NewState)->trigger();
    trace::ui::CChildFrame* demo = windows->Frames()[0];
    trace::CVantorDoc& doc = demo->Document();
    ASSERT_GE(doc.Marker(0), 0);
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<trace::ui::CTraceSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The trace's own setup fires where its capture did.
        dialog->TryButton()->click();
        EXPECT_TRUE(asked.empty()) << "a saved trace is tried on itself";
        trace::ui::CDryRunWindow* result = windows->SavedTraces().DryRunWindow();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Run().trigger, doc.Marker(0));
        EXPECT_EQ(doc.Marker(1), doc.Marker(0));
        EXPECT_TRUE(result->TriggerButton()->isEnabled());
        EXPECT_TRUE(result->Summary()->text().contains("The trigger falls on sample 0."));
        // The listing marks what the run found.
        ASSERT_NE(doc.TryMarks(), nullptr);
        EXPECT_EQ(doc.TryMarks()->LevelEnteredAt(0), 0);
        EXPECT_TRUE(doc.TryMarks()->Stored(doc.Marker(0)));
        Shot(result, "dry-run-window");
        Shot(demo, "dry-run-marks");
        // Edited so that it never fires.
        doc.Setup().Level(0).ifCondition = trace::EventExpression::None();
        dialog->TryButton()->click();
        result = windows->SavedTraces().DryRunWindow();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Run().trigger, -1);
        EXPECT_FALSE(result->TriggerButton()->isEnabled());
        EXPECT_TRUE(result->Summary()->text().contains("The trigger never fires."));
        // The first window went; the marks are the second run's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(doc.TryMarks(), nullptr);
        EXPECT_EQ(doc.TryMarks()->trigger, -1);
        checked = true;
        dialog->reject();
    });
    demo->OpenSetupDialog();
    EXPECT_TRUE(checked);
    // The result window belonged to the dialog; its marks went with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(doc.TryMarks(), nullptr);
}

TEST_F(SavedTraceToolsTest, TryOnSavedTraceFromTheLiveTraceAsksWhichSavedTrace) {
    frame->Action(shell::CommandId::NewState)->trigger(); // the demo capture
    trace::ui::CChildFrame* demo = windows->Frames()[0];
    demo->StartButton()->click(); // a live window with the same setup
    trace::CVantorDoc* live = windows->RealTimeDocument();
    ASSERT_NE(live, nullptr);
    trace::ui::CChildFrame* liveFrame = windows->Frames()[1];
    Answer({0, "", {}});
    windows->TryOnSavedTrace(*liveFrame, live->Setup());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(askedCompare);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], demo->windowTitle());
    trace::ui::CDryRunWindow* result = windows->SavedTraces().DryRunWindow();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Run().trigger, demo->Document().Marker(0));
    // Go to Trigger Point marks it again after the user moved marker 1 away.
    demo->Document().SetMarker(1, 3);
    result->TriggerButton()->click();
    EXPECT_EQ(demo->Document().Marker(1), demo->Document().Marker(0));
}

// A two-level setup tried on the waveform of a saved trace: L2 is entered after a hundred samples and
// the trigger falls on the doorbell write; the marks are the run's.
TEST_F(SavedTraceToolsTest, ATwoLevelSetupOnTheWaveform) {
    trace::ui::CChildFrame* wave = windows->OpenTraceFile((kData / "Trigger1.tra").string());
    ASSERT_NE(wave, nullptr);
    ASSERT_EQ(wave->Kind(), trace::TraceViewKind::Waveform);
    trace::CVantorDoc& doc = wave->Document();
    trace::TraceSetup setup = doc.Setup();
    setup.Level(0).ifCondition = trace::EventExpression::All();
    setup.Level(0).occurs = 100;
    setup.Level(0).thenTrigger = 0;
    setup.Level(0).thenGoto = 1;
    setup.Level(1).ifCondition = trace::ParseExpression("E1");
    setup.Level(1).storeCondition = trace::EventExpression::All();
    setup.Level(1).thenTrigger = 1;
    setup.Level(1).thenGoto = 1;
    setup.Level(1).elseGoto = 1;
    windows->TryOnSavedTrace(*wave, setup);
    trace::ui::CDryRunWindow* result = windows->SavedTraces().DryRunWindow();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(doc.TryMarks(), nullptr);
    EXPECT_EQ(doc.TryMarks()->LevelEnteredAt(100), 1);
    EXPECT_EQ(doc.TryMarks()->trigger, doc.Marker(0));
    EXPECT_TRUE(doc.TryMarks()->Stored(100));
    EXPECT_TRUE(doc.TryMarks()->Stored(99)); // L1 of the file's setup stores every sample
    EXPECT_EQ(doc.Marker(1), doc.Marker(0));
    ASSERT_GE(result->Marks()->count(), 3);
    EXPECT_EQ(result->Marks()->item(1)->text(),
              QString("L2 entered at sample %1").arg(100 + doc.FirstSampleNumber()));
    // A double click on the entry moves the trace there with marker 2.
    Q_EMIT result->Marks()->itemDoubleClicked(result->Marks()->item(1));
    EXPECT_EQ(doc.Marker(2), 100);
    Shot(wave, "dry-run-waveform");
}

TEST(ChooseTraceDialog, AnOpenTraceOrABrowsedFile) {
    trace::ui::CChooseTraceDialog none("Compare With", {}, true);
    EXPECT_FALSE(none.OkButton()->isEnabled()) << "nothing chosen yet";
    EXPECT_FALSE(none.ThresholdBox()->isEnabled());
    none.TimingBox()->setChecked(true);
    EXPECT_TRUE(none.ThresholdBox()->isEnabled());
    none.ThresholdBox()->setValue(250);
    none.askFile = [] { return QString("/tmp/other.tra"); };
    for (QPushButton* button : none.findChildren<QPushButton*>())
        if (button->text() == "&Browse...")
            button->click();
    EXPECT_EQ(none.result(), QDialog::Accepted);
    EXPECT_EQ(none.File(), "/tmp/other.tra");
    EXPECT_EQ(none.OpenTrace(), -1);
    EXPECT_TRUE(none.FlagTiming());
    EXPECT_EQ(none.TimingThreshold(), 250);

    trace::ui::CChooseTraceDialog two("Try on Saved Trace", {"first", "second"}, false);
    EXPECT_EQ(two.TimingBox(), nullptr);
    EXPECT_TRUE(two.OkButton()->isEnabled());
    two.Traces()->setCurrentRow(1);
    EXPECT_EQ(two.OpenTrace(), 1);
    EXPECT_TRUE(two.File().empty());
}

} // namespace
} // namespace traceui
