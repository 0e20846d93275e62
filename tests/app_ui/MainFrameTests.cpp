/*
 * Drives the application's main frame against a simulated board and checks what a user would see:
 * enabled items, status panes, messages, tool bar and opened windows. Each frame test describes a
 * board, hands it to MakeFrame and, where the link matters, calls RunConnectSequence before
 * reading the result. Item states follow from the board and from the installed window types, so
 * tests that read them after connecting call UpdateCommandStates first. The last test needs no
 * frame and checks that profiles with different instance names keep their values apart.
 */
#include "UiFixture.h"

#include "app/CommandLine.h"
#include "app/ui/CSerialTestDialog.h"
#include "link/BoardModel.h"
#include "platform/ui/QtProfile.h"
#include "shell/ui/HelpPages.h"

#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace analyzer;
using enum shell::CommandId;

namespace {

// Both arguments replace the bus settings that the model preset brought along. Board("Harrier",
// 0x02, 20), for example, is later shown as 2eSST at 20 MHz.
sim::SimBoardConfig Board(const char* model, std::uint8_t code = 0, std::uint8_t frequency = 33) {
    sim::SimBoardConfig board = sim::SimBoardConfig::ForModel(model);
    board.busConfig = {code, frequency};
    return board;
}

class MainFrameTest : public UiFixture {};

TEST_F(MainFrameTest, NewItemsFollowTheModelAndTheMasterLock) {
    const struct {
        const char* model;
        std::uint8_t code;
        // newMaster, newConfiguration, newStimulus, newTarget, newCompliance, newAnomaly, newBackplane
        bool expected[7];
    } cases[] = {
        {"Kestrel", 0x00, {true, true, true, false, false, false, false}},
        {"Kite", 0x00, {false, true, true, false, false, false, true}},
        {"Shrike", 0x00, {false, true, true, false, false, false, true}},
        {"Skua", 0x00, {true, true, true, true, false, false, true}},
        {"Merlin", 0x00, {true, true, true, false, false, true, true}},
        {"Plover", 0x00, {true, true, true, false, false, true, true}},
        {"Osprey", 0x80, {false, false, false, true, true, true, false}}, // master lock set
    };
    // The order must match the columns of expected, because the loop below pairs the two arrays by
    // index.
    const shell::CommandId items[7] = {NewMaster,     NewConfiguration,    NewStimulus,     NewTarget,
                                       NewCompliance, NewAnomalyDetection, NewBackplaneTest};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // The old frame goes before its link is closed and the templates are emptied, so that a
        // row inherits neither the window types nor the connection of the row before. The link is
        // tested first because it may still be null when no frame has been made.
        frame.reset();
        if (link)
            link->Close();
        templates = {};
        MakeFrame(Board(c.model, c.code));
        // New State stays disabled without this type, and the checks after the loop expect it
        // enabled for every row.
        InstallTraceType();
        frame->RunConnectSequence();
        frame->UpdateCommandStates();
        // The index is printed on failure and, together with the traced model, names the cell:
        // Skua with 3 is NewTarget, expected to be enabled.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Enabled(items[i]), c.expected[i]) << i;
        EXPECT_TRUE(Enabled(NewUtilization));
        EXPECT_TRUE(Enabled(NewStatistics));
        EXPECT_TRUE(Enabled(NewState));
        EXPECT_TRUE(Enabled(BusConfiguration));
    }
    // The frame of the last row is still alive here. That row is the Osprey with code 0x80, so its
    // lock must show in the pane.
    EXPECT_EQ(frame->PaneText(4), "Master Lock");
}

TEST_F(MainFrameTest, TypesWithoutWindowsKeepTheirNewItemsDisabled) {
    // With false as the last argument the types have no windows to make, so even a connected board
    // must not enable their items.
    MakeFrame(Board("Osprey"), "SIM", false);
    frame->RunConnectSequence();
    frame->UpdateCommandStates();
    for (shell::CommandId item :
         {NewState, NewWaveform, NewMaster, NewUtilization, NewTarget, NewCompliance, NewAnomalyDetection,
          NewBackplaneTest, NewStimulus, NewConfiguration, FileOpen, FileSave})
        EXPECT_FALSE(Enabled(item)) << static_cast<int>(item);
    // A disabled QAction does not emit triggered, so this must leave the MDI area empty.
    frame->Action(NewMaster)->trigger();
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
}

TEST_F(MainFrameTest, NewItemsOpenTheirTypes) {
    MakeFrame(Board("Osprey"));
    frame->RunConnectSequence();
    frame->UpdateCommandStates();
    frame->Action(NewBurstDistribution)->trigger();
    frame->Action(NewTarget)->trigger();
    frame->Action(NewBackplaneTest)->trigger();
    // The type numbers are recorded in the order of the triggers: burst distribution 1, target 6,
    // backplane test 8.
    EXPECT_EQ(created, (std::vector<int>{1, 6, 8}));
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 3);
}

