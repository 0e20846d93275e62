#pragma once

#include "sim/SimBoardConfig.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;

namespace sim {
class SimBoard;
class SimLine;
} // namespace sim

namespace usbmock {

// A USB bus with one analyzer on it, stood in for by umockdev: a device node and its sysfs entry with
// the analyzer's descriptors, and an ioctl handler that serves what libusb asks of the kernel (claim,
// alternate setting, clear halt, bulk URBs) from the simulated board's packet side. The program must
// run under umockdev-wrapper, which routes the device node and sysfs to the test bed.
class MockUsbBus {
public:
    MockUsbBus(std::uint16_t vendorId, std::uint16_t productId, const sim::SimBoardConfig& config = {});
    ~MockUsbBus();
    MockUsbBus(const MockUsbBus&) = delete;
    MockUsbBus& operator=(const MockUsbBus&) = delete;

    sim::SimBoard& Board() { return *board; }

    // What the device was asked to do, in order: "claim 0", "altsetting 0 2", "clear_halt 0x02",
    // "bulk 0x02 2", "bulk 0x82 18", "release 0", "discard 0x82".
    std::vector<std::string> Requests();
    int AltSetting();
    // The IN endpoint stops answering: bulk IN URBs stay pending until libusb gives up on them.
    void SilenceInEndpoint(bool silent);
    // The device goes away once `requests` more URBs have been submitted: the URBs in flight end with
    // ENODEV, as do all later ones.
    void UnplugAfter(int submittedUrbs);

private:
    struct Urb {
        UMockdevIoctlData* urb = nullptr;    // the client's usbdevfs_urb
        UMockdevIoctlData* buffer = nullptr; // its data buffer
        unsigned long address = 0;           // where the urb lies in the client
        std::uint8_t endpoint = 0;
        int length = 0;
        bool done = false;
        int status = 0;
        int actual = 0;
    };

    static int OnIoctl(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, void* self);
    bool HandleIoctl(UMockdevIoctlClient* client);
    void Submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
    void Reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
    void Discard(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
    void Note(const std::string& request);
    static void Release(Urb& urb);

    UMockdevTestbed* testbed = nullptr;
    UMockdevIoctlBase* handler = nullptr;
    std::shared_ptr<sim::SimBoard> board;
    std::shared_ptr<sim::SimLine> line;
    std::mutex lock;
    std::vector<std::string> requests;
    std::deque<Urb> urbs;
    int altSetting = 0;
    bool inSilent = false;
    int urbsUntilUnplug = -1;
    bool unplugged = false;
};

} // namespace usbmock
