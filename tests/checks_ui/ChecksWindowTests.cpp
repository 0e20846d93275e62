// The anomaly detection and backplane test windows in the main frame: File New through the menus, the
// checklist tree and its tick rule, the buttons, start and stop, results from the simulated board with
// planted violations and a faulty backplane, Save and Open, the options, demo mode; and, on a real
// display, a screenshot of each.

#include "app_ui/UiFixture.h"

#include "checks/ui/CAnomalyDetectionChild.h"
#include "checks/ui/CAnomalyDetectionView.h"
#include "checks/ui/CBackplaneOptionsDialog.h"
#include "checks/ui/CBackplaneTestChild.h"
#include "checks/ui/CBackplaneTestView.h"
#include "checks/ui/CRunToolBar.h"
#include "checks/ui/ChecksWindows.h"
#include "sim/SimAnomalyDetection.h"
#include "sim/SimBackplane.h"
#include "sim/SimBoard.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using checks::ui::CAnomalyDetectionChild;
using checks::ui::CBackplaneTestChild;
using checks::ui::CChecklistPanel;
using shell::CommandId;

class ChecksWindowTest : public UiFixture {
protected:
    void Open(const std::string& model, const std::string& port = "SIM") {
        MakeFrame(sim::SimBoardConfig::ForModel(model), port, false);
        frame->RunConnectSequence();
        messages.Clear();
        windows = std::make_unique<checks::ui::ChecksWindows>(
            checks::ui::ChecksWindowServices{*link, messages}, frame->Shell(), shell::kAnomalyDetectionDoc,
            shell::kBackplaneTestDoc);
        folder = std::filesystem::temp_directory_path() / ("quillon-checks-ui-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        platform::ui::WindowManager& manager = frame->Documents();
        manager.askSavePath = [this](const QString&, const QString&, const QString& filter) {
            asked << filter;
            return answer;
        };
        manager.askOpenPath = manager.askSavePath;
        frame->UpdateCommandStates();
    }
    void TearDown() override {
        windows.reset();
        frame.reset();
        std::filesystem::remove_all(folder);
    }
    sim::SimBoard& Board() { return ports->Board(); }

    template <class Child> Child* New(CommandId id) {
        QAction* action = frame->Action(id);
        EXPECT_TRUE(action && action->isEnabled());
        if (action)
            action->trigger();
        return dynamic_cast<Child*>(frame->Documents().ActiveFrame());
    }
    static QStringList Results(const CChecklistPanel* panel) {
        QStringList rows;
        for (int i = 0; i < panel->Results()->count(); ++i)
            rows << panel->Results()->item(i)->text();
        return rows;
    }
    static long Ticked(const CChecklistPanel* panel) {
        const std::vector<bool> boxes = panel->Boxes();
        return std::count(boxes.begin(), boxes.end(), true);
    }
    static QTreeWidgetItem* Item(const CChecklistPanel* panel, const QString& text) {
        const auto found = panel->Tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    std::vector<std::uint8_t> Mask() { return Board().Memory().Read(1532, 16); }
    static std::string Contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<checks::ui::ChecksWindows> windows;
    std::filesystem::path folder;
    QStringList asked;
    QString answer;
};

TEST_F(ChecksWindowTest, AnomalyDetectionFindsThePlantedViolationsOfTheEnabledChecks) {
    Open("Osprey");
    std::string error;
    ASSERT_TRUE(Board().Find<sim::SimAnomalyDetection>()->PlantViolations({1, 9}, 5, error)) << error;
    CAnomalyDetectionChild* child = New<CAnomalyDetectionChild>(CommandId::NewAnomalyDetection);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowTitle(), "Anomaly Detection");
    checks::ui::CAnomalyDetectionView* view = child->View();
    CChecklistPanel* panel = view->Panel();
    // The PCI list: three categories, every heading expanded, every box ticked, and the analyzer told.
    ASSERT_EQ(panel->Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(panel->Tree()->topLevelItem(2)->text(0), "Warnings");
    QTreeWidgetItem* master = Item(panel, "Master");
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->childCount(), 22);
    EXPECT_TRUE(master->isExpanded());
    EXPECT_EQ(panel->Boxes(), std::vector<bool>(124, true));
    EXPECT_EQ(Mask(), std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(panel->ButtonAt(CChecklistPanel::Options)->text(), "&Options");

    // Unticking "Master" unticks its 22 checks, and the analyzer hears bits 0..21.
    master->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(master->child(21)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Mask()[0], 0xFF);
    EXPECT_EQ(Mask()[2], 0x3F);
    // Clear All, then check 9 alone.
    panel->ButtonAt(CChecklistPanel::ClearAll)->click();
    EXPECT_EQ(panel->Boxes(), std::vector<bool>(124, false));
    Item(panel, "9 - IRDY asserted during turnaround cycle")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Mask()[1], 0xFE);
    EXPECT_EQ(Mask()[0], 0xFF);

    // Start: the status shows running; each results tick lists what the board found.
    child->ToolBar()->StartButton()->click();
    EXPECT_TRUE(view->Running());
    EXPECT_TRUE(child->ToolBar()->ShowsRunning());
    EXPECT_TRUE(view->ResultsTimer().isActive());
    for (int s = 0; s < 4; ++s) {
        Board().Clock().AdvanceMs(1000);
        for (int i = 0; i < 6; ++i)
            view->ResultsTick();
    }
    // Check 9 broken in each of the four seconds (and in the real time the test took), never check 1.
    const QStringList found = Results(panel);
    EXPECT_GE(found.size(), 4);
    EXPECT_EQ(found, QStringList(found.size(), "9 - IRDY asserted during turnaround cycle"));
    child->ToolBar()->StopButton()->click();
    EXPECT_FALSE(view->Running());
    EXPECT_FALSE(child->ToolBar()->ShowsRunning());
    EXPECT_FALSE(Board().Find<sim::SimAnomalyDetection>()->Running());

    // Options, Help.
    panel->ButtonAt(CChecklistPanel::Options)->click();
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"No options are available."});
    OpenedHelpPages().clear();
    panel->ButtonAt(CChecklistPanel::Help)->click();
    ASSERT_EQ(OpenedHelpPages().size(), 1);
    EXPECT_TRUE(OpenedHelpPages()[0].endsWith("/anomaly-detection.html"))
        << OpenedHelpPages()[0].toStdString();

    // Save writes the enabled entries; a file of another kind loaded leaves the boxes.
    const auto file = folder / "nine.adt";
    answer = QString::fromStdString(file.string());
    panel->ButtonAt(CChecklistPanel::Save)->click();
    EXPECT_EQ(asked.last(), "Anomaly Detection (*.adt)");
    EXPECT_EQ(Contents(file), "\"FileType\",\"Compliance File\"\r\n\"Version\",\"1.0\"\r\n"
                              "\"Test\",\"9 - IRDY asserted during turnaround cycle\"\r\n");
    const auto bad = folder / "bad.adt";
    std::ofstream(bad) << "FileType,Backplane Test File\nVersion,1.0\nTest,Master\n";
    answer = QString::fromStdString(bad.string());
    messages.Clear();
    panel->ButtonAt(CChecklistPanel::Load)->click();
    EXPECT_EQ(asked.last(), "Anomaly Detection(*.adt)");
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Invalid anomaly file type of 'Backplane Test File'."});
    EXPECT_EQ(Ticked(panel), 1);

    // Close closes the window; its document goes with it.
    panel->ButtonAt(CChecklistPanel::Close)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->Documents().DocumentCount(), 0u);

    // File Open of the saved file: a window ticked as it says.
    answer = QString::fromStdString(file.string());
    frame->Action(CommandId::FileOpen)->trigger();
    auto* opened = dynamic_cast<CAnomalyDetectionChild*>(frame->Documents().ActiveFrame());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Ticked(opened->View()->Panel()), 1);
    EXPECT_EQ(Mask()[1], 0xFE);
}