TEST_F(MainFrameTest, StatusBarAfterConnectingToAHarrierIn2eSst) {
    MakeFrame(Board("Harrier", 0x02, 20));
    // Before the link is opened: no model, PCI, 0 MHz.
    EXPECT_EQ(frame->PaneText(1), "");
    EXPECT_EQ(frame->PaneText(2), "PCI");
    EXPECT_EQ(frame->PaneText(3), "0 MHz");
    frame->RunConnectSequence();
    EXPECT_EQ(frame->PaneText(0), "");
    EXPECT_EQ(frame->PaneText(1), "Harrier-1");
    EXPECT_EQ(frame->PaneText(2), "2eSST");
    EXPECT_EQ(frame->PaneText(3), "20 MHz");
    EXPECT_EQ(frame->PaneText(4), "");
    // A connect that falls back to demo mode leaves a message, so an empty list confirms the
    // normal path.
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(catalogBuilds, 1); // the catalogs follow the board after every connect
}

TEST_F(MainFrameTest, StatusBarInDemoMode) {
    MakeFrame(Board("Osprey"), "COM7"); // nothing answers there
    frame->RunConnectSequence();
    EXPECT_TRUE(link->IsDemoMode());
    // The count is asserted because element 0 is read next. In the text COM7 becomes /dev/ttyS6,
    // since COM numbers start at 1 and ttyS numbers at 0.
    ASSERT_EQ(messages.Messages().size(), 1u);
    // The message names the port, why it failed and the menu item as it is.
    EXPECT_EQ(
        messages.Messages()[0],
        "Unable to establish communications with the analyzer on COM7 (/dev/ttyS6): the system has no "
        "such serial port.\nGo to Utilities > Board Setup to select the proper interface.\nProgram will "
        "run in DEMO mode.");
    // Demo mode takes the place of the model name. The bus panes keep the values they show before
    // any connect, PCI and 0 MHz, and nothing of the configured Osprey appears.
    EXPECT_EQ(frame->PaneText(1), "Demo Mode");
    EXPECT_EQ(frame->PaneText(2), "PCI");
    EXPECT_EQ(frame->PaneText(3), "0 MHz");
    EXPECT_EQ(frame->PaneText(4), "");
}

TEST_F(MainFrameTest, NoInterfaceOpensNothingAndStaysOutOfDemoMode) {
    MakeFrame(Board("Osprey"), "<None>");
    frame->RunConnectSequence();
    EXPECT_FALSE(link->IsDemoMode());
    EXPECT_FALSE(link->IsConnected());
    EXPECT_TRUE(messages.Messages().empty());
    // No command was started on the simulated board, so choosing no interface means no attempt at
    // all, not an attempt that failed quietly.
    EXPECT_EQ(ports->Board().CommandStarts(), 0);
    EXPECT_EQ(frame->PaneText(2), "PCI");
}

TEST_F(MainFrameTest, ATypesOwnNewRulesThroughTheMenu) {
    MakeFrame(Board("Osprey"));
    frame->RunConnectSequence();
    // Until the trace windows plug in, State and Waveform are disabled and do nothing.
    frame->UpdateCommandStates();
    EXPECT_FALSE(Enabled(NewState));
    frame->Action(NewState)->trigger();
    EXPECT_FALSE(liveViews[1]);
    InstallTraceType();
    EXPECT_TRUE(Enabled(NewState));
    // From here each item depends on its own live view: opening State disables only New State, and
    // New Waveform stays enabled until it has been triggered as well.
    frame->Action(NewState)->trigger();
    EXPECT_TRUE(liveViews[1]);
    EXPECT_FALSE(Enabled(NewState));
    EXPECT_TRUE(Enabled(NewWaveform));
    frame->Action(NewWaveform)->trigger();
    EXPECT_FALSE(Enabled(NewWaveform));
    // The live views only set flags in the fixture, so neither trigger may have added a subwindow.
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
}

