/*
 * Checks the link's USB path down to single bulk transfers, without hardware. Open builds a link
 * on a factory that makes a fresh simulated board and wraps its device in a logger; Run then
 * submits one command and waits for its callback. The tests compare logged transfers, bytes the
 * board received and recorded messages with exact expectations. The factory keeps a plain pointer
 * to the device, which the link owns, so the device is to be inspected only while that link holds
 * it.
 */
#include "TransportFixture.h"

#include "link/BoardModel.h"
#include "sim/SimLine.h"
#include "sim/SimUsbDevice.h"

using namespace analyzer;
using namespace transporttest;

namespace {

constexpr const char* kNoAnalyzerMessage =
    "Unable to establish communications with the analyzer on USB: no USB analyzer was found.\nGo to "
    "Utilities > Board Setup to select the proper interface.\nProgram will run in DEMO mode.";
constexpr const char* kNoSettingMessage =
    "Unable to establish communications with the analyzer on USB2: the USB analyzer did not take its "
    "interface setting.\nGo to Utilities > Board Setup to select the proper interface.\nProgram will run in "
    "DEMO mode.";
constexpr const char* kSendError = "Error from DeviceIoControl - IOCTL_ADAPT_SEND_NON_EP0_DIRECT";

// One bulk transfer as asked for and as carried out; the defaulted comparison lets a test check a
// whole log with one EXPECT_EQ.
struct Transfer {
    std::uint8_t endpoint;
    int length;
    int transferred;
    bool operator==(const Transfer&) const = default;
};

// The simulated board's packet side with every bulk transfer logged, and a device that can vanish
// after a given number of transfers (in the middle of a command).
class LoggingUsbDevice : public UsbDevice {
public:
    explicit LoggingUsbDevice(std::shared_ptr<sim::SimLine> line) : inner(std::move(line)) {}
    int ClaimInterface(int n) override { return inner.ClaimInterface(n); }
    int SetAltSetting(int n, int setting) override {
        // -1 is returned without passing the call on, so the inner device keeps the setting it
        // had.
        return failAltSetting ? -1 : inner.SetAltSetting(n, setting);
    }
    int ClearHalt(std::uint8_t endpoint) override { return inner.ClearHalt(endpoint); }
    int BulkTransfer(std::uint8_t endpoint, std::uint8_t* data, int length, int& transferred,
                     unsigned timeoutMs) override {
        // The check comes before the transfer. With unplugAfter at 3, three transfers pass, and
        // the fourth finds three entries in the log and unplugs the device before it is tried.
        // Log() takes the lock and gives it back, so this has to stay above the guard: the mutex
        // is not recursive.
        if (unplugAfter >= 0 && static_cast<int>(Log().size()) >= unplugAfter)
            inner.Unplug();
        const int result = inner.BulkTransfer(endpoint, data, length, transferred, timeoutMs);
        std::lock_guard guard(lock);
        // Failed transfers are logged as well, so they count towards unplugAfter too.
        log.push_back({endpoint, length, transferred});
        return result;
    }
    void Close() override {
        if (closes)
            ++*closes;
    }

    std::vector<Transfer> Log() {
        // A copy, since the test reads the log while the link's worker may still add to it.
        std::lock_guard guard(lock);
        return log;
    }

    sim::SimUsbDevice inner;
    std::atomic<int> unplugAfter{-1};
    bool failAltSetting = false;
    std::atomic<int>* closes = nullptr; // counted by the factory: the link deletes the device

private:
    std::mutex lock;
    std::vector<Transfer> log;
};

// Hands out the one simulated device, as a bus with a single analyzer on it would; or none.
class SimUsbPortFactory : public PortFactory {
public:
    std::unique_ptr<SerialPort> OpenSerialPort(const std::string&) override { return nullptr; }
    UsbOpenResult OpenUsbDevice(platform::MessageSink&) override {
        // Counted before the presence check, so that attempts that find no device count too.
        ++opens;
        UsbOpenResult result;
        if (!present)
            return result;
        // Each open makes a new board from `config`, so a test must set the config first, and
        // received bytes start from none.
        board = std::make_shared<sim::SimBoard>(config);
        line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Usb);
        auto made = std::make_unique<LoggingUsbDevice>(line);
        made->failAltSetting = failAltSetting;
        made->closes = &closes;
        device = made.get();
        if (made->ClaimInterface(0) != 0)
            return result;
        result.device = std::move(made);
        return result;
    }