TEST_F(ChecksWindowTest, AVmeBoardShowsTheVmeChecklist) {
    Open("Harrier");
    CAnomalyDetectionChild* child = New<CAnomalyDetectionChild>(CommandId::NewAnomalyDetection);
    ASSERT_NE(child, nullptr);
    CChecklistPanel* panel = child->View()->Panel();
    EXPECT_EQ(panel->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(panel->Tree()->topLevelItem(0)->text(0), "Timing Violations");
    EXPECT_NE(Item(panel, "3 - BLT cycle crossing 256 byte boundary (2.12a)"), nullptr);
    EXPECT_EQ(panel->Boxes().size(), 73u);
}

TEST_F(ChecksWindowTest, BackplaneTestReportsTheWiringFaultsOfTheTickedSignals) {
    Open("Osprey");
    sim::SimBackplane::Wiring wiring;
    wiring.shorts = {{72, 73, false, 0}, {0, 1, true, 1}}; // FRAME=TRDY, AD[0]=AD[1] from high up
    wiring.open = {84};                                    // REQ64
    Board().Find<sim::SimBackplane>()->SetWiring(wiring);
    CBackplaneTestChild* child = New<CBackplaneTestChild>(CommandId::NewBackplaneTest);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowTitle(), "Backplane Test");
    checks::ui::CBackplaneTestView* view = child->View();
    CChecklistPanel* panel = view->Panel();
    ASSERT_EQ(panel->Tree()->topLevelItemCount(), 6);
    EXPECT_EQ(panel->Tree()->topLevelItem(1)->text(0), "Control");
    EXPECT_EQ(panel->Tree()->topLevelItem(1)->childCount(), 7);

    // Nothing ticked: the message, and nothing sent.
    panel->ButtonAt(CChecklistPanel::ClearAll)->click();
    child->ToolBar()->StartButton()->click();
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"One or more signals must be selected to test."});
    EXPECT_FALSE(view->Running());
    EXPECT_EQ(Board().Find<sim::SimBackplane>()->Tests(), 0);

    for (const char* name : {"AD[0]", "FRAME", "IRDY", "REQ64"})
        Item(panel, name)->setCheckState(0, Qt::Checked);
    // The "Control" heading ticked hands its tick to all seven of its signals; unticked, it takes it back.
    Item(panel, "Control")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Item(panel, "LOCK")->checkState(0), Qt::Checked);
    Item(panel, "Control")->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Item(panel, "FRAME")->checkState(0), Qt::Unchecked);
    Item(panel, "FRAME")->setCheckState(0, Qt::Checked);
    Item(panel, "IRDY")->setCheckState(0, Qt::Checked);

    auto runToEnd = [&] {
        child->ToolBar()->StartButton()->click();
        EXPECT_TRUE(child->ToolBar()->ShowsRunning());
        ASSERT_TRUE(Pump([&] { return !view->Running(); }));
        EXPECT_FALSE(child->ToolBar()->ShowsRunning());
    };
    runToEnd();
    EXPECT_EQ(Results(panel), (QStringList{"AD[0]", "    Ok", "FRAME", "    TRDY SHORTED", "IRDY", "    Ok",
                                           "REQ64", "    Cannot drive signal"}));
    EXPECT_EQ(panel->Results()->currentRow(), 7);

    // The options: high sensitivity shows the marginal short.
    view->askOptions = [](int current) {
        EXPECT_EQ(current, 0);
        return 1;
    };
    panel->ButtonAt(CChecklistPanel::Options)->click();
    EXPECT_EQ(view->Sensitivity(), 1);
    runToEnd();
    EXPECT_EQ(Results(panel).mid(0, 2), (QStringList{"AD[0]", "    AD[1] SHORTED"}));
    EXPECT_EQ(Board().Memory().At(1550), 1);

    // Save keeps ticks and results; File Open shows them with the first result line selected.
    const auto file = folder / "four.bpt";
    answer = QString::fromStdString(file.string());
    panel->ButtonAt(CChecklistPanel::Save)->click();
    EXPECT_EQ(asked.last(), "Backplane Test (*.bpt)");
    EXPECT_NE(Contents(file).find("\r\nResults\r\n\"AD[0]\"\r\n\"    AD[1] SHORTED\"\r\n"),
              std::string::npos);
    const std::vector<bool> ticks = panel->Boxes();
    panel->ButtonAt(CChecklistPanel::Close)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame->Action(CommandId::FileOpen)->trigger();
    auto* opened = dynamic_cast<CBackplaneTestChild*>(frame->Documents().ActiveFrame());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->View()->Panel()->Boxes(), ticks);
    EXPECT_EQ(Results(opened->View()->Panel()).size(), 8);
    EXPECT_EQ(opened->View()->Panel()->Results()->currentRow(), 0);
    // "&Load" of a damaged file: the message, the window as it was.
    const auto bad = folder / "bad.bpt";
    std::ofstream(bad) << "FileType,Backplane Test File\nVersion,9\n";
    answer = QString::fromStdString(bad.string());
    messages.Clear();
    opened->View()->Panel()->ButtonAt(CChecklistPanel::Load)->click();
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Invalid backplane file version of '9'."});
    EXPECT_EQ(Results(opened->View()->Panel()).size(), 8);
}

