// The Master and Target windows driven as a user drives them: Go and Stop on the strip, the results
// list, the data view, the layout per board, Options, Save and Load, against the simulated board.

#include "display/ui/CHexDataView.h"
#include "display/ui/CValueDialog.h"
#include "exerciser/MasterFile.h"
#include "exerciser/ui/CMasterChild.h"
#include "exerciser/ui/CMasterOptionsDialog.h"
#include "exerciser/ui/CMasterView.h"
#include "exerciser/ui/CRunStrip.h"
#include "exerciser/ui/CTargetChild.h"
#include "exerciser/ui/CTargetView.h"
#include "exerciser/ui/CValueField.h"
#include "exerciser/ui/ExerciserWindows.h"
#include "link/LinkFixture.h"
#include "platform/ui/QtUiDispatcher.h"
#include "platform/ui/WindowManager.h"
#include "shell/DocumentTypes.h"
#include "shell/ui/Shell.h"
#include "sim/SimMaster.h"
#include "sim/SimTarget.h"
#include "sim/StandardBoard.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

namespace {

using namespace exerciser;
using exerciser::ui::CMasterChild;
using exerciser::ui::CTargetChild;

const analyzer::BoardCapabilities kPci{2, false, 0, 32};
const analyzer::BoardCapabilities kPciX{2, false, 1, 64};
const analyzer::BoardCapabilities kVme{5, false, 2, 32};
constexpr std::uint64_t kMemory = 0x90000000;

bool Pump(const std::function<bool()>& done, int limitMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class ExerciserWindowTest : public linktest::LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        ConnectPacket();
        sim::EquipStandardBoard(*board);
        services.emplace(ui::ExerciserWindowServices{*link, profile, messages, dispatcher});
    }
    void TearDown() override {
        masterFrame.reset();
        targetFrame.reset();
        link->Close();
        QApplication::processEvents();
    }

    CMasterChild& Master(const analyzer::BoardCapabilities& kind = kPci) {
        caps = kind;
        masterDoc = std::make_unique<CMasterDoc>([this] { return caps; });
        masterFrame = std::make_unique<CMasterChild>(*masterDoc, *services);
        masterFrame->show();
        return *masterFrame;
    }
    CTargetChild& Target() {
        targetDoc = std::make_unique<CTargetDoc>([this] { return caps; });
        targetFrame = std::make_unique<CTargetChild>(*targetDoc, *services);
        targetFrame->show();
        return *targetFrame;
    }
    ui::CMasterView& View() { return *masterFrame->View(); }
    bool Idle() { return link->IsIdle() && !View().Run().Running(); }
    void Go() {
        masterFrame->Strip()->Go()->click();
        ASSERT_TRUE(Pump([&] { return Idle(); }));
    }
    QStringList Results() {
        QStringList rows;
        for (int i = 0; i < View().Results()->count(); ++i)
            rows << View().Results()->item(i)->text();
        return rows;
    }
    MasterCommand Range(MasterOperation op, std::uint64_t start, std::uint64_t end) {
        MasterCommand command;
        command.command = static_cast<int>(op);
        command.start = start;
        command.end = end;
        command.dataValue = 0x8877665544332211;
        return command;
    }

    platform::QtUiDispatcher dispatcher;
    // Made once the link is (in SetUp).
    std::optional<ui::ExerciserWindowServices> services;
    analyzer::BoardCapabilities caps = kPci;
    std::unique_ptr<CMasterDoc> masterDoc;
    std::unique_ptr<CTargetDoc> targetDoc;
    std::unique_ptr<CMasterChild> masterFrame;
    std::unique_ptr<CTargetChild> targetFrame;
    testsupport::TempFolder folder;
};

