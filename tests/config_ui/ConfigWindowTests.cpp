// The Configuration Space and Compliance Tests windows in the main frame, on the simulated board's
// standard bus: File New, the scan buttons, the decoded panels, the checklist tree, a run with its
// instructions, the compliance file saved and loaded, printing, and demo mode.

#include "app/ui/CMainFrame.h"
#include "config/CComplianceDoc.h"
#include "config/CConfigDoc.h"
#include "config/ui/CComplianceChild.h"
#include "config/ui/CComplianceInstructionsDialog.h"
#include "config/ui/CComplianceOptionsDialog.h"
#include "config/ui/CComplianceResultsList.h"
#include "config/ui/CComplianceView.h"
#include "config/ui/CConfigAnalysisView.h"
#include "config/ui/CConfigChild.h"
#include "config/ui/CConfigView.h"
#include "config/ui/ConfigWindows.h"
#include "link/AnalyzerLink.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "platform/ui/QtUiDispatcher.h"
#include "platform/ui/WindowManager.h"
#include "shell/DocumentTypes.h"
#include "shell/ui/Shell.h"
#include "sim/SimBoard.h"
#include "sim/SimCompliance.h"
#include "sim/SimPortFactory.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every test of our checklist is one the simulated board judges.
const std::size_t kChecklistTests = sim::SimCompliance::KnownTests().size();

class ConfigWindowTest : public ::testing::Test {
protected:
    // The program started in a folder of the test's own, holding small name maps and the checklist.
    void Make(const std::string& port) {
        fs::create_directories(dir);
        std::ofstream(dir / "PCIVendors.txt")
            << "8086 Intel Corporation\n1317 Admtek Inc.\n1000 Broadcom / LSI\n";
        std::ofstream(dir / "PCIClass.txt")
            << "02 Network Controller\n06 Bridge\n01 Mass storage controller\n";
        fs::copy_file(fs::path(QUILLON_DATA_DIR) / "ComplianceChecklist.txt", dir / "ComplianceChecklist.txt",
                      fs::copy_options::overwrite_existing);
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, port);
        ports = std::make_unique<sim::SimPortFactory>(sim::SimBoardConfig::ForModel("Osprey"));
        // Each test is judged at once, so that RunToEnd's polls see every result however fast they go.
        auto* judge = ports->Board().Find<sim::SimCompliance>();
        ASSERT_NE(judge, nullptr);
        judge->SetTestMs(0);
        link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, waiter);
        link->SetPortFactory(ports.get());
        shell::RegisterDocumentTypes(templates);
        const platform::DataFolders folders(dir, {}, {});
        app::ui::MainFrameServices services{*link, profile, messages, waiter, ui, templates, folders, [] {}};
        frame = std::make_unique<app::ui::CMainFrame>(services);
        windows = std::make_unique<config::ui::ConfigWindows>(
            config::ui::ConfigWindows::Base{*link, profile, messages, waiter, fakeClock}, frame->Shell(),
            folders, shell::kConfigDoc, shell::kComplianceDoc,
            QUILLON_DATA_DIR "/../tests/config/fixtures/pci.ids");
        frame->resize(1200, 800);
        frame->show();
        frame->RunConnectSequence();
        messages.Clear();
    }
    ~ConfigWindowTest() override {
        windows.reset();
        frame.reset();
        if (link)
            link->Close();
        fs::remove_all(dir);
    }
    template <class Child> Child* Open(shell::CommandId id) {
        frame->Action(id)->trigger();
        return dynamic_cast<Child*>(frame->Shell().Windows().ActiveFrame());
    }
    static QString Location(const config::ConfigDeviceRecord& record) {
        return QString::fromStdString(config::DeviceLocation::FromAddress(record.Address()).Text());
    }
    // Runs the view's checked tests to their end, answering every instruction with `answer`.
    void RunToEnd(config::ui::CComplianceView& view) {
        view.Go();
        for (int i = 0; i < 200 && view.Running(); ++i)
            view.PollStatus();
    }

    fs::path dir = fs::temp_directory_path() / ("quillon-config-ui-" + std::to_string(::getpid()));
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::FakeClock fakeClock;
    platform::PollingWaitHelper waiter{fakeClock};
    platform::QtUiDispatcher ui;
    platform::DocTemplateRegistry templates;
    std::unique_ptr<sim::SimPortFactory> ports;
    std::unique_ptr<analyzer::AnalyzerLink> link;
    std::unique_ptr<app::ui::CMainFrame> frame;
    std::unique_ptr<config::ui::ConfigWindows> windows;
};