TEST_F(ChecksWindowTest, AShrikeBoardHasOneHeading) {
    Open("Shrike");
    CBackplaneTestChild* child = New<CBackplaneTestChild>(CommandId::NewBackplaneTest);
    ASSERT_NE(child, nullptr);
    QTreeWidget* tree = child->View()->Panel()->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "P2 Signals");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 95);
}

TEST_F(ChecksWindowTest, DemoModeMakesUpViolationsAndDrivesNothing) {
    Open("Osprey", "COM7"); // nothing answers there
    ASSERT_TRUE(link->IsDemoMode());
    CAnomalyDetectionChild* anomaly = New<CAnomalyDetectionChild>(CommandId::NewAnomalyDetection);
    ASSERT_NE(anomaly, nullptr);
    anomaly->View()->StartDetection();
    for (int i = 0; i < 40; ++i)
        anomaly->View()->ResultsTick();
    anomaly->View()->StopDetection();
    const QStringList found = Results(anomaly->View()->Panel());
    // About half of the ticks, each one of checks 1..25.
    EXPECT_GT(found.size(), 5);
    EXPECT_LT(found.size(), 35);
    for (const QString& line : found)
        EXPECT_LE(line.section(' ', 0, 0).toInt(), 25) << line.toStdString();

    CBackplaneTestChild* backplane = New<CBackplaneTestChild>(CommandId::NewBackplaneTest);
    ASSERT_NE(backplane, nullptr);
    CChecklistPanel* panel = backplane->View()->Panel();
    panel->ButtonAt(CChecklistPanel::ClearAll)->click();
    Item(panel, "Arbitration")->setCheckState(0, Qt::Checked);
    backplane->View()->StartTest();
    ASSERT_TRUE(Pump([&] { return !backplane->View()->Running(); }));
    EXPECT_EQ(Results(panel),
              (QStringList{"REQ", "    Cannot drive signal", "GNT", "    Cannot drive signal", "REQ64",
                           "    Cannot drive signal", "ACK64", "    Cannot drive signal"}));
    EXPECT_TRUE(messages.Messages().empty());
}