TEST_F(ExerciserWindowTest, GoShowsEachResultAndTheDataRead) {
    Master();
    masterDoc->SetCommand(Range(MasterOperation::Write, kMemory, kMemory + 0x3F));
    Go();
    bool sawActive = false;
    QObject::connect(masterFrame->View(), &ui::CMasterView::RunStateChanged,
                     [&](bool active) { sawActive |= active; });
    masterDoc->SetCommand(Range(MasterOperation::Read, kMemory, kMemory + 0x3F));
    EXPECT_EQ(View().CommandChoice()->currentText(), "Read");
    Go();
    EXPECT_TRUE(sawActive);
    EXPECT_EQ(masterFrame->Strip()->IndicatorText(), "IDLE");
    EXPECT_EQ(Results(), (QStringList{"Pass", "Pass"}));
    EXPECT_EQ(View().Results()->currentRow(), 1);
    const std::string line = View().DataView()->LineText(0);
    EXPECT_NE(line.find("90000000"), std::string::npos) << line;
    EXPECT_NE(line.find("11 22 33 44 55 66 77 88"), std::string::npos) << line;

    // An address where nothing answers.
    masterDoc->SetCommand(Range(MasterOperation::Read, 0x70000000, 0x70000003));
    Go();
    EXPECT_EQ(Results(), (QStringList{"No Device Select", "Fail"}));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ExerciserWindowTest, StopEndsARunAndClosingSendsNothingMore) {
    Master();
    board->Find<sim::SimMaster>()->SetTransferMs(1'000'000);
    masterDoc->SetCommand(Range(MasterOperation::Read, kMemory, kMemory + 0xFFF));
    masterFrame->Strip()->Go()->click();
    ASSERT_TRUE(Pump([&] { return masterFrame->Strip()->Active(); }));
    masterFrame->Strip()->Stop()->click();
    EXPECT_EQ(masterFrame->Strip()->IndicatorText(), "IDLE");
    ASSERT_TRUE(Pump([&] { return link->IsIdle(); }));
    auto functions = board->Functions();
    EXPECT_EQ(functions.back(), analyzer::BoardFunction::ExerciserStop);

    masterFrame->Strip()->Go()->click();
    ASSERT_TRUE(Pump([&] { return masterFrame->Strip()->Active(); }));
    masterFrame.reset(); // the window closes during the run
    ASSERT_TRUE(Pump([&] { return link->IsIdle(); }));
    // The poll timer went with the window; what the link still completes finds no run to go on with.
    const std::size_t sent = board->ReceivedBytes().size();
    QApplication::processEvents();
    ASSERT_TRUE(Pump([&] { return link->IsIdle(); }));
    EXPECT_EQ(board->ReceivedBytes().size(), sent);
    EXPECT_NE(board->Functions().back(), analyzer::BoardFunction::ExerciserStop);
}

TEST_F(ExerciserWindowTest, LayoutFollowsTheBoard) {
    struct Case {
        analyzer::BoardCapabilities board;
        const char* spaceLabel;
        bool attributes;
        int commands;
        int width;
    };
    const Case cases[] = {
        {kPci, "Space", false, 5, 600}, {kPciX, "Space", true, 6, 840}, {kVme, "AM", false, 5, 600}};
    for (const Case& c : cases) {
        Master(c.board);
        EXPECT_EQ(View().SpaceLabel()->text(), c.spaceLabel);
        EXPECT_EQ(View().AttributeGroup()->isVisibleTo(masterFrame.get()), c.attributes);
        EXPECT_EQ(View().CommandChoice()->count(), c.commands);
        EXPECT_EQ(masterFrame->width(), c.width);
        EXPECT_EQ(masterFrame->windowTitle(), "Master");
    }
    // A bus configuration changed under an open window is taken when the view is next drawn.
    caps = kPciX;
    ASSERT_TRUE(View().isVisible());
    View().repaint();
    QApplication::processEvents();
    EXPECT_TRUE(View().AttributeGroup()->isVisibleTo(masterFrame.get()));
    EXPECT_EQ(View().CommandChoice()->count(), 6);
    caps = kPci;
    View().repaint();
    EXPECT_EQ(View().CommandChoice()->count(), 5);

    // The Type choice shows the value, the file or neither.
    const std::pair<int, std::pair<bool, bool>> types[] = {
        {0, {true, false}}, {1, {false, true}}, {2, {false, false}}};
    for (const auto& [type, shown] : types) {
        View().DataTypeChoice()->setCurrentIndex(type);
        EXPECT_EQ(View().ValueField()->isVisibleTo(masterFrame.get()), shown.first) << type;
        EXPECT_EQ(View().FileField()->isVisibleTo(masterFrame.get()), shown.second) << type;
        EXPECT_EQ(masterDoc->Command().dataType, type);
    }
}