TEST_F(ConfigWindowTest, FindNextAndBackWalkTheBusAndDecodeEachDevice) {
    Make("SIM");
    auto* child = Open<config::ui::CConfigChild>(shell::CommandId::NewConfiguration);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->windowTitle(), "Configuration Space");
    EXPECT_EQ(child->size(), QSize(620, 525));
    config::ui::CConfigView& view = *child->View();
    auto& doc = static_cast<config::CConfigDoc&>(child->GetDocument());
    EXPECT_TRUE(view.Analysis()->Lines().contains(" Device/Rev ID: 0000.00"));

    view.Button("&Find")->click();
    EXPECT_EQ(Location(doc.Device()), "00:00.0");
    view.Button("&Next >")->click();
    EXPECT_EQ(Location(doc.Device()), "00:03.0");
    EXPECT_EQ(view.AddressField()->text(), "00000000 80001800");
    const QStringList lines = view.Analysis()->Lines();
    for (const char* line :
         {" Class: Network Controller", " Vendor: Admtek Inc.", " Device/Rev ID: 0985.11",
          "I/O Enabled : Yes", "Memory Enabled : Yes", "Master Enabled : Yes", "VGA Snoop : No",
          "Fast Back-Back : Yes", "DEVSEL Timing : Medium", "Capabilities List : No"})
        EXPECT_TRUE(lines.contains(line)) << line << "\n" << lines.join("\n").toStdString();
    // The device's own name and subclass from the PCI ID database.
    EXPECT_TRUE(lines.join("\n").contains("Device: NC100 Network Everywhere Fast Ethernet 10/100"));
    EXPECT_TRUE(lines.join("\n").contains("Subclass: Ethernet controller"));

    view.Button("< &Back")->click();
    view.Button("< &Back")->click();
    EXPECT_EQ(Location(doc.Device()), "00:00.0");
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"No device found."});
    view.Button("&Options")->click();
    EXPECT_TRUE(messages.Contains("No options are available."));
}

TEST_F(ConfigWindowTest, SaveWritesAnEmptyFileAndLoadChangesNothing) {
    Make("SIM");
    auto* child = Open<config::ui::CConfigChild>(shell::CommandId::NewConfiguration);
    config::ui::CConfigView& view = *child->View();
    view.Button("&Find")->click();
    const std::string path = (dir / "a.cfg").string();
    view.chooseFile = [&](bool) { return QString::fromStdString(path); };
    view.Button("&Save")->click();
    EXPECT_EQ(fs::file_size(path), 0u);
    view.Button("&Load")->click();
    EXPECT_EQ(Location(static_cast<config::CConfigDoc&>(child->GetDocument()).Device()), "00:00.0");
}

TEST_F(ConfigWindowTest, DemoModeShowsTheSampleDeviceMarkedAsDemoData) {
    Make("COM7"); // nothing answers there
    ASSERT_TRUE(link->IsDemoMode());
    auto* config = Open<config::ui::CConfigChild>(shell::CommandId::NewConfiguration);
    ASSERT_TRUE(config);
    config->View()->Button("&Find")->click();
    const QStringList lines = config->View()->Analysis()->Lines();
    EXPECT_TRUE(lines.join("\n").contains("Demo data")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains(" Vendor: Admtek Inc."));

    auto* compliance = Open<config::ui::CComplianceChild>(shell::CommandId::NewCompliance);
    ASSERT_TRUE(compliance);
    config::ui::CComplianceView& view = *compliance->View();
    view.askInstruction = [](const QString&) { return config::InstructionAnswer::Continue; };
    view.Button("&Find")->click();
    EXPECT_EQ(view.Field("Vendor ID")->text(), "1317");
    EXPECT_EQ(view.Field("Address")->text(), "00000000 80000000");
    EXPECT_EQ(view.Field("Vendor Name")->text(), "Admtek Inc.");
    RunToEnd(view);
    const auto& results = static_cast<config::CComplianceDoc&>(compliance->GetDocument()).Results();
    EXPECT_EQ(results.size(), kChecklistTests);
    for (const auto& result : results)
        EXPECT_EQ(result.ResultText(), "Passed ") << result.id.Text();
}

