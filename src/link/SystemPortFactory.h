#pragma once

#include "link/PortFactory.h"
#include "link/PortName.h"

#include <cstdint>

namespace platform {
class Profile;
}

namespace analyzer {

// The system's own ports: serial lines through termios (a device path, or "COM1".."COM8" for
// /dev/ttyS0../dev/ttyS7), serial lines of port servers on the network (RFC 2217) and the USB analyzer
// through libusb, found by the vendor and product id in the settings (or the defaults of UsbIds.h).
class SystemPortFactory : public PortFactory {
public:
    explicit SystemPortFactory(const platform::Profile* profile = nullptr) : profile(profile) {}

    std::unique_ptr<SerialPort> OpenSerialPort(const std::string& portName) override;
    UsbOpenResult OpenUsbDevice(platform::MessageSink& messages) override;
    std::string LastOpenError() const override { return lastReason; }

    std::uint16_t VendorId() const;
    std::uint16_t ProductId() const;
    // Why the last serial open failed (the system error number).
    int LastError() const override { return lastError; }

private:
    std::unique_ptr<SerialPort> OpenNetworkPort(const std::string& portName,
                                                const NetworkPortAddress& address);

    const platform::Profile* profile;
    int lastError = 0;
    std::string lastReason;
};

} // namespace analyzer
