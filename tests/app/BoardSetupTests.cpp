// The Setup and Bus Configuration dialogs' model, against the simulated board.

#include "app/BoardInfoFields.h"
#include "app/BusConfigForm.h"
#include "app/SetupChoices.h"
#include "link/AnalyzerLink.h"
#include "link/BoardModel.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimBoard.h"
#include "sim/SimPortFactory.h"

#include "support/TempFolder.h"

#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace analyzer;
namespace keys = platform::keys;

namespace {

TEST(SetupChoices, PortListAndSelection) {
    const auto ports = app::SetupPortList({"/dev/ttyUSB0"});
    const std::vector<std::string> expected = {"USB1",         "USB2",         "COM1", "COM2",  "COM3",
                                               "COM4",         "COM5",         "COM6", "COM7",  "COM8",
                                               "/dev/ttyUSB0", "Network Port", "SIM",  "<None>"};
    EXPECT_EQ(ports, expected);
    EXPECT_EQ(app::SetupPortIndex(ports, "USB"), 0);
    EXPECT_EQ(app::SetupPortIndex(ports, "COM3"), 4);
    EXPECT_EQ(app::SetupPortIndex(ports, "SIM"), 12);
    EXPECT_EQ(app::SetupPortIndex(ports, "rfc2217://rack:7001"), 11);
    EXPECT_EQ(app::SetupPortIndex(ports, "/dev/gone"), -1);
    EXPECT_EQ(app::SetupStoredPortName("USB1"), "USB");
    EXPECT_EQ(app::SetupStoredPortName("USB2"), "USB2");
    EXPECT_FALSE(app::SetupRateListEnabled("USB1"));
    EXPECT_FALSE(app::SetupRateListEnabled("USB2"));
    EXPECT_TRUE(app::SetupRateListEnabled("COM1"));
    EXPECT_TRUE(app::SetupRateListEnabled("<None>"));
}

TEST(SetupChoices, TheNetworkPortEntryStandsForTheNameTypedAndIsRemembered) {
    struct Case {
        const char* entry;
        const char* typed;
        bool valid;
        const char* port;
    };
    const Case cases[] = {
        {"COM2", "garbage", true, "COM2"},
        {"Network Port", " rfc2217://rack-3:7001 ", true, "rfc2217://rack-3:7001"},
        {"Network Port", "telnet://10.0.0.7:2000", true, "telnet://10.0.0.7:2000"},
        {"Network Port", "", false, ""},
        {"Network Port", "rack-3:7001", false, ""},
        {"Network Port", "rfc2217://rack-3", false, ""},
    };
    for (const Case& c : cases) {
        std::string port;
        EXPECT_EQ(app::ResolveSetupPort(c.entry, c.typed, port), c.valid) << c.typed;
        if (c.valid) {
            EXPECT_EQ(port, c.port) << c.typed;
        }
    }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::FakeClock clock;
    platform::PollingWaitHelper waiter(clock);
    AnalyzerLink link(profile, messages, clock, waiter);
    EXPECT_EQ(app::SetupNetworkText(profile), "");
    EXPECT_TRUE(app::ApplySetup(profile, link, messages, "rfc2217://rack-3:7001", 0));
    EXPECT_EQ(profile.GetString(keys::kSetup, keys::kComPort, ""), "rfc2217://rack-3:7001");
    // Another port chosen later keeps the network port for the entry field.
    EXPECT_TRUE(app::ApplySetup(profile, link, messages, "COM1", 0));
    EXPECT_EQ(profile.GetString(keys::kSetup, keys::kComPort, ""), "COM1");
    EXPECT_EQ(app::SetupNetworkText(profile), "rfc2217://rack-3:7001");
    EXPECT_TRUE(app::SetupRateListEnabled("Network Port"));
}

// The argument is the highest rate the driver reports, with 0 for unknown. Unknown is treated like
// 115200, so 750000 is offered only on positive evidence.
TEST(SetupChoices, TheRateListOffers750000OnlyWhereTheDriverRunsIt) {
    const std::vector<int> upTo115200 = {9600, 19200, 28800, 38400, 57600, 115200};
    std::vector<int> all = upTo115200;
    all.push_back(750000);
    EXPECT_EQ(app::SetupRates(115200), upTo115200); // an on-board UART
    EXPECT_EQ(app::SetupRates(0), upTo115200);      // a driver that cannot be asked
    EXPECT_EQ(app::SetupRates(3000000), all);       // a USB serial adapter
    EXPECT_EQ(app::SetupRateIndex(all, 115200), 5);
    EXPECT_EQ(app::SetupRateIndex(upTo115200, 750000), -1);
    // The simulated board takes any rate; a pseudo-terminal passes any on; USB has no serial rate.
    EXPECT_EQ(app::SetupRates(app::PortDriverMaxRate("SIM")), all);
    // USB and a device that cannot be opened both answer 0, which SetupRates turns into the list
    // ending at 115200.
    EXPECT_EQ(app::PortDriverMaxRate("USB"), 0u);
    EXPECT_EQ(app::PortDriverMaxRate("/dev/quillon-no-such-port"), 0u);
    // Both ends stay open until the rate has been asked for, because the slave's path exists only
    // as long as the pair does. ttyname_r supplies that path, and like openpty it returns 0 on
    // success.
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    char name[64] = {};
    ASSERT_EQ(::ttyname_r(slave, name, sizeof name), 0);
    EXPECT_EQ(app::SetupRates(app::PortDriverMaxRate(name)), all);
    ::close(slave);
    ::close(master);
}

// A ttyS node counts only when the sys tree has a "device" entry for it: ttyS1 has one, ttyS0 has
// not and is dropped. ttyUSB0 and ttyACM3 are accepted without such an entry, while tty1 and null
// are ignored. The result comes in name order, not in the order of creation.
TEST(SetupChoices, SerialDevicesAreThoseWithHardwareBehindThem) {
    namespace fs = std::filesystem;
    const testsupport::TempFolder folder("quillon-serial-scan");
    const fs::path root = folder.Path();
    fs::create_directories(root / "dev");
    fs::create_directories(root / "sys" / "ttyS1" / "device");
    for (const char* n : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM3", "tty1", "null"})
        std::ofstream(root / "dev" / n);
    const auto found = app::FindSerialDevices((root / "dev").string(), (root / "sys").string());
    EXPECT_EQ(found, (std::vector<std::string>{(root / "dev" / "ttyACM3").string(),
                                               (root / "dev" / "ttyS1").string(),
                                               (root / "dev" / "ttyUSB0").string()}));
}

// Holds a link joined to a simulated board. The link keeps a plain pointer to the port factory, so
// ports is declared before link and is destroyed after it.
class BoardSetupTest : public ::testing::Test {
protected:
    void Connect(const sim::SimBoardConfig& config) {
        ports = std::make_unique<sim::SimPortFactory>(config);
        link = std::make_unique<AnalyzerLink>(profile, messages, clock, waiter);
        link->SetPortFactory(ports.get());
        // The port is chosen through the profile, so it must be stored before Open.
        profile.SetString(keys::kSetup, keys::kComPort, "SIM");
        link->Open();
        link->Identify();
        // The tests compare board state before and after a step, so identification has to be
        // finished before they take their first reading.
        link->WaitIdle();
    }
    int BaudCode() {
        // The guard lives until the function returns, so the byte is read while the board is
        // locked.
        auto guard = ports->Board().Lock();
        return ports->Board().Memory().At(sim::SimBoard::kBaudCodeAddress);
    }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::FakeClock fakeClock;
    // Built from a reference to fakeClock, so it must stay declared after it.
    platform::PollingWaitHelper waiter{fakeClock};
    std::unique_ptr<sim::SimPortFactory> ports;
    std::unique_ptr<AnalyzerLink> link;
};

TEST_F(BoardSetupTest, NewRateOnASerialPortIsSentToTheBoard) {
    Connect(sim::SimBoardConfig::ForModel("Osprey"));
    // The check further down needs a board that does not already run at 38400; otherwise the code
    // byte could stay the same although the rate was sent.
    const int before = BaudCode();
    EXPECT_TRUE(app::ApplySetup(profile, *link, messages, "SIM", 38400));
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kBaudRate, 0), 38400);
    EXPECT_NE(BaudCode(), before);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(BoardSetupTest, UsbStoresTheRateButSendsNothing) {
    Connect(sim::SimBoardConfig::ForModel("Osprey"));
    const int before = BaudCode();
    // The link is still connected to the simulated board, so a command would be counted. An equal
    // count shows that none was begun, which the unchanged code byte alone could not prove.
    const int starts = ports->Board().CommandStarts();
    EXPECT_TRUE(app::ApplySetup(profile, *link, messages, "USB1", 19200));
    EXPECT_EQ(profile.GetString(keys::kSetup, keys::kComPort, ""), "USB");
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kBaudRate, 0), 19200);
    EXPECT_EQ(BaudCode(), before);
    EXPECT_EQ(ports->Board().CommandStarts(), starts);
}