    bool present = true;
    bool failAltSetting = false;
    int opens = 0;
    std::atomic<int> closes{0};
    sim::SimBoardConfig config;
    std::shared_ptr<sim::SimBoard> board;
    std::shared_ptr<sim::SimLine> line;
    LoggingUsbDevice* device = nullptr;
};

class UsbAlgorithmTest : public ::testing::Test {
protected:
    void Open(const std::string& name) {
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, name);
        link = std::make_unique<AnalyzerLink>(profile, messages, clock, waiter);
        link->SetPortFactory(&ports);
        // False therefore does not mean failure here; the tests ask IsConnected or IsDemoMode for
        // the outcome.
        EXPECT_FALSE(link->Open()); // no rate change applies to USB
    }

    std::unique_ptr<LinkCommand> Run(LinkCommandId id, std::uint32_t p0 = 0, std::uint32_t p1 = 0,
                                     std::span<std::uint8_t> into = {}) {
        auto command = link->CreateCommand(id, completions.Callback());
        command->param[0] = p0;
        command->param[1] = p1;
        command->destination = into;
        link->Submit(std::move(command));
        return completions.Next();
    }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    SimUsbPortFactory ports;
    Completions completions;
    std::unique_ptr<AnalyzerLink> link;
};

TEST_F(UsbAlgorithmTest, ReadOfCommand3TakesExactlyTheDataBytesFromTheInEndpoint) {
    Open("USB");
    ASSERT_TRUE(link->IsConnected());
    EXPECT_EQ(ports.device->inner.AltSetting(), 2);
    EXPECT_EQ(ports.device->inner.ClearedHalts(), (Bytes{0x02, 0x82}));

    // One byte more than the read asks for: the 0xEE at index 18 must survive, which shows that
    // the link stopped at the count and not at the end of the buffer.
    Bytes record(19, 0xEE);
    auto done = Run(LinkCommandId::ReadBlock, 0, 18, record);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kSuccess);
    // Five 2-byte frames and the function frame go out one transfer each; one IN transfer of exactly
    // 18 bytes follows; no acknowledgement is read from the device.
    std::vector<Transfer> expected(6, Transfer{0x02, 2, 2});
    expected.push_back({0x82, 18, 18});
    EXPECT_EQ(ports.device->Log(), expected);
    EXPECT_EQ(std::string(record.begin(), record.begin() + 6), "Osprey");
    EXPECT_EQ(record[18], 0xEE);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(UsbAlgorithmTest, ADeviceThatReturns17Of18BytesFailsWithStatus5AndItsMessage) {
    Open("USB");
    ports.device->inner.AnswerNextReadShort();
    Bytes record(18);
    auto done = Run(LinkCommandId::ReadBlock, 0, 18, record);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTransferError);
    EXPECT_EQ(done->retries, 4); // not retried
    EXPECT_EQ(ports.board->CommandStarts(), 1);
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"Error reading from usb port, read 17 expected 18"}));
}

TEST_F(UsbAlgorithmTest, UsbAndUsb2OpenTheSameFirstDevice) {
    for (const char* name : {"USB", "USB2"}) {
        SCOPED_TRACE(name);
        // Set before Open, because the factory reads it when it makes the board.
        ports.config = sim::SimBoardConfig::ForModel("Gannet");
        Open(name);
        ASSERT_TRUE(link->IsConnected());
        link->Identify();
        // Identify gives no callback to wait on here, so the model is read only when the link has
        // gone idle.
        link->WaitIdle();
        EXPECT_EQ(link->GetModelId(), kGannet);
        EXPECT_EQ(link->GetCurrentBaud(), 0u);
    }
    EXPECT_EQ(ports.opens, 2);
}

