// The performance window in the main frame: File New of a chart, a run against the simulated board
// showing in the value boxes, the graphs and the counter, the save and a new window on the file, the
// setup list and dialog, the value mode, and closing while a run is under way.

#include "app_ui/UiFixture.h"
#include "display/ui/MinMaxGraphWnd.h"
#include "display/ui/TimeGraphWnd.h"
#include "performance/PerformanceSetupFile.h"
#include "performance/ui/CPerformanceChild.h"
#include "performance/ui/CPerformanceSetupDialog.h"
#include "performance/ui/CPerformanceView.h"
#include "performance/ui/PerformanceWindows.h"
#include "sim/SimPerformance.h"
#include "support/TempFolder.h"

#include <QTest>

#include <fstream>

namespace {

using namespace performance;
using performance::ui::CPerformanceChild;

class PerformanceWindowTest : public UiFixture {
protected:
    void SetUp() override {
        MakeFrame(sim::SimBoardConfig::ForModel("Osprey"), "SIM", false);
        frame->RunConnectSequence();
        ASSERT_TRUE(link->IsConnected());
        windows = std::make_unique<performance::ui::PerformanceWindows>(
            performance::ui::PerformanceWindowServices{*link, profile, messages, clock, folder.Path()},
            frame->Shell(), shell::kPerformanceDoc);
        frame->UpdateCommandStates();
    }
    void TearDown() override { windows.reset(); }

    CPerformanceChild* NewChart(shell::CommandId id) {
        frame->Action(id)->trigger();
        const auto frames = windows->Frames();
        return frames.empty() ? nullptr : frames.back();
    }
    // Sets the window's interval to `ms` as the setup dialog would.
    static void SetInterval(CPerformanceChild& child, int ms) {
        PerformanceSetup setup = child.Doc().Setup();
        setup.updateInterval = ms;
        child.Doc().ApplySetup(setup);
    }

    testsupport::TempFolder folder;
    std::unique_ptr<performance::ui::PerformanceWindows> windows;
};

TEST_F(PerformanceWindowTest, ARunShowsItsReadingsAndTheFileShowsThemAgain) {
    CPerformanceChild* child = NewChart(shell::CommandId::NewUtilization);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowTitle(), "Performance - Utilization");
    EXPECT_EQ(child->View()->Label(0)->text(), " Bus Busy : All");
    EXPECT_EQ(child->SampleBox()->text(), "00000000");
    SetInterval(*child, 20);

    QTest::mouseClick(child->StartButton(), Qt::LeftButton);
    EXPECT_TRUE(child->View()->Running());
    EXPECT_EQ(child->StatusPicture()->toolTip(), "Running");
    ASSERT_TRUE(Pump([&] {
        return child->Doc().Results().ResultCount() >= 5 && child->SampleBox()->text() != "00000000";
    }));
    ASSERT_TRUE(Pump([&] { return !child->View()->ValueBox(0)->text().isEmpty(); }));
    QTest::mouseClick(child->StopButton(), Qt::LeftButton);
    EXPECT_FALSE(child->View()->Running());
    EXPECT_EQ(child->StatusPicture()->toolTip(), "Stopped");
    EXPECT_FALSE(ports->Board().Find<sim::SimPerformance>()->Measuring());

    PerformanceResults& results = child->Doc().Results();
    const std::int64_t count = results.ResultCount();
    child->View()->TimeGraph()->Tick();
    EXPECT_EQ(child->SampleBox()->text(), QString::asprintf("%08lld", static_cast<long long>(count)));
    EXPECT_EQ(child->View()->TimeGraph()->Model().ShownCount(), static_cast<int>(count % 30));
    ASSERT_TRUE(child->View()->MinMaxGraph()->Model().BarOf(0));
    const QString busy = child->View()->ValueBox(0)->text();
    EXPECT_EQ(busy.toInt(), results.GetReading(0, count - 1));
    EXPECT_GT(busy.toInt(), 0);