// Not a check: with QUILLON_SHOT_DIR set, on a real display, both windows with results in the main
// frame, saved as a screenshot of the screen.
TEST_F(ChecksWindowTest, Showcase) {
    const QString dir = qEnvironmentVariable("QUILLON_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "QUILLON_SHOT_DIR is not set";
    Open("Osprey");
    std::string error;
    Board().Find<sim::SimAnomalyDetection>()->PlantViolations({1, 9, 35, 114}, 3, error);
    sim::SimBackplane::Wiring wiring;
    wiring.shorts = {{72, 73, false, 0}, {0, 1, false, 0}};
    wiring.open = {84};
    Board().Find<sim::SimBackplane>()->SetWiring(wiring);
    frame->move(0, 0);
    frame->resize(1600, 1000);
    frame->show();
    auto* anomaly = New<CAnomalyDetectionChild>(CommandId::NewAnomalyDetection);
    // The warnings of the traffic's own retries off, so the planted violations show.
    Item(anomaly->View()->Panel(), "Warnings")->setCheckState(0, Qt::Unchecked);
    anomaly->View()->StartDetection();
    for (int s = 0; s < 3; ++s) {
        Board().Clock().AdvanceMs(1000);
        for (int i = 0; i < 4; ++i)
            anomaly->View()->ResultsTick();
    }
    auto* backplane = New<CBackplaneTestChild>(CommandId::NewBackplaneTest);
    backplane->View()->StartTest();
    Pump([&] { return !backplane->View()->Running(); }, 60000);
    backplane->View()->Panel()->Results()->scrollToTop();
    anomaly->move(0, 0);
    backplane->move(795, 0);
    backplane->resize(795, 620);
    anomaly->resize(795, 620);
    Pump([] { return false; }, 500);
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/checks-windows.png");
    anomaly->View()->StopDetection();
}

} // namespace

namespace {

TEST(BackplaneOptionsDialogTest, OpensOnTheSensitivityAndGivesTheChoice) {
    checks::ui::CBackplaneOptionsDialog dialog(2);
    EXPECT_EQ(dialog.windowTitle(), "Backplane Options");
    EXPECT_TRUE(dialog.Choice(2)->isChecked());
    EXPECT_EQ(dialog.Choice(1)->text(), "High");
    dialog.Choice(1)->click();
    EXPECT_EQ(dialog.Sensitivity(), 1);
}

} // namespace