TEST_F(UsbAlgorithmTest, NoDeviceAndAFailedAlternateSettingEnterDemoMode) {
    ports.present = false;
    Open("USB");
    EXPECT_TRUE(link->IsDemoMode());
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{kNoAnalyzerMessage}));

    // Cleared so that the second comparison sees the messages of the second open alone.
    messages.Clear();
    ports.present = true;
    ports.failAltSetting = true;
    Open("USB2");
    EXPECT_TRUE(link->IsDemoMode());
    EXPECT_FALSE(link->IsConnected());
    // Order matters: the failed device request is reported first, then the reason for demo mode.
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"Error from DeviceIoControl - IOCTL_ADAPT_SELECT_INTERFACE",
                                        kNoSettingMessage}));
}

TEST_F(UsbAlgorithmTest, TheSystemsUsbWithoutTheAnalyzerEntersDemoMode) {
    // This machine has no analyzer on its USB (often no USB at all): the system's factory finds none.
    SystemPortFactory system(&profile);
    profile.SetString(platform::keys::kSetup, platform::keys::kComPort, "USB");
    link = std::make_unique<AnalyzerLink>(profile, messages, clock, waiter);
    link->SetPortFactory(&system);
    link->Open();
    EXPECT_TRUE(link->IsDemoMode());
    ASSERT_EQ(messages.Messages().size(), 1u);
    // rfind with position 0 looks for the text at the very start only, so 0 means the message
    // begins with it; the rest is not compared.
    EXPECT_EQ(
        messages.Messages()[0].rfind("Unable to establish communications with the analyzer on USB: no USB "
                                     "analyzer with vendor id 1209 and product id 0001 was found.\n",
                                     0),
        0u)
        << messages.Messages()[0];
}

TEST_F(UsbAlgorithmTest, KeepAliveGoesOutOnlyWhileTheUsbLinkIsOpen) {
    Open("USB");
    link->SendKeepAlive();
    // The keep-alive is sent without a completion callback, so the link has to be idle before the
    // bytes are looked at.
    link->WaitIdle();
    EXPECT_EQ(ports.board->ReceivedBytes(), (Bytes{4, 0}));
    EXPECT_EQ(ports.device->Log(), (std::vector<Transfer>{{0x02, 2, 2}}));

    link->Close();
    EXPECT_EQ(ports.closes, 1);
    // Closed, then in demo mode: nothing is submitted, and no command is left waiting.
    link->SendKeepAlive();
    // Asked at once, without WaitIdle, which would hide a command that had been queued.
    EXPECT_TRUE(link->IsIdle());
    ports.present = false;
    Open("USB");
    ASSERT_TRUE(link->IsDemoMode());
    link->SendKeepAlive();
    EXPECT_TRUE(link->IsIdle());
    EXPECT_EQ(ports.opens, 2);
}

TEST_F(UsbAlgorithmTest, ADeviceUnpluggedInTheMiddleOfACommandEndsItWithStatus5) {
    Open("USB");
    ports.device->unplugAfter = 3; // after the third frame of the command
    Bytes record(18);
    auto done = Run(LinkCommandId::ReadBlock, 0, 18, record);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTransferError);
    // The three frames that got through carry the address. The fourth, the pair 10, 18 that holds
    // the low byte of the count, is the one that fails, and the state names the step the command
    // had reached.
    EXPECT_EQ(done->state, ProtocolState::CountLow);
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{kSendError}));
    // The link goes on: later commands end the same way at once instead of hanging.
    auto next = Run(LinkCommandId::StartCapture);
    ASSERT_TRUE(next);
    // The log already holds three entries, so the first transfer of this command fails as well.
    EXPECT_EQ(next->status, kTransferError);
    link->WaitIdle();
    EXPECT_TRUE(link->IsIdle());
}

} // namespace