    // File Save As writes the .per file; File Open shows it in a new window.
    const std::string path = (folder / "run.per").string();
    frame->Documents().askSavePath = [&](const QString&, const QString&, const QString&) {
        return QString::fromStdString(path);
    };
    frame->Action(shell::CommandId::FileSaveAs)->trigger();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(child->windowTitle(), "Performance - Utilization"); // never the file's name
    auto* opened = dynamic_cast<CPerformanceChild*>(frame->Documents().OpenPath(path));
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(&opened->Doc(), &child->Doc());
    opened->View()->TimeGraph()->Tick();
    EXPECT_EQ(opened->Doc().Results().ResultCount(), count);
    EXPECT_EQ(opened->SampleBox()->text(), child->SampleBox()->text());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(opened->View()->ValueBox(i)->text(), child->View()->ValueBox(i)->text()) << i;
        EXPECT_EQ(opened->View()->Label(i)->text(), child->View()->Label(i)->text()) << i;
        for (int n = 0; n < count; ++n)
            EXPECT_EQ(opened->Doc().Results().GetReading(i, n), results.GetReading(i, n));
    }
    EXPECT_EQ(opened->View()->TimeGraph()->Model().ShownCount(),
              child->View()->TimeGraph()->Model().ShownCount());
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PerformanceWindowTest, EveryChartKindHasItsTitleAndScale) {
    const std::pair<shell::CommandId, const char*> kinds[] = {
        {shell::CommandId::NewUtilization, "Performance - Utilization"},
        {shell::CommandId::NewTransferRate, "Performance - Transfer Rate"},
        {shell::CommandId::NewLatency, "Performance - Latency"},
        {shell::CommandId::NewBurstDistribution, "Performance - Burst Distribution"},
        {shell::CommandId::NewStatistics, "Performance - Statistics"},
    };
    for (const auto& [id, title] : kinds) {
        CPerformanceChild* child = NewChart(id);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->windowTitle(), title);
    }
    const auto frames = windows->Frames();
    EXPECT_EQ(frames[3]->View()->Label(1)->text(), " Cycle : Mem");
    EXPECT_EQ(frames[3]->View()->Label(4)->text(), "");
    EXPECT_EQ(frames[1]->View()->TimeGraph()->Model().scale.label, "MB/s");
    EXPECT_EQ(frames[1]->View()->TimeGraph()->Model().scale.Max(), 1000);
    EXPECT_EQ(frames[4]->View()->MinMaxGraph()->Model().scale.Max(), 100);
}

TEST_F(PerformanceWindowTest, ClosingWhileRunningStopsTheMeasurement) {
    CPerformanceChild* child = NewChart(shell::CommandId::NewTransferRate);
    ASSERT_NE(child, nullptr);
    SetInterval(*child, 10);
    child->View()->StartMeasurement();
    EXPECT_TRUE(child->Doc().IsModified()); // the readings are not saved yet
    ASSERT_TRUE(ports->Board().Find<sim::SimPerformance>()->Measuring());
    ASSERT_TRUE(Pump([&] { return child->Doc().Results().ResultCount() >= 2; }));
    messages.SetAnswer(platform::Answer::No);
    ASSERT_TRUE(child->close());
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Save changes to Performance?"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windows->Frames().empty());
    ASSERT_TRUE(Pump([&] { return !ports->Board().Find<sim::SimPerformance>()->Measuring(); }));
}

TEST_F(PerformanceWindowTest, TheSetupListLoadsAStoredSetupIntoTheDialog) {
    PerformanceSetup stored;
    stored.SetChartKind(0);
    stored.items[7].type = 0;
    stored.items[2].color = 0x0000FF;
    ASSERT_TRUE(PerformanceSetupFile(folder.Path()).Save(stored, "busy", messages));
    messages.Clear();

    CPerformanceChild* child = NewChart(shell::CommandId::NewUtilization);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->SetupList()->count(), 2);
    EXPECT_EQ(child->SetupList()->itemText(0), "<New>");
    EXPECT_EQ(child->SetupList()->itemText(1), "busy");

    bool shown = false;
    child->runSetupDialog = [&](performance::ui::CPerformanceSetupDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.Name()->text(), "busy");
        EXPECT_EQ(dialog.TypeList(7)->currentIndex(), 0);
        EXPECT_TRUE(dialog.LowButton(7)->text().isEmpty()); // "None" shows no addresses
        EXPECT_EQ(dialog.LowButton(0)->text(), "0000000000000000");
        EXPECT_EQ(dialog.HighButton(0)->text(), "ffffffffffffffff");
        dialog.askAddress = [](std::uint64_t& address) {
            address = 0x80000000;
            return true;
        };
        QTest::mouseClick(dialog.LowButton(0), Qt::LeftButton);
        dialog.Interval()->setCurrentIndex(dialog.Interval()->findText("40 ms"));
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    child->ChooseSetup("busy");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(child->Doc().IsModified());
    EXPECT_EQ(child->Doc().Setup().setupName, "busy");
    EXPECT_EQ(child->Doc().Setup().items[7].type, 0u);
    EXPECT_EQ(child->Doc().Setup().items[2].color, 0x0000FFu);
    EXPECT_EQ(child->Doc().Setup().items[0].lowAddress, 0x80000000u);
    EXPECT_EQ(child->Doc().Setup().updateInterval, 40);
    EXPECT_EQ(child->View()->Label(7)->text(), "");

    shown = false;
    child->ChooseSetup("gone");
    EXPECT_FALSE(shown);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Error loading performance setup gone."});
}