TEST_F(MainFrameTest, FrameSizeToolBarAndAbout) {
    MakeFrame(Board("Osprey"));
    // The offscreen screen is 800 x 600.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame wants 900 x 600 but is limited to the available screen: at 800 x 600 the minimum
    // gives a width of 800 and a height of 600.
    EXPECT_EQ(frame->width(), std::min(900, screen.width()));
    EXPECT_EQ(frame->height(), std::min(600, screen.height()));
    // The exact position is checked only at the offscreen size, because on a real desktop the
    // place can differ.
    if (screen.size() == QSize(800, 600)) {
        EXPECT_EQ(frame->geometry(), QRect(0, 0, 800, 600));
    }
    EXPECT_EQ(frame->windowTitle(), "Quillon!");

    auto* bar = frame->findChild<QToolBar*>("mainToolBar");
    ASSERT_NE(bar, nullptr);
    QStringList tips;
    // Separators become a bar in the list, so the grouping is checked as well as the order. An
    // action that has no QToolButton is skipped, and the button's own tip is used only where the
    // action has none.
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            tips << "|";
        else if (auto* w = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
            tips << (a->toolTip().isEmpty() ? w->toolTip() : a->toolTip());
    }
    EXPECT_EQ(tips.join(","),
              "New,Open,Save,|,Cut,Copy,Paste,|,Print,|,State,Waveform,Master,Stimulus,Target,"
              "Performance,Compliance Tests,Anomaly Detection,Backplane Test,|,Jump to Trigger,"
              "Jump to Marker,Jump to Marker,Jump to Start,Jump to End,|,Zoom In,Zoom Out,|,"
              "Search Pattern,Search Forward,Search Backward,|,Filter,Compare,|,Help Contents");
    QStringList menus;
    for (QAction* a : frame->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus.join(","), "&File,&Edit,&View,&Utilities,&Window,&Help");
}

// Utilities > Serial Test talks to the connected board: the frame typed goes out as it is and the
// board's acknowledgement comes back.
TEST_F(MainFrameTest, SerialTestReachesTheConnectedBoard) {
    MakeFrame(Board("Osprey"));
    frame->RunConnectSequence();
    ASSERT_TRUE(link->IsConnected());
    std::string received;
    // The trigger below blocks in the modal dialog, so this work is queued beforehand and runs
    // inside the dialog's own event loop. The closing reject() ends that loop; without it the test
    // would hang. If another window is active, nothing is received and the final check fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<app::ui::CSerialTestDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->Input()->setText("0a 00");
        dialog->Send();
        // The first item is read only when Pump reports that one has arrived, so a silent board
        // gives an empty string and not a null item.
        if (Pump([&] { return dialog->Received()->count() > 0; }))
            received = dialog->Received()->item(0)->text().toStdString();
        dialog->reject();
    });
    frame->Action(SerialTest)->trigger();
    // Only the first byte of the answer is compared, with its trailing space, so the rest may
    // vary. The whole text is printed on failure.
    EXPECT_EQ(received.substr(0, 3), "2a ") << received;
}

TEST_F(MainFrameTest, HelpContentsOpensTheUserGuide) {
    MakeFrame(Board("Osprey"));
    // Pages recorded earlier would spoil the exact count below.
    OpenedHelpPages().clear();
    frame->Action(HelpContents)->trigger();
    ASSERT_EQ(OpenedHelpPages().size(), 1);
    EXPECT_TRUE(OpenedHelpPages()[0].endsWith("/index.html"));
    EXPECT_TRUE(QFileInfo::exists(OpenedHelpPages()[0])) << OpenedHelpPages()[0].toStdString();
    // Every page a window names exists.
    for (const QString& page :
         {shell::ui::help::kMainWindow, shell::ui::help::kBoardSetup, shell::ui::help::kBoardInfo,
          shell::ui::help::kSerialTest, shell::ui::help::kFirmware, shell::ui::help::kBusConfiguration,
          shell::ui::help::kDisplayProperties, shell::ui::help::kNewTraceWindow,
          shell::ui::help::kValueDialog})
        EXPECT_TRUE(QFileInfo::exists(shell::ui::HelpFolder() + "/" + page)) << page.toStdString();
}

TEST(InstanceSettings, AnInstanceNameKeepsSettingsApart) {
    platform::QtProfile plain(app::ApplicationName(""));
    // Parse takes the instance name out of "-lab2" and ApplicationName adds it to the program's
    // name. The result must equal "Quillon!-lab2", which is used further down to reach the same
    // settings.
    platform::QtProfile lab(app::ApplicationName(app::CommandLine::Parse({"-lab2"}).instanceName));
    EXPECT_NE(plain.FileName(), lab.FileName());
    lab.SetString("Setup", "ComPort", "COM3");
    lab.SetInt("Setup", "BaudRate", 9600);
    // The values are written out before other profile objects read them.
    lab.Sync();
    // The defaults passed here differ from the values stored by lab, so a shared store would show
    // up as COM3 or 9600.
    EXPECT_EQ(plain.GetString("Setup", "ComPort", "USB"), "USB");
    EXPECT_EQ(plain.GetInt("Setup", "BaudRate", 57600), 57600);
    // A separate object opened by the full name must find what lab stored, which shows that the
    // values do not live in the lab object alone.
    platform::QtProfile again("Quillon!-lab2");
    EXPECT_EQ(again.GetString("Setup", "ComPort", ""), "COM3");
    EXPECT_EQ(again.GetInt("Setup", "BaudRate", 0), 9600);
    EXPECT_TRUE(again.FileName().contains("Haldenware"));
}

} // namespace