TEST_F(ExerciserWindowTest, OptionsOnlyOnTheVmeFamily) {
    Master(kPci);
    View().Button("&Options")->click();
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"No options are available."});
    Master(kVme);
    int offered = -2;
    View().askBusRequestLevel = [&](int selection) -> std::optional<int> {
        offered = selection;
        return 3;
    };
    View().Button("&Options")->click();
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(masterDoc->Command().busRequestLevel, 8u);
    View().askBusRequestLevel = [](int) -> std::optional<int> { return -1; };
    View().Button("&Options")->click();
    EXPECT_EQ(masterDoc->Command().busRequestLevel, 8u);
}

TEST_F(ExerciserWindowTest, MasterOptionsDialogShowsTheLowestLevelSet) {
    for (const auto& [mask, selection] :
         std::vector<std::pair<std::uint32_t, int>>{{8, 3}, {0x0A, 1}, {0, -1}}) {
        ui::CMasterOptionsDialog dialog(BusRequestSelection(mask));
        EXPECT_EQ(dialog.windowTitle(), "Master Options");
        EXPECT_EQ(dialog.Levels()->count(), 4);
        EXPECT_EQ(dialog.Levels()->itemText(2), "Level 2");
        EXPECT_EQ(dialog.Levels()->currentIndex(), selection) << mask;
    }
}

TEST_F(ExerciserWindowTest, TargetLayoutOnTheVmeFamily) {
    caps = kVme;
    Target();
    auto* view = targetFrame->View();
    EXPECT_TRUE(view->findChild<ui::CValueField*>() != nullptr);
    const auto labels = view->findChildren<QLabel*>();
    bool amShown = false, spaceShown = false;
    for (const QLabel* label : labels) {
        amShown |= label->text() == "AM" && label->isVisibleTo(targetFrame.get());
        spaceShown |= label->text() == "Space" && label->isVisibleTo(targetFrame.get());
    }
    EXPECT_TRUE(amShown);
    EXPECT_FALSE(spaceShown);
    EXPECT_EQ(targetFrame->size(), QSize(600, 400));
}

// Answers the Value dialog that the next click opens: types `digits` from the first digit on and
// presses OK, or Cancel when `digits` is empty.
void AnswerValueDialog(const std::string& digits) {
    QTimer::singleShot(0, [digits] {
        auto* dialog = qobject_cast<display::ui::CValueDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (digits.empty())
            return dialog->reject();
        dialog->Editor().Home();
        for (const char c : digits)
            dialog->Editor().Type(c);
        dialog->accept();
    });
}

TEST_F(ExerciserWindowTest, ValueFieldsEditThroughTheValueDialog) {
    Master(kVme);
    AnswerValueDialog("00000000900000FF");
    QTest::mouseClick(View().EndField(), Qt::LeftButton);
    EXPECT_EQ(View().EndField()->text(), "00000000 900000FF");
    EXPECT_EQ(masterDoc->Command().end, 0x900000FFu);
    AnswerValueDialog("");
    QTest::mouseClick(View().EndField(), Qt::LeftButton);
    EXPECT_EQ(masterDoc->Command().end, 0x900000FFu);

    // The address modifier is a 6-bit field of two digits.
    auto* modifier = View().findChildren<ui::CValueField*>().front();
    ASSERT_EQ(modifier->Bits(), kAddressModifierBits);
    AnswerValueDialog("3D");
    QTest::mouseClick(modifier, Qt::LeftButton);
    EXPECT_EQ(modifier->text(), "3D");
    EXPECT_EQ(masterDoc->Command().addressModifier, 0x3Du);
}

TEST_F(ExerciserWindowTest, SaveAndLoadThroughTheButtons) {
    Master(kPci);
    MasterCommand command = Range(MasterOperation::Verify, 0x1234, 0x5678);
    command.repeat = "4";
    masterDoc->SetCommand(command);
    const QString path = QString::fromStdString((folder.Path() / "saved").string());
    View().saveFile = [&](const QString&, const QString&, const QString& filter) {
        EXPECT_EQ(filter, "Master(*.mst)");
        return path;
    };
    View().Button("&Save")->click();
    ASSERT_TRUE(std::filesystem::exists(folder.Path() / "saved.mst"));
    View().RepeatField()->setText("9");
    masterDoc->SetCommand(Range(MasterOperation::Read, 0, 0));
    View().openFile = [&](const QString&, const QString&, const QString&) { return path + ".mst"; };
    View().Button("&Load")->click();
    EXPECT_EQ(View().CommandChoice()->currentText(), "Verify");
    EXPECT_EQ(View().RepeatField()->text(), "4");
    EXPECT_EQ(View().StartField()->text(), "00000000 00001234");
    EXPECT_EQ(masterDoc->Command(), command);

    // The File button remembers the data file.
    View().pickDataFile = [&](const QString& caption, const QString&) {
        EXPECT_EQ(caption, "Master Data File");
        return QString("/tmp/pattern");
    };
    View().Button("&File")->click();
    EXPECT_EQ(View().FileField()->text(), "/tmp/pattern.dat");
    EXPECT_EQ(profile.GetString("Setup", "LastMasterDataFile", ""), "/tmp/pattern.dat");
}

