// The stimulus window through the main frame: File New, the level rows and their menus and dialogs,
// the pattern grids, Save and Open, and Start and Stop against the simulated board.

#include "app_ui/UiFixture.h"

#include "display/ui/PatternPane.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalRecords.h"
#include "sim/SimStimulus.h"
#include "stimulus/CStimulusDoc.h"
#include "stimulus/ui/CStimulusChild.h"
#include "stimulus/ui/CStimulusConditionDialog.h"
#include "stimulus/ui/CStimulusView.h"
#include "stimulus/ui/StimulusWindows.h"
#include "support/TempFolder.h"
#include "trace/TraceSetup.h"
#include "trace/ui/CTraceWizardDialog.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

namespace {

using shell::CommandId;
using stimulus::ui::CStimulusChild;
using stimulus::ui::CStimulusView;

class StimulusWindowTest : public UiFixture {
protected:
    void SetUp() override {
        MakeFrame(sim::SimBoardConfig::ForModel("Osprey"), "SIM", false);
        frame->RunConnectSequence();
        catalogs.BuildCatalogs(link->Capabilities());
        windows = std::make_unique<stimulus::ui::StimulusWindows>(
            stimulus::ui::StimulusWindowServices{*link, messages, catalogs}, frame->Shell(),
            shell::kStimulusDoc);
        simulated = ports->Board().Find<sim::SimStimulus>();
        frame->UpdateCommandStates();
    }
    void TearDown() override {
        windows.reset();
        frame.reset();
    }

    CStimulusChild* NewWindow() {
        QAction* action = frame->Action(CommandId::NewStimulus);
        EXPECT_NE(action, nullptr);
        if (!action || !action->isEnabled())
            return nullptr;
        action->trigger();
        return qobject_cast<CStimulusChild*>(frame->Documents().ActiveFrame());
    }
    static stimulus::CStimulusDoc& Doc(CStimulusChild* child) {
        return static_cast<stimulus::CStimulusDoc&>(child->GetDocument());
    }
    static QStringList MenuItems(QPushButton* button) {
        QStringList items;
        for (QAction* a : button->menu()->actions())
            items << a->text();
        return items;
    }
    static void Choose(QPushButton* button, const QString& item) {
        for (QAction* a : button->menu()->actions())
            if (a->text() == item)
                return a->trigger();
        ADD_FAILURE() << "no item " << item.toStdString();
    }
    // Polls as the window's timer does until the program has ended; the board's clock is the system's,
    // so at most a millisecond passes before its first clock.
    bool PollUntilIdle(CStimulusChild* child) {
        return Pump([&] {
            if (child->Running())
                child->PollStatus();
            return !child->Running();
        });
    }

