#include "UiFixture.h"

#include "app/SerialTestChannel.h"
#include "app/ui/CAboutDialog.h"
#include "app/ui/CBoardInfoDialog.h"
#include "app/ui/CBusConfigDialog.h"
#include "app/ui/CColorButton.h"
#include "app/ui/CDisplayProperties.h"
#include "app/ui/CDownloadFirmwareDialog.h"
#include "app/ui/CSerialTestDialog.h"
#include "app/ui/CSetupDialog.h"
#include "display/ui/CHexDataView.h"
#include "display/ui/CValueDialog.h"
#include "link/BoardModel.h"
#include "shell/ui/CNewTraceWindowDialog.h"

#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using namespace analyzer;
namespace keys = platform::keys;

namespace {

class DialogTest : public UiFixture {};

TEST_F(DialogTest, SetupDisablesTheRateListForUsbAndStoresUsb1AsUsb) {
    MakeLink(sim::SimBoardConfig::ForModel("Osprey"), "COM2");
    const std::vector<std::string> devices = {"/dev/ttyUSB0"};
    // The device list is passed in, so the entries do not depend on the machine running the test.
    // It goes by address and is therefore declared before the dialogs that use it.
    app::ui::CSetupDialog dialog(*link, profile, messages, nullptr, &devices);
    QComboBox* port = dialog.PortList();
    EXPECT_EQ(port->currentText(), "COM2");
    EXPECT_TRUE(dialog.RateList()->isEnabled());
    EXPECT_EQ(dialog.RateList()->currentText(), "57600");
    EXPECT_GE(port->findText("/dev/ttyUSB0"), 0);
    EXPECT_GE(port->findText("SIM"), 0);
    EXPECT_EQ(port->itemText(port->count() - 1), "<None>");

    port->setCurrentIndex(port->findText("USB1"));
    EXPECT_FALSE(dialog.RateList()->isEnabled());
    port->setCurrentIndex(port->findText("USB2"));
    EXPECT_FALSE(dialog.RateList()->isEnabled());
    port->setCurrentIndex(port->findText("USB1"));
    // Disabling a widget only stops the user; code can still select an entry, and accept stores
    // it.
    dialog.RateList()->setCurrentIndex(1); // 19200: stored, but nothing is sent over USB
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(profile.GetString(keys::kSetup, keys::kComPort, ""), "USB");
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kBaudRate, 0), 19200);
    EXPECT_EQ(ports->Board().CommandStarts(), 0);

    // The stored "USB" selects "USB1" next time.
    app::ui::CSetupDialog again(*link, profile, messages, nullptr, &devices);
    EXPECT_EQ(again.PortList()->currentText(), "USB1");
}

TEST_F(DialogTest, SetupTakesANetworkPortFromItsEntryFieldAndRefusesAMalformedOne) {
    MakeLink(sim::SimBoardConfig::ForModel("Osprey"), "COM2");
    const std::vector<std::string> devices;
    app::ui::CSetupDialog dialog(*link, profile, messages, nullptr, &devices);
    EXPECT_FALSE(dialog.NetworkPort()->isEnabled());
    dialog.PortList()->setCurrentIndex(dialog.PortList()->findText("Network Port"));
    EXPECT_TRUE(dialog.NetworkPort()->isEnabled());
    EXPECT_TRUE(dialog.RateList()->isEnabled());
    QTest::keyClicks(dialog.NetworkPort(), "rack-3:7001");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Contains(
        "Enter the network port as rfc2217://HOST:PORT or telnet://HOST:PORT (PORT 1 to 65535)."));
    EXPECT_EQ(profile.GetString(keys::kSetup, keys::kComPort, ""), "COM2");

    dialog.NetworkPort()->setText("rfc2217://rack-3:7001");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(profile.GetString(keys::kSetup, keys::kComPort, ""), "rfc2217://rack-3:7001");

    // Next time the entry is chosen and the field holds the name.
    app::ui::CSetupDialog again(*link, profile, messages, nullptr, &devices);
    EXPECT_EQ(again.PortList()->currentText(), "Network Port");
    EXPECT_EQ(again.NetworkPort()->text(), "rfc2217://rack-3:7001");
    EXPECT_EQ(ports->Board().CommandStarts(), 0);
}

