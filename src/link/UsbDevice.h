#pragma once

#include <cstdint>

namespace analyzer {

// The analyzer's USB device as the USB transport uses it: interface 0, its alternate settings and the
// bulk endpoints 0x02 (OUT) and 0x82 (IN). libusb and the simulated board implement it. Calls return 0
// or a negative libusb-style error number.
class UsbDevice {
public:
    virtual ~UsbDevice() = default;
    virtual int ClaimInterface(int interfaceNumber) = 0;
    virtual int SetAltSetting(int interfaceNumber, int altSetting) = 0;
    virtual int ClearHalt(std::uint8_t endpoint) = 0;
    virtual int BulkTransfer(std::uint8_t endpoint, std::uint8_t* data, int length, int& transferred,
                             unsigned timeoutMs) = 0;
    virtual void Close() = 0;
};

inline constexpr std::uint8_t kUsbOutEndpoint = 0x02;
inline constexpr std::uint8_t kUsbInEndpoint = 0x82;

} // namespace analyzer
