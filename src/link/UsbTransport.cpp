/*
 * Moves frames and data blocks to the board and replies back, each as one bulk transfer that
 * succeeds only when the full byte count moved. Open comes first, while the device is still held;
 * Close gives it up, and later transfers fail. Failures reach the message sink and return false
 * without a retry.
 */
#include "link/UsbTransport.h"

#include "platform/Format.h"
#include "platform/MessageSink.h"

#include <vector>

namespace analyzer {

namespace {
constexpr const char* kSendError = "Error from DeviceIoControl - IOCTL_ADAPT_SEND_NON_EP0_DIRECT";
}

UsbTransport::UsbTransport(std::unique_ptr<UsbDevice> device, platform::MessageSink& messages)
    : device(std::move(device)), messages(messages) {}

UsbTransport::~UsbTransport() {
    Close();
}

bool UsbTransport::Open() {
    if (device->SetAltSetting(0, 2) != 0) {
        messages.Show("Error from DeviceIoControl - IOCTL_ADAPT_SELECT_INTERFACE");
        return false;
    }
    // A pipe that cannot be cleared is reported but does not fail Open; only the alternate setting
    // decides the result.
    for (std::uint8_t endpoint : {kUsbOutEndpoint, kUsbInEndpoint})
        if (device->ClearHalt(endpoint) != 0)
            messages.Show("Error from DeviceIoControl - IOCTL_ADAPT_RESET_PIPE");
    return true;
}

bool UsbTransport::WriteBytes(const std::uint8_t* data, std::size_t count) {
    if (count == 0)
        return true;
    // BulkTransfer takes a writable pointer, so the const input is copied first.
    std::vector<std::uint8_t> copy(data, data + count);
    int transferred = 0;
    int result = device ? device->BulkTransfer(kUsbOutEndpoint, copy.data(), static_cast<int>(count),
                                               transferred, kTransferTimeoutMs)
                        : -4;
    if (result == 0 && transferred == static_cast<int>(count))
        return true;
    messages.Show(kSendError);
    return false;
}

bool UsbTransport::ReadBytes(std::uint8_t* buffer, std::size_t count) {
    int transferred = 0;
    // After Close there is no device, and the negative result takes the path of a failed transfer.
    int result = device ? device->BulkTransfer(kUsbInEndpoint, buffer, static_cast<int>(count), transferred,
                                               kTransferTimeoutMs)
                        : -4;
    if (result != 0) {
        messages.Show(kSendError);
        messages.Show(platform::Format("Error reading from usb port, err %d", result));
        return false;
    }
    if (transferred != static_cast<int>(count)) {
        messages.Show(platform::Format("Error reading from usb port, read %d expected %d", transferred,
                                       static_cast<int>(count)));
        return false;
    }
    return true;
}

// Dropping the pointer makes a second call do nothing, as when the destructor follows an explicit
// Close.
void UsbTransport::Close() {
    if (device) {
        device->Close();
        device.reset();
    }
}

} // namespace analyzer