TEST_F(ConfigWindowTest, ComplianceRunOnThePlantedFaultThenSaveAndLoad) {
    Make("SIM");
    auto* child = Open<config::ui::CComplianceChild>(shell::CommandId::NewCompliance);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->windowTitle(), "Compliance Tests");
    EXPECT_EQ(child->IndicatorText(), "IDLE");
    config::ui::CComplianceView& view = *child->View();
    QStringList shown;
    view.askInstruction = [&](const QString& text) {
        shown << text;
        return config::InstructionAnswer::Continue;
    };
    child->GoButton()->click();
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"No device was found - select Find."});

    view.Button("&Find")->click();
    for (int i = 0; i < 3; ++i)
        view.Button("&Next >")->click();
    EXPECT_EQ(view.Field("Vendor ID")->text(), "1000");
    EXPECT_EQ(view.Field("Device ID")->text(), "0012");
    EXPECT_EQ(view.Field("Function #")->text(), "0");
    EXPECT_EQ(view.Field("Vendor Name")->text(), "Broadcom / LSI");
    RunToEnd(view);
    EXPECT_EQ(child->IndicatorText(), "IDLE");
    EXPECT_EQ(shown.size(), 2);
    auto& doc = static_cast<config::CComplianceDoc&>(child->GetDocument());
    ASSERT_EQ(doc.Results().size(), kChecklistTests);
    QStringList failed;
    for (const auto& result : view.ResultsList()->Results())
        if (result.ResultText() != "Passed ")
            failed << QString::fromStdString(result.Label() + " " + result.ResultText());
    EXPECT_EQ(failed, QStringList{"CS2. Failed(1) "});
    EXPECT_EQ(view.ResultsList()->count(), static_cast<int>(kChecklistTests));

    // Printing is offered once there are results.
    EXPECT_TRUE(child->CanRun(shell::CommandId::FilePrint));
    EXPECT_TRUE(child->CanRun(shell::CommandId::FilePrintPreview));
    // Print to a file: the pages come out.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir / "results.pdf").string()));
    child->Print(printer);
    EXPECT_GT(fs::file_size(dir / "results.pdf"), 1000u);

    const std::string path = (dir / "run.cpl").string();
    view.chooseFile = [&](bool) { return QString::fromStdString(path); };
    view.Button("&Save")->click();
    view.Button("&Clear All")->click();
    EXPECT_EQ(view.Tree()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    view.Button("&Load")->click();
    EXPECT_EQ(child->IndicatorText(), "SAVED");
    EXPECT_EQ(view.Tree()->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(view.ResultsList()->count(), static_cast<int>(kChecklistTests));
    messages.Clear();
    child->GoButton()->click();
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Select Find before starting test."});
}

TEST_F(ConfigWindowTest, TheTreeFollowsTheSectionRules) {
    Make("SIM");
    auto* child = Open<config::ui::CComplianceChild>(shell::CommandId::NewCompliance);
    config::ui::CComplianceView& view = *child->View();
    auto& doc = static_cast<config::CComplianceDoc&>(child->GetDocument());
    QTreeWidgetItem* section = view.Tree()->topLevelItem(0);
    ASSERT_EQ(section->childCount(), 7);
    section->setCheckState(0, Qt::Unchecked);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(section->child(i)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(doc.Flags()[0] || doc.Flags()[1]);
    section->child(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(section->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(doc.Flags()[3]);
    EXPECT_TRUE(doc.Flags()[8]); // the next section's entry
}

TEST_F(ConfigWindowTest, OptionsSendTheTargetStartAddress) {
    Make("SIM");
    auto* child = Open<config::ui::CComplianceChild>(shell::CommandId::NewCompliance);
    config::ui::CComplianceView& view = *child->View();
    view.askOptions = [](std::uint64_t& address) {
        EXPECT_EQ(address, 0u);
        address = 0x1122334455667788ull;
        return true;
    };
    view.Button("&Options")->click();
    EXPECT_EQ(view.TargetStart(), 0x1122334455667788ull);
    auto guard = ports->Board().Lock();
    EXPECT_EQ(ports->Board().Memory().Read(1522, 8),
              (std::vector<std::uint8_t>{0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
}

} // namespace

namespace {

TEST(ComplianceDialogsTest, TheInstructionsDialogAnswersByItsButtons) {
    const std::pair<const char*, config::InstructionAnswer> cases[] = {
        {"&Stop Test", config::InstructionAnswer::Stop},
        {"S&kip Test", config::InstructionAnswer::Skip},
        {"Continue", config::InstructionAnswer::Continue},
    };
    for (const auto& [caption, answer] : cases) {
        config::ui::CComplianceInstructionsDialog dialog("Remove the device and press Continue");
        EXPECT_EQ(dialog.windowTitle(), "Compliance Test Instructions");
        QPushButton* pressed = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == caption)
                pressed = button;
            if (button->text() == "Continue") {
                EXPECT_TRUE(button->isDefault());
            }
        }
        ASSERT_TRUE(pressed) << caption;
        pressed->click();
        EXPECT_EQ(dialog.Answer(), answer) << caption;
    }
}

TEST(ComplianceDialogsTest, TheOptionsDialogTakesA64BitHexValue) {
    config::ui::CComplianceOptionsDialog dialog(0xFEBC0000ull);
    EXPECT_EQ(dialog.windowTitle(), " Compliance Test Options");
    EXPECT_EQ(dialog.Field()->text(), "00000000FEBC0000");
    std::uint64_t value = 0;
    dialog.Field()->setText("1122334455667788");
    ASSERT_TRUE(dialog.Value(value));
    EXPECT_EQ(value, 0x1122334455667788ull);
    dialog.Field()->setText("");
    EXPECT_FALSE(dialog.Value(value));
}

} // namespace
