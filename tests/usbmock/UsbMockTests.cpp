/*
 * Drives AnalyzerLink and LibUsbDevice through libusb against the mocked bus, and checks each
 * outcome in the link's result and messages as well as in the bus's ordered request log. The
 * fixture builds the bus before any port is opened and drops the link before the bus. A test picks
 * a port factory, calls OpenLink, then runs commands, sometimes silencing or unplugging the device
 * once the link is up. The request log runs on through a whole test, so later expectations include
 * or skip what opening the link left there.
 */
#include "MockUsbBus.h"

#include "link/AnalyzerLink.h"
#include "link/LibUsbDevice.h"
#include "link/SystemPortFactory.h"
#include "link/UsbTransport.h"
#include "platform/Format.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimBoard.h"

#include <libusb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace analyzer;
using Bytes = std::vector<std::uint8_t>;
using Requests = std::vector<std::string>;

namespace {

// The fixture never stores these ids in the profile, so the tests that connect through a port
// factory also rely on the default ids being the same two numbers.
constexpr std::uint16_t kVendor = 0x1209;
constexpr std::uint16_t kProduct = 0x0001;
// The ids appear as four hex digits: 0x1209 gives 1209, and the 0002 is kProduct + 1, which the
// first test puts in the profile.
constexpr const char* kDemoMessage =
    "Unable to establish communications with the analyzer on USB: no USB analyzer with vendor id 1209 and "
    "product id 0002 was found.\nGo to Utilities > Board Setup to select the proper interface.\nProgram will "
    "run in DEMO mode.";

// The libusb device with every transfer's time limit cut short, so a test of a silent endpoint need
// not wait out the link's own limit.
class ShortTimeoutDevice : public UsbDevice {
public:
    explicit ShortTimeoutDevice(std::unique_ptr<UsbDevice> inner) : inner(std::move(inner)) {}
    int ClaimInterface(int n) override { return inner->ClaimInterface(n); }
    int SetAltSetting(int n, int a) override { return inner->SetAltSetting(n, a); }
    int ClearHalt(std::uint8_t e) override { return inner->ClearHalt(e); }
    // The caller's limit, the unnamed last parameter, is dropped and 50 is passed on instead, for
    // OUT and IN transfers alike. The transferred count and the result come back unchanged.
    int BulkTransfer(std::uint8_t e, std::uint8_t* d, int l, int& t, unsigned) override {
        return inner->BulkTransfer(e, d, l, t, 50);
    }
    void Close() override { inner->Close(); }

private:
    std::unique_ptr<UsbDevice> inner;
};

class ShortTimeoutFactory : public PortFactory {
public:
    explicit ShortTimeoutFactory(const platform::Profile& profile) : system(&profile) {}
    std::unique_ptr<SerialPort> OpenSerialPort(const std::string&) override { return nullptr; }
    UsbOpenResult OpenUsbDevice(platform::MessageSink& messages) override {
        UsbOpenResult result = system.OpenUsbDevice(messages);
        // A result without a device must go through as it is. Wrapping the null pointer would
        // yield a non-null device, hiding the failed open and crashing on the first call.
        if (result.device)
            result.device = std::make_unique<ShortTimeoutDevice>(std::move(result.device));
        return result;
    }
    SystemPortFactory system;
};

class UsbMockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* preload = std::getenv("LD_PRELOAD");
        // Without the preload library libusb would look at the real system instead of the test
        // bed. The skip leaves SetUp here and the test body does not run, but TearDown still does,
        // with bus and link both null.
        if (!preload || !std::strstr(preload, "umockdev-preload"))
            GTEST_SKIP() << "run under umockdev-wrapper";
        bus =
            std::make_unique<usbmock::MockUsbBus>(kVendor, kProduct, sim::SimBoardConfig::ForModel("Condor"));
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, "USB");
    }
    void TearDown() override {
        // The link may still hold the mocked device open, so it has to go while the test bed is
        // there to serve the close.
        link.reset();
        bus.reset();
    }

    // The factory must be set before Open, which asks it for the port. The link is given its
    // address, so the caller keeps the factory alive while the link can open ports. A second call
    // replaces the earlier link.
    void OpenLink(PortFactory& ports) {
        link = std::make_unique<AnalyzerLink>(profile, messages, clock, waiter);
        link->SetPortFactory(&ports);
        link->Open();
    }

    std::unique_ptr<usbmock::MockUsbBus> bus;
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    std::unique_ptr<AnalyzerLink> link;
};