TEST_F(DialogTest, SetupNoneOpensNothingAndStaysOutOfDemoMode) {
    MakeFrame(sim::SimBoardConfig::ForModel("Osprey"));
    frame->RunConnectSequence();
    EXPECT_EQ(frame->PaneText(1), "Osprey-1");
    // Even with no devices found, the fixed entries such as "<None>" are in the list.
    const std::vector<std::string> devices;
    app::ui::CSetupDialog dialog(*link, profile, messages, nullptr, &devices);
    dialog.PortList()->setCurrentIndex(dialog.PortList()->findText("<None>"));
    dialog.accept();
    EXPECT_EQ(profile.GetString(keys::kSetup, keys::kComPort, ""), "<None>");
    // The sequence takes its port from the profile, so it has to run again for the new choice to
    // count. Unlike a port that cannot be opened, "<None>" leaves the link closed without entering
    // demo mode.
    frame->RunConnectSequence();
    EXPECT_FALSE(link->IsConnected());
    EXPECT_FALSE(link->IsDemoMode());
    EXPECT_TRUE(messages.Messages().empty());
}

// Records what the dialog writes and hands out what a test put in.
class FakeChannel : public app::SerialTestChannel {
public:
    bool Write(const std::vector<std::uint8_t>& bytes) override {
        written.push_back(bytes);
        return true;
    }
    // Handing the bytes out empties pending, so that the dialog's repeated poll shows them once
    // and not at every turn.
    std::vector<std::uint8_t> TakeReceived() override { return std::exchange(pending, {}); }

    std::vector<std::vector<std::uint8_t>> written;
    std::vector<std::uint8_t> pending;
};

TEST_F(DialogTest, SerialTestSendsTokensAndShowsReceivedLines) {
    // Declared before the dialog, which keeps using the channel until it is destroyed.
    FakeChannel channel;
    app::ui::CSerialTestDialog dialog(channel);
    QTest::keyClicks(dialog.Input(), "1 22 333");
    QTest::mouseClick(dialog.SendButton(), Qt::LeftButton);
    ASSERT_EQ(channel.written.size(), 1u);
    // "333" is read as 0x333, of which the low byte 0x33 is sent.
    EXPECT_EQ(channel.written[0], (std::vector<std::uint8_t>{0x01, 0x22, 0x33}));
    ASSERT_EQ(dialog.History()->count(), 1);
    // The history holds the bytes as sent, in two digits each, not the text as typed.
    EXPECT_EQ(dialog.History()->item(0)->text(), "01 22 33 ");
    // The same line again is sent but not listed twice.
    dialog.Send();
    EXPECT_EQ(channel.written.size(), 2u);
    EXPECT_EQ(dialog.History()->count(), 1);
    // Choosing a history line puts it back into the field.
    dialog.Input()->clear();
    dialog.History()->setCurrentRow(0);
    EXPECT_EQ(dialog.Input()->text(), "01 22 33 ");

    channel.pending = {0x2A, 0x41, 0x0D};
    ASSERT_TRUE(Pump([&] { return dialog.Received()->count() == 1; })); // its 10 ms poll takes them
    // Three pairs are followed by 15 blanks for the five missing bytes. In the quotes 0x0D has no
    // printable character and becomes a blank, with five more to fill up to eight.
    EXPECT_EQ(dialog.Received()->item(0)->text().toStdString(),
              "2a 41 0d " + std::string(15, ' ') + "   '*A " + std::string(5, ' ') + "'");
    // The newest received line is made the current one.
    EXPECT_EQ(dialog.Received()->currentRow(), 0);
    EXPECT_EQ(dialog.windowTitle(), "Serial Test");
}

