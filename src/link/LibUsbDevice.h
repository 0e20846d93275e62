#pragma once

#include "link/UsbDevice.h"

#include <cstdint>
#include <memory>
#include <string>

struct libusb_context;
struct libusb_device_handle;

namespace platform {
class MessageSink;
}

namespace analyzer {

// The analyzer's USB device through libusb-1.0: the first device with the given vendor and product id,
// with interface 0 claimed (a kernel driver bound to it is detached while the program holds it).
class LibUsbDevice : public UsbDevice {
public:
    struct OpenResult {
        std::unique_ptr<LibUsbDevice> device;
        // Without a device: whether the link should enter demo mode, and why there is none.
        bool enterDemo = true;
        std::string reason;
    };

    // Finds and opens the device; shows "Error opening usb device, path %s" when a device is there but
    // cannot be opened or its interface claimed.
    static OpenResult Open(std::uint16_t vendorId, std::uint16_t productId, platform::MessageSink& messages);
    ~LibUsbDevice() override;
    LibUsbDevice(const LibUsbDevice&) = delete;
    LibUsbDevice& operator=(const LibUsbDevice&) = delete;

    int ClaimInterface(int interfaceNumber) override;
    int SetAltSetting(int interfaceNumber, int altSetting) override;
    int ClearHalt(std::uint8_t endpoint) override;
    int BulkTransfer(std::uint8_t endpoint, std::uint8_t* data, int length, int& transferred,
                     unsigned timeoutMs) override;
    void Close() override;

    // Where the device sits, as "/dev/bus/usb/BBB/DDD".
    const std::string& Path() const { return path; }

private:
    LibUsbDevice(libusb_context* context, libusb_device_handle* handle, std::string path);

    libusb_context* context = nullptr;
    libusb_device_handle* handle = nullptr;
    std::string path;
    bool claimed = false;
};

} // namespace analyzer