    signals::SignalCatalogs catalogs;
    std::unique_ptr<stimulus::ui::StimulusWindows> windows;
    sim::SimStimulus* simulated = nullptr;
    testsupport::TempFolder folder{"stimulus-ui"};
};

TEST_F(StimulusWindowTest, FileNewShowsTheResetProgram) {
    CStimulusChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    CStimulusView* view = child->View();
    using C = CStimulusView;
    EXPECT_EQ(view->LevelButton(0, C::kIf)->text(), "All");
    EXPECT_EQ(view->LevelButton(0, C::kOccurs)->text(), "1");
    EXPECT_EQ(view->LevelButton(0, C::kThen)->text(), "Goto SL1");
    EXPECT_EQ(view->LevelButton(0, C::kElse)->text(), "Goto SL1");
    EXPECT_EQ(view->LevelButton(0, C::kStimulus)->text(), "S1");
    EXPECT_EQ(view->LevelButton(14, C::kIf)->text(), "None");
    EXPECT_EQ(view->LevelButton(14, C::kStimulus)->text(), "None");
    // A new pattern drives nothing: every single bit is a don't care.
    for (const auto& signal : Doc(child).Patterns())
        if (!signal->grouped && !signal->IsDecoded() && signal->dataIndex >= 0) {
            EXPECT_EQ(view->PatternGrid()->CellText(*signal, 0), "X") << signal->name;
        }
    EXPECT_EQ(child->StatePicture()->toolTip(), "Idle");
    EXPECT_TRUE(child->StartButton()->isEnabled());
}

// In a main window of its first size the new window lies inside the document area, its close button in
// sight; the rows and grids scroll inside it.
TEST_F(StimulusWindowTest, TheFirstSizeFitsTheMainWindowsDocumentArea) {
    frame->setGeometry(0, 0, 900, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    CStimulusChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    QApplication::processEvents();
    const QWidget* area = child->mdiArea()->viewport();
    EXPECT_TRUE(area->rect().contains(child->geometry()))
        << child->geometry().x() << "," << child->geometry().y() << " " << child->width() << "x"
        << child->height() << " in " << area->width() << "x" << area->height();
    EXPECT_GT(child->width(), area->width() / 2);
    auto* scroll = child->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->widget()->minimumSizeHint().height(), scroll->viewport()->height());
}

TEST_F(StimulusWindowTest, LevelButtonsEditTheLevel) {
    CStimulusChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    CStimulusView* view = child->View();
    using C = CStimulusView;
    EXPECT_EQ(MenuItems(view->LevelButton(2, C::kIf)),
              (QStringList{"None", "E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "All"}));
    QStringList patterns{"None"};
    for (int n = 1; n <= 15; ++n)
        patterns << QString("S%1").arg(n);
    EXPECT_EQ(MenuItems(view->LevelButton(2, C::kStimulus)), patterns);

    Choose(view->LevelButton(2, C::kIf), "E3");
    Choose(view->LevelButton(2, C::kStimulus), "S12");
    view->askOccurs = [](long current) -> std::optional<long> { return current + 255; };
    QTest::mouseClick(view->LevelButton(2, C::kOccurs), Qt::LeftButton);
    view->askAction = [](const stimulus::StimulusAction&) -> std::optional<stimulus::StimulusAction> {
        return stimulus::StimulusAction{2, 5, 1};
    };
    QTest::mouseClick(view->LevelButton(2, C::kThen), Qt::LeftButton);
    view->askAction = [](const stimulus::StimulusAction&) -> std::optional<stimulus::StimulusAction> {
        return std::nullopt; // cancelled
    };
    QTest::mouseClick(view->LevelButton(2, C::kElse), Qt::LeftButton);

    EXPECT_EQ(view->LevelButton(2, C::kIf)->text(), "E3");
    EXPECT_EQ(view->LevelButton(2, C::kStimulus)->text(), "S12");
    EXPECT_EQ(view->LevelButton(2, C::kOccurs)->text(), "256");
    EXPECT_EQ(view->LevelButton(2, C::kThen)->text(), "Goto SL3, Dur 5");
    EXPECT_EQ(view->LevelButton(2, C::kElse)->text(), "Goto SL1");
    const trace::TraceLevel& level = Doc(child).Level(2);
    EXPECT_EQ(level.ifCondition.Token(15), 3);
    EXPECT_EQ(level.stimulusNumber, 12);
    EXPECT_TRUE(Doc(child).IsModified());
}

TEST_F(StimulusWindowTest, ConditionDialogChecksDurationAndWait) {
    stimulus::ui::CStimulusConditionDialog dialog({15, 3, 4}, messages);
    EXPECT_EQ(dialog.windowTitle(), "Stimulus Condition");
    ASSERT_EQ(dialog.GotoList()->count(), 16);
    EXPECT_EQ(dialog.GotoList()->item(0)->text(), "Goto SL1");
    EXPECT_EQ(dialog.GotoList()->item(15)->text(), "STOP");
    EXPECT_EQ(dialog.GotoList()->currentRow(), 15);
    dialog.DurationEdit()->setText("0");
    dialog.accept();
    dialog.DurationEdit()->setText("255");
    dialog.WaitEdit()->setText("256");
    dialog.accept();
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Duration must be between 1 and 255",
                                                             "Wait must be between 1 and 255."}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.WaitEdit()->setText("9");
    dialog.GotoList()->setCurrentRow(6);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Action(), (stimulus::StimulusAction{6, 255, 9}));
}

TEST_F(StimulusWindowTest, SaveAndOpenThroughTheWindowsButtons) {
    CStimulusChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    Doc(child).SetStimulusNumber(6, 11);
    const std::string path = (folder / "window.stm").string();
    child->askPath = [&](bool save) {
        EXPECT_TRUE(save);
        return path;
    };
    QTest::mouseClick(child->findChild<QPushButton*>("save"), Qt::LeftButton);
    EXPECT_FALSE(Doc(child).IsModified());
    EXPECT_EQ(child->windowTitle(), "window");

    Doc(child).SetStimulusNumber(6, 2);
    child->askPath = [&](bool save) {
        EXPECT_FALSE(save);
        return path;
    };
    QTest::mouseClick(child->findChild<QPushButton*>("open"), Qt::LeftButton);
    EXPECT_EQ(child->View()->LevelButton(6, CStimulusView::kStimulus)->text(), "S11");

    // File Open makes a window of its own.
    frame->Documents().askOpenPath = [&](const QString&, const QString&, const QString&) {
        return QString::fromStdString(path);
    };
    frame->Action(CommandId::FileOpen)->trigger();
    EXPECT_TRUE(messages.Messages().empty()) << ::testing::PrintToString(messages.Messages());
    EXPECT_EQ(windows->Frames().size(), 2u);
}

TEST_F(StimulusWindowTest, StartRunsTheProgramOnTheBoardUntilStop) {
    CStimulusChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    simulated->SetClocksPerSecond(1e6);
    // SL1 as reset drives S1 on every clock and stays: it runs until stopped.
    QTest::mouseClick(child->StartButton(), Qt::LeftButton);
    ASSERT_TRUE(child->Running()) << ::testing::PrintToString(messages.Messages());
    EXPECT_EQ(child->StatePicture()->toolTip(), "Running");
    EXPECT_FALSE(child->StartButton()->isEnabled());
    EXPECT_TRUE(child->PollTimer().isActive());
    EXPECT_EQ(child->PollTimer().interval(), 400);
    child->PollStatus();
    EXPECT_TRUE(simulated->Running());

    QTest::mouseClick(child->StopButton(), Qt::LeftButton);
    EXPECT_FALSE(child->Running());
    EXPECT_FALSE(child->PollTimer().isActive());
    EXPECT_EQ(child->StatePicture()->toolTip(), "Idle");
    EXPECT_FALSE(simulated->Running());
    EXPECT_TRUE(messages.Messages().empty()) << ::testing::PrintToString(messages.Messages());
}

TEST_F(StimulusWindowTest, ClosingTheWindowStopsItsProgram) {
    CStimulusChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    simulated->SetClocksPerSecond(1);
    child->StartStimulus();
    ASSERT_TRUE(simulated->Running());
    Doc(child).SetModified(false); // no save question
    child->close();
    EXPECT_FALSE(simulated->Running());
    EXPECT_TRUE(messages.Messages().empty()) << ::testing::PrintToString(messages.Messages());
}

TEST_F(StimulusWindowTest, TheStatePictureReturnsToIdleAtStop) {
    CStimulusChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    simulated->SetClocksPerSecond(1e6);
    Doc(child).SetThenAction(0, {stimulus::kStopLevel, 3, 1});
    child->StartStimulus();
    ASSERT_TRUE(child->Running());
    ASSERT_TRUE(PollUntilIdle(child));
    EXPECT_EQ(child->StatePicture()->toolTip(), "Idle");
    EXPECT_FALSE(child->PollTimer().isActive());
    EXPECT_TRUE(child->StartButton()->isEnabled());
    EXPECT_EQ(simulated->CurrentLevel(), stimulus::kStopLevel);
}

TEST_F(StimulusWindowTest, DemoModeEndsAtTheFirstTick) {
    CStimulusChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    link->EnterDemoMode("test");
    messages.Clear();
    child->StartStimulus();
    ASSERT_TRUE(child->Running());
    child->PollStatus();
    EXPECT_FALSE(child->Running());
    EXPECT_EQ(child->StatePicture()->toolTip(), "Idle");
    EXPECT_TRUE(messages.Messages().empty());
}

} // namespace

// For a look at the windows on a real screen (run under Xvfb with QT_QPA_PLATFORM=xcb and
// --gtest_also_run_disabled_tests): the main frame with a running stimulus program, then the setup
// wizard over it, each held for QUILLON_SHOT_MS milliseconds while the screen is captured.
namespace {

int ShotMs() {
    return qEnvironmentVariableIsSet("QUILLON_SHOT_MS") ? qEnvironmentVariableIntValue("QUILLON_SHOT_MS") : 0;
}

TEST_F(StimulusWindowTest, DISABLED_Screenshots) {
    frame->setGeometry(0, 0, 1600, 1000);
    frame->show();
    CStimulusChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    child->showMaximized();
    stimulus::CStimulusDoc& doc = Doc(child);
    for (auto& signal : doc.Patterns())
        if (signal->baseName == "AD" && signal->bitIndex >= 0 && signal->bitIndex < 8) {
            signal->SetDataBit(0, ((0xA5 >> signal->bitIndex) & 1) != 0);
            signal->SetMaskBit(0, true);
            signal->SetDataBit(1, ((0x3C >> signal->bitIndex) & 1) != 0);
            signal->SetMaskBit(1, true);
        }
    // As the file reader does: the groups take their members' new values.
    signals::FinishReadList(doc.Patterns());
    doc.PatternsEdited();
    trace::EventExpression e1;
    e1.SetToken(15, 1);
    doc.SetIfCondition(0, e1);
    doc.SetOccurs(0, 5);
    doc.SetThenAction(0, {1, 10, 1});
    doc.SetIfCondition(1, trace::EventExpression::All());
    doc.SetOccurs(1, 200);
    doc.SetThenAction(1, {2, 20, 5});
    doc.SetElseAction(1, {1, 1, 1});
    doc.SetStimulusNumber(1, 2);
    doc.SetIfCondition(2, trace::EventExpression::All());
    doc.SetThenAction(2, {stimulus::kStopLevel, 1, 1});
    simulated->SetClocksPerSecond(1);
    child->StartStimulus();
    Pump([] { return false; }, ShotMs());

    trace::TraceSetup setup;
    setup.Reset(catalogs, link->Capabilities());
    trace::ui::CTraceWizardDialog wizard(setup, catalogs, link->Capabilities(), messages, frame.get());
    wizard.CycleButtons(0)->button(0)->click();
    wizard.DirectionButtons(0)->button(1)->click();
    wizard.AddressEdit(0)->setText("80001000");
    wizard.DataEdit(0)->setText("1x00 to 2000");
    wizard.show();
    Pump([] { return false; }, ShotMs());
    child->StopStimulus();
}

} // namespace