class FirmwareDialogTest : public UiFixture {
protected:
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        // The file object closes when the function returns, which flushes the text before the
        // dialog opens the path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(FirmwareDialogTest, DownloadsAFileWithSegmentEmptyAndLateRecords) {
    MakeLink(sim::SimBoardConfig::ForModel("Osprey"));
    link->Open();
    link->Identify();
    link->WaitIdle();
    // Five records: segment, data, empty, end and a late data record. The empty one stops after
    // its type, with no checksum, and is still counted.
    const QString path = Write("fw.hex", ":020000021000EC\n:03010000AABBCC00\n:00000000\n:00000001FF\n"
                                         ":0200200011220000\n");
    profile.SetString(keys::kSetup, keys::kDownloadFile, path.toStdString());
    app::ui::CDownloadFirmwareDialog dialog(*link, profile, ui, messages);
    // The field starts with the path stored in the profile, so that has to be set before the
    // dialog is built.
    EXPECT_EQ(dialog.FileField()->text(), path);
    dialog.show();
    dialog.StartDownload();
    // The dialog closes itself on success, so its disappearance marks the end of the download.
    ASSERT_TRUE(Pump([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Download complete."}));
    EXPECT_EQ(dialog.Progress()->maximum(), 5);
    EXPECT_EQ(dialog.Progress()->value(), 5);
    EXPECT_EQ(dialog.Percent()->text(), "100%");
    const auto records = ports->Board().FirmwareRecords();
    // The progress bar counts all five records, but only the two with data go to the board.
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(FirmwareDialogTest, TypeThreeRecordStopsWithItsNumber) {
    MakeLink(sim::SimBoardConfig::ForModel("Osprey"));
    link->Open();
    link->Identify();
    link->WaitIdle();
    const QString path = Write("t3.hex", ":0100000042BD\n:0100010043BB\n:0400000300003800C1\n");
    app::ui::CDownloadFirmwareDialog dialog(*link, profile, ui, messages);
    dialog.FileField()->setText(path);
    dialog.show();
    dialog.StartDownload();
    ASSERT_TRUE(Pump([&] { return !dialog.Downloading(); }));
    EXPECT_TRUE(dialog.isVisible()); // stays open after an error
    // The number counts the records before the bad one. Two data records came first, and both have
    // reached the board.
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"Invalid hex record 2 in file " + path.toStdString() + "."}));
    EXPECT_EQ(ports->Board().FirmwareRecords().size(), 2u);
    dialog.reject();
}

TEST_F(FirmwareDialogTest, ClosingInTheMiddleStopsTheChain) {
    MakeLink(sim::SimBoardConfig::ForModel("Osprey"));
    link->Open();
    link->Identify();
    link->WaitIdle();
    QByteArray file;
    for (int i = 0; i < 200; ++i)
        file += QString(":01%1000000\n").arg(i, 4, 16, QChar('0')).toLatin1();
    app::ui::CDownloadFirmwareDialog dialog(*link, profile, ui, messages);
    dialog.FileField()->setText(Write("long.hex", file));
    dialog.show();
    // The link holds what its own threads submit (as while a connect sequence runs), so the chain
    // stops after the first record with the second submitted and waiting, however fast the board is:
    // the dialog closes in the middle for certain.
    link->BeginConnect();
    dialog.StartDownload();
    ASSERT_TRUE(Pump([&] { return ports->Board().FirmwareRecords().size() == 1 && link->IsIdle(); }));
    dialog.reject();
    // The record in flight when the dialog closed still goes; none after it.
    link->EndConnect();
    ASSERT_TRUE(Pump([&] { return link->IsIdle(); }));
    Pump([] { return false; }, 100);
    EXPECT_EQ(ports->Board().FirmwareRecords().size(), 2u);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(DialogTest, ValueDialogInOctal) {
    const std::vector<std::uint8_t> value = {0x00, 0x00}, mask = {0x00, 0x00};
    // 12 bits make four octal digits or three hexadecimal ones. A mask of zero means that no bit
    // is fixed, which shows as X in each digit.
    display::ui::CValueDialog dialog(value, mask, 12, display::kOctal);
    EXPECT_TRUE(dialog.RadixButton(display::kOctal)->isChecked());
    dialog.show();
    QTest::keyClick(dialog.Field(), Qt::Key_End);
    QTest::keyClick(dialog.Field(), Qt::Key_Left);
    QTest::keyClick(dialog.Field(), Qt::Key_7);
    EXPECT_EQ(dialog.Editor().Text(), "XXX7");
    // The low byte comes first. Typing 7 fixes three bits, so value and mask both become 0x07.
    EXPECT_EQ(dialog.Editor().Value(), (std::vector<std::uint8_t>{0x07, 0x00}));
    EXPECT_EQ(dialog.Editor().Mask(), (std::vector<std::uint8_t>{0x07, 0x00}));
    // Switching to hex shows the same bits.
    QTest::mouseClick(dialog.RadixButton(display::kHex), Qt::LeftButton);
    // The last hexadecimal digit covers four bits, of which only three are fixed, so it can be
    // shown neither as a digit nor as X and becomes "?".
    EXPECT_EQ(dialog.Editor().Text(), "XX?");
    QTest::keyClick(dialog.Field(), Qt::Key_Home);
    QTest::keyClick(dialog.Field(), Qt::Key_X);
    QTest::keyClick(dialog.Field(), Qt::Key_A);
    // Typing X leaves the first digit open and moves on, so A lands in the second. The partly
    // fixed digit is not touched.
    EXPECT_EQ(dialog.Editor().Text(), "XA?");
}

TEST_F(DialogTest, HexDataViewLinesAtTwelveBytesPerLine) {
    display::ui::CHexDataView view;
    view.show();
    const int cw = view.CharWidth();
    ASSERT_GT(cw, 0);
    // The part of the width that the viewport does not get. Adding it to the size asked for makes
    // the viewport exactly 60 characters wide, whatever the font and style.
    const int frame = view.width() - view.viewport()->width();
    view.resize(60 * cw + frame, 200);
    QApplication::processEvents();
    ASSERT_EQ(view.viewport()->width(), 60 * cw);
    // A line takes 11 characters for the address, 3 for each byte's pair, 1 blank and 1 character
    // for each byte: 11 + 36 + 1 + 12 = 60. A thirteenth byte would need 64.
    EXPECT_EQ(view.BytesPerLine(), 12);
    EXPECT_EQ(view.count(), 1000);

    std::vector<std::uint8_t> data(20, 0x41);
    data[1] = 0x0A;
    view.SetAddressOrigin(0x1000);
    view.SetData(data.data(), 20);
    // The byte 0x0A has no printable character and shows as a dot.
    EXPECT_EQ(view.LineText(0), " 00001000  41 0a 41 41 41 41 41 41 41 41 41 41  A.AAAAAAAAAA");
    // The second line starts at 0x1000 + 12 = 0x100c and holds the remaining 8 bytes. The 14
    // blanks fill the pairs' column so that the characters start below those of the line above.
    EXPECT_EQ(view.LineText(1), " 0000100c  41 41 41 41 41 41 41 41" + std::string(14, ' ') + "AAAAAAAA");
    EXPECT_EQ(view.LineText(2), " 00001018  " + std::string(37, ' '));
    view.SetData(nullptr, 0);
    // Without data the lines keep their addresses; only the bytes are blank.
    EXPECT_EQ(view.LineText(0), " 00001000  " + std::string(37, ' '));
    // In demo mode the buffer is not read: every line is full.
    view.SetDemoMode([] { return true; });
    EXPECT_EQ(view.LineText(5).size(), std::string(" 00001000  ").size() + 12 * 3 + 1 + 12);
}

TEST_F(DialogTest, DisplayPropertiesOpensOnThePageAndWritesTheColours) {
    // The chooser is set for the class, not for one button, so it answers a click on any swatch
    // without opening a real colour dialog.
    app::ui::CColorButton::SetChooser(
        [](std::uint32_t, QWidget*) { return std::optional<std::uint32_t>(0x123456); });
    app::ui::CDisplayProperties sheet(profile, app::ui::CDisplayProperties::kColorsPage);
    EXPECT_EQ(sheet.windowTitle(), "Display Properties");
    QStringList pages;
    for (int i = 0; i < sheet.Pages()->count(); ++i)
        pages << sheet.Pages()->tabText(i);
    EXPECT_EQ(pages.join(","), "Name,Markers,Colors");
    EXPECT_EQ(sheet.Pages()->currentIndex(), 2);
    // Every tab shows whole, without scroll buttons.
    sheet.show();
    // The tabs get their final places only when the events caused by show have been handled.
    QApplication::processEvents();
    const QRect lastTab = sheet.Pages()->tabBar()->tabRect(sheet.Pages()->count() - 1);
    EXPECT_LE(lastTab.right(), sheet.Pages()->tabBar()->width());
    EXPECT_FALSE(sheet.Pages()->usesScrollButtons());
    EXPECT_FALSE(sheet.NameField()->isEnabled()); // no trace view

    app::ui::CColorButton* background = sheet.Swatch(keys::kStateBackgroundColor);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Colour(), 0xC0C0C0u);
    QTest::mouseClick(background, Qt::LeftButton);
    EXPECT_EQ(background->Colour(), 0x123456u);
    EXPECT_TRUE(sheet.ColorsChanged());
    sheet.WaveformAlternate()->setChecked(true);
    // Cancelling the chooser keeps the old colour.
    app::ui::CColorButton::SetChooser([](std::uint32_t, QWidget*) { return std::optional<std::uint32_t>(); });
    QTest::mouseClick(sheet.Swatch(keys::kStateMarker1Color), Qt::LeftButton);
    EXPECT_EQ(sheet.Swatch(keys::kStateMarker1Color)->Colour(), 0x00FF00u);
    sheet.accept();
    EXPECT_EQ(profile.GetInt(keys::kDisplay, keys::kStateBackgroundColor, 0), 0x123456);
    EXPECT_EQ(profile.GetInt(keys::kDisplay, keys::kWaveformAlternate, 0), 1);
    // The fallback is 0, so 0x00FF00 shows that a colour nobody changed is stored as well.
    EXPECT_EQ(profile.GetInt(keys::kDisplay, keys::kStateMarker1Color, 0), 0x00FF00);
    // Red sits in the lowest byte of a stored colour, the reverse of the usual RRGGBB notation.
    EXPECT_EQ(app::ui::CColorButton::ToQColor(0x0000FF), QColor(Qt::red));
}

TEST_F(DialogTest, DisplayNamePageEditsTheLiveTraceName) {
    std::string name = "Trace1";
    // Getter and setter work on name by reference, so it has to outlive the sheet. The flag
    // between them lets the name be edited.
    app::ui::DisplayNameAccess access{[&] { return name; }, true, [&](const std::string& n) { name = n; }};
    app::ui::CDisplayProperties sheet(profile, app::ui::CDisplayProperties::kNamePage, nullptr, access);
    EXPECT_EQ(sheet.NameField()->text(), "Trace1");
    EXPECT_TRUE(sheet.NameField()->isEnabled());
    sheet.NameField()->setText("Bus hang");
    sheet.accept();
    EXPECT_EQ(name, "Bus hang");
}

TEST_F(DialogTest, BusConfigurationListsTheBoardsModesAndRefreshesTheStatusBar) {
    sim::SimBoardConfig board = sim::SimBoardConfig::ForModel("Harrier");
    board.busConfig = {0x00, 16};
    MakeFrame(board);
    frame->RunConnectSequence();
    EXPECT_EQ(frame->PaneText(2), "VME");
    app::ui::CBusConfigDialog dialog(*link, profile);
    QStringList modes;
    for (int i = 0; i < dialog.ModeList()->count(); ++i)
        modes << dialog.ModeList()->itemText(i);
    EXPECT_EQ(modes.join(","), "VME,2eVME,2eSST");
    EXPECT_EQ(dialog.Frequency()->value(), 16);
    // A position in the mode list, where 2 is "2eSST"; it is not the stored mode value.
    dialog.ModeList()->setCurrentIndex(2);
    dialog.Frequency()->setValue(40);
    dialog.SaveBox()->setChecked(true);
    dialog.accept();
    // The dialog changes the link, and the panes show the new mode and frequency once the frame is
    // told to read them again.
    frame->RefreshStatusBar();
    EXPECT_EQ(frame->PaneText(2), "2eSST");
    EXPECT_EQ(frame->PaneText(3), "40 MHz");
    // The fallback of -1 sets a missing entry apart from a stored mode.
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kBusMode, -1), k2eSst);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(DialogTest, BoardInfoNewTraceWindowAndAbout) {
    MakeLink(sim::SimBoardConfig::ForModel("Osprey"));
    link->Open();
    link->Identify();
    link->WaitIdle();
    app::ui::CBoardInfoDialog info(*link);
    EXPECT_EQ(info.windowTitle(), " Board Info");
    EXPECT_EQ(info.FieldText(0), "Osprey-1");
    EXPECT_EQ(info.FieldText(1), "1234");
    EXPECT_EQ(info.FieldText(2), "1024K");
    EXPECT_EQ(info.FieldText(3), "4.8");
    EXPECT_EQ(info.FieldText(4), "2.0");

    shell::ui::CNewTraceWindowDialog choose(profile);
    EXPECT_TRUE(choose.SwitchExisting()->isChecked());
    choose.OpenNew()->setChecked(true);
    choose.accept();
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kNewTraceWindow, 0), 1);
    // A second dialog on the same profile shows that the choice is read back, not just written.
    shell::ui::CNewTraceWindowDialog again(profile);
    EXPECT_TRUE(again.OpenNew()->isChecked());

    app::ui::CAboutDialog about;
    EXPECT_EQ(about.windowTitle(), "About Quillon!");
    // The label is found by its object name, so renaming the object breaks this lookup; the
    // assertion then stops the test before the pointer is used.
    auto* line = about.findChild<QLabel*>("versionLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Quillon! Version 4.8");
}

} // namespace
