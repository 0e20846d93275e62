#pragma once

#include "link/SerialPort.h"
#include "link/UsbDevice.h"

#include <memory>
#include <string>

namespace platform {
class MessageSink;
}

namespace analyzer {

// Opens the devices behind port names: serial lines (device paths, COMn, and whatever else a factory
// knows, such as the simulated board) and the USB analyzer.
class PortFactory {
public:
    struct UsbOpenResult {
        std::unique_ptr<UsbDevice> device;
        // Without a device: whether the link enters demo mode (it does unless the factory says not),
        // and why there is none, for the demo-mode message (empty: no analyzer was found).
        bool enterDemo = true;
        std::string reason;
    };

    virtual ~PortFactory() = default;
    // Null when the port cannot be opened; LastOpenError then says why.
    virtual std::unique_ptr<SerialPort> OpenSerialPort(const std::string& portName) = 0;
    virtual std::string LastOpenError() const { return {}; }
    // The first device with the analyzer's ids, its interface claimed. Shows its own messages.
    virtual UsbOpenResult OpenUsbDevice(platform::MessageSink& messages) = 0;
    // Why the last serial open failed: the system error number, 0 when unknown.
    virtual int LastError() const { return 0; }
};

} // namespace analyzer
