#include "link/SystemPortFactory.h"

#include "link/LibUsbDevice.h"
#include "link/PortName.h"
#include "link/Rfc2217Port.h"
#include "link/TermiosPort.h"
#include "link/UsbIds.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"

#include <cerrno>
#include <cstring>

namespace analyzer {

std::unique_ptr<SerialPort> SystemPortFactory::OpenSerialPort(const std::string& portName) {
    lastReason = "the system has no such serial port";
    if (ClassifyPort(portName) != PortKind::Serial)
        return nullptr;
    if (NetworkPortAddress address; ParseNetworkPort(portName, address))
        return OpenNetworkPort(portName, address);
    const std::string path = SerialDevicePath(portName);
    if (path.rfind("/dev/", 0) != 0)
        return nullptr; // a name the system has no device for (the simulated board's, for one)
    lastError = 0;
    std::unique_ptr<SerialPort> port = TermiosPort::Open(path, lastError);
    if (port)
        lastReason.clear();
    else if (lastError == EBUSY) // a line another program holds is no missing analyzer
        lastReason = "the port is in use by another program";
    else
        lastReason = platform::Format("the port could not be opened (%s)", std::strerror(lastError));
    return port;
}

std::unique_ptr<SerialPort> SystemPortFactory::OpenNetworkPort(const std::string& portName,
                                                               const NetworkPortAddress& address) {
    lastError = 0;
    std::string reason;
    std::unique_ptr<SerialPort> port =
        Rfc2217Port::Connect(portName, address.host, address.port, lastError, reason);
    lastReason = port ? std::string() : reason;
    return port;
}

PortFactory::UsbOpenResult SystemPortFactory::OpenUsbDevice(platform::MessageSink& messages) {
    LibUsbDevice::OpenResult opened = LibUsbDevice::Open(VendorId(), ProductId(), messages);
    UsbOpenResult result;
    result.device = std::move(opened.device);
    result.enterDemo = opened.enterDemo;
    result.reason = opened.reason;
    // The opener's own reason takes precedence; this text only fills the gap when no device came
    // back and no explanation was given.
    if (!result.device && result.reason.empty())
        result.reason = platform::Format("no USB analyzer with vendor id %04x and product id %04x was found",
                                         VendorId(), ProductId());
    return result;
}

// Without a profile the default id applies. The value is cut to 16 bits, so a setting of 65537
// would give 1.
std::uint16_t SystemPortFactory::VendorId() const {
    const int id =
        profile ? profile->GetInt(platform::keys::kSetup, platform::keys::kUsbVendorId, kDefaultUsbVendorId)
                : kDefaultUsbVendorId;
    return static_cast<std::uint16_t>(id);
}

std::uint16_t SystemPortFactory::ProductId() const {
    const int id =
        profile ? profile->GetInt(platform::keys::kSetup, platform::keys::kUsbProductId, kDefaultUsbProductId)
                : kDefaultUsbProductId;
    return static_cast<std::uint16_t>(id);
}

} // namespace analyzer