TEST_F(BoardSetupTest, BusConfigurationOpensFromTheBoardAndSavesOnRequest) {
    sim::SimBoardConfig board = sim::SimBoardConfig::ForModel("Harrier");
    board.busConfig = {0x02 | 0x04, 20}; // 2eSST, 64 bit
    Connect(board);
    // Nothing has been saved yet, so the form is filled from the board. modeIndex is a position in
    // the modes this board offers, not the mode value: 2 picks k2eSst out of {kVme, k2eVme,
    // k2eSst}.
    app::BusConfigForm form = app::BusConfigForm::Load(*link, profile);
    EXPECT_FALSE(form.save);
    EXPECT_EQ(form.modes, (std::vector<int>{kVme, k2eVme, k2eSst}));
    EXPECT_EQ(form.modeIndex, 2);
    EXPECT_EQ(form.widthIndex, 1);
    EXPECT_EQ(form.voltageIndex, 0);
    EXPECT_EQ(form.fields.busFrequency, 20);

    // The last argument is the save box. Apply gives the configuration to the link and, with the
    // box ticked, also stores the fields and the flag that the next Load goes by.
    app::BusConfigForm::Apply(*link, profile, {k2eVme, 0, 1, 40, 0}, true);
    EXPECT_EQ(link->GetBusConfig().busMode, k2eVme);
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kSaveBusConfig, 0), 1);
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kBusMode, 0), k2eVme);
    EXPECT_EQ(profile.GetInt(keys::kSetup, keys::kBusFrequency, 0), 40);
    // Opening again takes the saved fields, master lock cleared.
    form = app::BusConfigForm::Load(*link, profile);
    EXPECT_TRUE(form.save);
    EXPECT_EQ(form.fields, (BusConfig{k2eVme, 0, 1, 40, 0}));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(BoardSetupTest, BoardInfoIsEmptyBesideTheModelInDemoMode) {
    Connect(sim::SimBoardConfig::ForModel("Osprey"));
    app::BoardInfoFields info = app::BoardInfoFields::Of(*link);
    EXPECT_EQ(info.model, "Osprey-1");
    EXPECT_EQ(info.serialNumber, "1234");
    EXPECT_EQ(info.bufferSize, "1024K");
    EXPECT_EQ(info.firmwareVersion, "4.8");
    // Demo mode is entered on a link that has already identified a board, so the empty fields show
    // that the earlier serial number and sizes do not linger.
    link->EnterDemoMode();
    info = app::BoardInfoFields::Of(*link);
    EXPECT_EQ(info.model, "Demo Mode");
    EXPECT_EQ(info.serialNumber, "");
    EXPECT_EQ(info.bufferSize, "");
    EXPECT_EQ(info.hardwareVersion, "");
}

} // namespace
