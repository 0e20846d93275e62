#include "link/PortName.h"

#include <cctype>
#include <cstring>

namespace analyzer {

namespace {

// "COM" followed by a number from 1 to 8.
int ComNumber(const std::string& name) {
    if (name.size() < 4 || name.compare(0, 3, "COM") != 0)
        return 0;
    int number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        // Giving up once the value exceeds 100 keeps a long digit string from overflowing int.
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || number > 100)
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    // 0 means no valid COM name, so COM9 classifies as None and its path stays unchanged.
    return number >= 1 && number <= 8 ? number : 0;
}

} // namespace

PortKind ClassifyPort(const std::string& portName) {
    if (portName == "USB" || portName == "USB2")
        return PortKind::Usb;
    if (ComNumber(portName) != 0 || portName.rfind("/dev/", 0) == 0 || portName == kSimPortName ||
        IsNetworkPort(portName))
        return PortKind::Serial;
    return PortKind::None;
}

std::string SerialDevicePath(const std::string& portName) {
    if (int number = ComNumber(portName))
        return "/dev/ttyS" + std::to_string(number - 1);
    return portName;
}

bool ParseNetworkPort(const std::string& portName, NetworkPortAddress& address) {
    std::string rest;
    for (const char* scheme : {"rfc2217://", "telnet://"})
        if (portName.rfind(scheme, 0) == 0)
            rest = portName.substr(std::strlen(scheme));
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size() || colon + 6 < rest.size())
        return false;
    std::string host = rest.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']')
            return false;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        return false; // an IPv6 address needs its brackets, or the port could not be told apart
    }
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '_')
            return false;
    unsigned number = 0;
    for (std::size_t i = colon + 1; i < rest.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i])))
            return false;
        number = number * 10 + static_cast<unsigned>(rest[i] - '0');
    }
    if (number < 1 || number > 65535)
        return false;
    address.host = host;
    address.port = static_cast<std::uint16_t>(number);
    return true;
}

bool IsNetworkPort(const std::string& portName) {
    NetworkPortAddress address;
    return ParseNetworkPort(portName, address);
}

} // namespace analyzer