TEST_F(UsbMockTest, TheDeviceIsFoundByItsIdsAndItsInterfaceClaimed) {
    platform::RecordingMessageSink local;
    auto opened = LibUsbDevice::Open(kVendor, kProduct, local);
    ASSERT_TRUE(opened.device);
    EXPECT_EQ(opened.device->Path(), "/dev/bus/usb/001/002");
    EXPECT_EQ(bus->Requests(), (Requests{"claim 0"}));
    opened.device->Close();
    // Requests returns the whole log rather than what is new, so the claim is expected again in
    // front of the release.
    EXPECT_EQ(bus->Requests(), (Requests{"claim 0", "release 0"}));

    // Other ids: no device, no message; the link then enters demo mode.
    auto other = LibUsbDevice::Open(kVendor, kProduct + 1, local);
    // Open by itself only reports enterDemo. The demo message comes when the link is opened, and
    // goes to the fixture's sink, which is why this part uses a sink of its own.
    EXPECT_FALSE(other.device);
    EXPECT_TRUE(other.enterDemo);
    EXPECT_TRUE(local.Messages().empty());
    profile.SetInt(platform::keys::kSetup, platform::keys::kUsbProductId, kProduct + 1);
    SystemPortFactory ports(&profile);
    OpenLink(ports);
    EXPECT_TRUE(link->IsDemoMode());
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{kDemoMessage}));
}

TEST_F(UsbMockTest, TheLinkSelectsAlternateSettingTwoClearsBothEndpointsAndCarriesFramesAndBlocks) {
    SystemPortFactory ports(&profile);
    OpenLink(ports);
    ASSERT_TRUE(link->IsConnected());
    EXPECT_EQ(bus->AltSetting(), 2);
    // The order matters in this comparison: claim, alternate setting, then the two endpoints. Bit
    // 0x80 of a USB endpoint address marks the IN direction, so 0x02 and 0x82 are endpoint 2 OUT
    // and IN.
    EXPECT_EQ(bus->Requests(), (Requests{"claim 0", "altsetting 0 2", "clear_halt 0x02", "clear_halt 0x82"}));

    link->Identify();
    link->WaitIdle();
    EXPECT_EQ(link->GetModelName(), "Condor-1");

    // A block write and its read back: frames of two bytes, the data block in one transfer, and a bulk
    // IN of exactly the block's length.
    const Bytes written = {9, 8, 7, 6, 5};
    auto write = link->CreateCommand(LinkCommandId::WriteTargetMemory);
    write->param = {0x40, 5, 0, 0};
    write->bytes = written;
    EXPECT_EQ(link->RunAndWait(std::move(write)), kSuccess);
    // The vector has its full size before the command runs and must outlive it, because the
    // command fills it in place through destination. The 5 in param is the same length.
    Bytes readBack(5);
    auto read = link->CreateCommand(LinkCommandId::ReadTargetMemory);
    read->param = {0x40, 5, 0, 0};
    read->destination = readBack;
    EXPECT_EQ(link->RunAndWait(std::move(read)), kSuccess);
    EXPECT_EQ(readBack, written);

    Requests requests = bus->Requests();
    // Each of the two commands makes seven transfers, six frames and one block, so the last 14
    // entries are theirs. What opening and Identify logged lies before them and is left out.
    const Requests tail(requests.end() - 14, requests.end());
    EXPECT_EQ(tail, (Requests{"bulk 0x02 2", "bulk 0x02 2", "bulk 0x02 2", "bulk 0x02 2", "bulk 0x02 2",
                              "bulk 0x02 2", "bulk 0x02 5", // target write: five frames, function, block
                              "bulk 0x02 2", "bulk 0x02 2", "bulk 0x02 2", "bulk 0x02 2", "bulk 0x02 2",
                              "bulk 0x02 2", "bulk 0x82 5"}));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(UsbMockTest, AReadThatTimesOutEndsTheCommandWithStatus5) {
    ShortTimeoutFactory ports(profile);
    OpenLink(ports);
    ASSERT_TRUE(link->IsConnected());
    // The endpoint goes silent only after the link has opened, so the connection is not affected.
    // OUT transfers still complete, and the command gets as far as waiting for its data.
    bus->SilenceInEndpoint(true);
    // No finished command can report -1, so the check below also fails if the completion callback
    // never ran.
    int retries = -1;
    Bytes record(18);
    auto command = link->CreateCommand(LinkCommandId::ReadBlock,
                                       [&](std::unique_ptr<LinkCommand> d) { retries = d->retries; });
    command->param = {0, 18, 0, 0};
    command->destination = record;
    EXPECT_EQ(link->RunAndWait(std::move(command)), kTransferError);
    EXPECT_EQ(retries, 4);
    const Requests requests = bus->Requests();
    // When a transfer's time runs out, libusb cancels the URB still pending in the kernel, and
    // that cancel shows up as a discard. Its presence proves the limit expired with the read in
    // flight.
    EXPECT_NE(std::find(requests.begin(), requests.end(), "discard 0x82"), requests.end());
    // Both messages are expected once for the whole command, whatever its retry count.
    // LIBUSB_ERROR_TIMEOUT is -7, so the second ends in "err -7".
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{
                  "Error from DeviceIoControl - IOCTL_ADAPT_SEND_NON_EP0_DIRECT",
                  platform::Format("Error reading from usb port, err %d", LIBUSB_ERROR_TIMEOUT)}));

    // The endpoint answers again: the next command goes through.
    bus->SilenceInEndpoint(false);
    auto again = link->CreateCommand(LinkCommandId::ReadBlock);
    again->param = {0, 18, 0, 0};
    again->destination = record;
    EXPECT_EQ(link->RunAndWait(std::move(again)), kSuccess);
}