TEST_F(ExerciserWindowTest, TargetWindowFillsReadsBackAndEnablesTheWindow) {
    Target();
    TargetSetup fill;
    fill.command = static_cast<int>(TargetCommand::Write);
    fill.targetEnd = 0x1FF;
    fill.dataValue = 0xC0FFEE;
    targetDoc->SetSetup(fill);
    targetFrame->Strip()->Go()->click();
    ASSERT_TRUE(Pump([&] { return targetFrame->Strip()->Active(); }));
    ASSERT_TRUE(Pump([&] { return !targetFrame->View()->Run().Running() && link->IsIdle(); }));
    EXPECT_EQ(targetFrame->View()->Run().TransfersDone(), 3);

    targetFrame->View()->CommandChoice()->setCurrentIndex(static_cast<int>(TargetCommand::Read));
    targetFrame->Strip()->Go()->click();
    ASSERT_TRUE(Pump([&] {
        return targetFrame->View()->Run().TransfersDone() == 3 && link->IsIdle() &&
               !targetFrame->View()->Run().Running();
    }));
    const std::string line = targetFrame->View()->DataView()->LineText(0);
    EXPECT_NE(line.find("ee ff c0 00 00 00 00 00"), std::string::npos) << line;
    EXPECT_EQ(targetFrame->windowTitle(), "Target");

    EXPECT_FALSE(board->Find<sim::SimTarget>()->Enabled());
    targetFrame->View()->EnableBox()->click();
    ASSERT_TRUE(Pump([&] { return link->IsIdle() && board->Find<sim::SimTarget>()->Enabled(); }));
    targetFrame->View()->Button("&Options")->click();
    EXPECT_TRUE(messages.Contains("No options are available."));
}

TEST_F(ExerciserWindowTest, FileNewAndOpenThroughTheShell) {
    platform::DocTemplateRegistry templates;
    shell::RegisterDocumentTypes(templates);
    QMainWindow window;
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    shell::ui::Shell shell(
        window, *area,
        shell::ui::ShellServices{templates, profile, messages, "", [](shell::CommandId) { return true; }});
    ui::ExerciserWindows windows(*services, shell, shell::kMasterDoc, shell::kTargetDoc);
    profile.SetString("Setup", "LastMasterDataFile", "/data/last.dat");
    auto* made = dynamic_cast<CMasterChild*>(shell.Windows().New(shell::kMasterDoc));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->View()->CommandChoice()->currentText(), "Read");
    EXPECT_EQ(made->View()->FileField()->text(), "/data/last.dat");
    ASSERT_NE(dynamic_cast<CTargetChild*>(shell.Windows().New(shell::kTargetDoc)), nullptr);

    MasterCommand command = Range(MasterOperation::Compare, 0x40, 0x7F);
    const std::string path = (folder.Path() / "open.mst").string();
    ASSERT_TRUE(MasterFile::Write(command, link->Capabilities(), path, messages));
    auto* opened = dynamic_cast<CMasterChild*>(shell.Windows().OpenPath(path));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->View()->CommandChoice()->currentText(), "Compare");
    EXPECT_EQ(opened->View()->EndField()->text(), "00000000 0000007F");
}

TEST_F(ExerciserWindowTest, DemoModeEveryTransferPasses) {
    link->EnterDemoMode();
    messages.Clear();
    Master();
    masterDoc->SetCommand(Range(MasterOperation::Read, 0, 0x5F));
    Go();
    EXPECT_EQ(Results(), (QStringList{"Pass", "Pass", "Pass"}));
}

} // namespace