TEST_F(PerformanceWindowTest, SavingASetupAsksOnlyForAnEditedNameThatExists) {
    ASSERT_TRUE(PerformanceSetupFile(folder.Path()).Save(PerformanceSetup(), "old", messages));
    messages.Clear();
    PerformanceSetup setup;
    setup.setupName = "old";
    performance::PerformanceSetupFile files(folder.Path());
    performance::ui::CPerformanceSetupDialog dialog(setup, {}, files, messages);
    dialog.Save(); // the name it opened with: replaced without a question
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Saved performance setup."});
    messages.Clear();
    QTest::keyClicks(dialog.Name(), "x");
    dialog.Name()->setText("old");
    messages.SetAnswer(false);
    dialog.Save();
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"A setup already exists with the name old. Overwrite?"});
    messages.Clear();
    dialog.Name()->clear();
    dialog.Save();
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Please enter a name for this setup before saving."});
}

TEST_F(PerformanceWindowTest, ResizingKeepsTheRowsAndStretchesTheGraphsToTheHalves) {
    CPerformanceChild* child = NewChart(shell::CommandId::NewUtilization);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->size(), QSize(760, 400));
    frame->resize(1600, 1000);
    frame->show();
    for (const QSize size : {QSize(760, 400), QSize(1200, 700)}) {
        child->resize(size);
        QCoreApplication::processEvents();
        auto* view = child->View();
        const int w = view->width(), h = view->height();
        EXPECT_EQ(view->Label(0)->geometry(), QRect(50, 5, 200, 20));
        EXPECT_EQ(view->Label(7)->geometry(), QRect(410, 5 + 23 * 3, 200, 20));
        EXPECT_EQ(view->ValueBox(4)->geometry(), QRect(613, 5, 50, 20));
        EXPECT_EQ(view->TimeGraph()->geometry(), QRect(QPoint(10, 120), QPoint(w / 2 - 15, h - 40)));
        EXPECT_EQ(view->MinMaxGraph()->geometry(), QRect(QPoint(w / 2 + 15, 120), QPoint(w - 10, h - 40)));
        // The right-hand group of the tool bar keeps its distance from the right edge.
        const QWidget* valueList = child->ValueList();
        EXPECT_NEAR(child->widget()->width() - valueList->geometry().right(), 5, 3);
    }
}

TEST_F(PerformanceWindowTest, TheSetupDialogsPickersAndClear) {
    PerformanceSetup setup;
    setup.SetChartKind(2);
    performance::PerformanceSetupFile files(folder.Path());
    performance::ui::CPerformanceSetupDialog dialog(setup, {}, files, messages);
    EXPECT_EQ(dialog.TypeList(0)->count(), 5); // the latency types
    EXPECT_EQ(dialog.TypeList(3)->currentText(), "Arbitration");
    EXPECT_EQ(dialog.CycleList(0)->count(), 24);
    dialog.askColor = [](const QColor&) { return QColor(0x10, 0x20, 0x30); };
    dialog.askStyle = [](QWidget*) { return 3; };
    QTest::mouseClick(dialog.ColorButton(1), Qt::LeftButton);
    QTest::mouseClick(dialog.StyleButton(1), Qt::LeftButton);
    dialog.CycleList(1)->setCurrentIndex(dialog.CycleList(1)->findText("Cfg Wr"));
    dialog.TypeList(5)->setCurrentIndex(1);
    EXPECT_FALSE(dialog.LowButton(5)->text().isEmpty()); // a measured type shows its range
    dialog.Pie()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.Working().items[1].color, 0x302010u);
    EXPECT_EQ(dialog.Working().items[1].lineStyle, 3u);
    EXPECT_EQ(dialog.Working().items[1].cycle, 9u);
    EXPECT_EQ(dialog.Working().items[5].type, 1u);
    EXPECT_TRUE(dialog.Working().pieChart);
    dialog.Clear();
    EXPECT_EQ(dialog.Working().items[1].color, 0x0000FFu);
    EXPECT_EQ(dialog.Working().chartKind, 2); // the window's chart stays
    EXPECT_FALSE(dialog.Pie()->isChecked());
}

TEST_F(PerformanceWindowTest, TheValueModeIsKeptInTheSettings) {
    CPerformanceChild* child = NewChart(shell::CommandId::NewUtilization);
    ASSERT_NE(child, nullptr);
    for (std::int32_t v : {5, 10, 0})
        child->Doc().Results().AppendReading({v, v, v, v, v, v, v, v});
    child->View()->TakeReadings();
    EXPECT_EQ(child->View()->ValueBox(0)->text(), "0");
    child->ValueList()->setCurrentIndex(1);
    EXPECT_EQ(profile.GetInt(platform::keys::kDisplay, platform::keys::kPerfValueDisplay, -1), 1);
    EXPECT_EQ(child->View()->ValueBox(0)->text(), "5");
    child->ValueList()->setCurrentIndex(3);
    EXPECT_EQ(child->View()->ValueBox(3)->text(), "10");
}

} // namespace