TEST_F(UsbMockTest, UsbAndUsb2OpenTheFirstDeviceWithTheIds) {
    SystemPortFactory ports(&profile);
    for (const char* name : {"USB", "USB2"}) {
        SCOPED_TRACE(name);
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, name);
        OpenLink(ports);
        ASSERT_TRUE(link->IsConnected());
        link->Identify();
        link->WaitIdle();
        EXPECT_EQ(link->GetModelName(), "Condor-1");
        // Closing here releases the interface before the next pass claims it. OpenLink alone would
        // build and open the new link around the old one's replacement, and the release count
        // below would not be tied to each pass.
        link->Close();
    }
    const Requests requests = bus->Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "claim 0"), 2);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "release 0"), 2);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(UsbMockTest, ADeviceUnpluggedInTheMiddleOfACommandEndsItWithStatus5) {
    SystemPortFactory ports(&profile);
    OpenLink(ports);
    ASSERT_TRUE(link->IsConnected());
    // The countdown starts after the link has opened, so the three URBs it counts belong to the
    // command below.
    bus->UnplugAfter(3); // gone after the command's third frame
    // Start is only the value before the callback. CountLow at the end shows both that the
    // callback ran and that the command stopped partway through its frames.
    ProtocolState state = ProtocolState::Start;
    Bytes record(18);
    auto command = link->CreateCommand(LinkCommandId::ReadBlock,
                                       [&](std::unique_ptr<LinkCommand> d) { state = d->state; });
    command->param = {0, 18, 0, 0};
    command->destination = record;
    EXPECT_EQ(link->RunAndWait(std::move(command)), kTransferError);
    link->WaitIdle();
    EXPECT_TRUE(link->IsIdle());
    EXPECT_EQ(state, ProtocolState::CountLow);
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"Error from DeviceIoControl - IOCTL_ADAPT_SEND_NON_EP0_DIRECT"}));

    // Later commands end the same way at once; nothing hangs.
    EXPECT_EQ(link->RunAndWait(link->CreateCommand(LinkCommandId::StartCapture)), kTransferError);
    link->WaitIdle();
    EXPECT_TRUE(link->IsIdle());
}

} // namespace
