/*
 * Sorts port names by transport and turns serial names into device paths; both functions rely on
 * one COM parser.
 */
#include "link/PortName.h"

#include <cctype>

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
    if (ComNumber(portName) != 0 || portName.rfind("/dev/", 0) == 0 || portName == kSimPortName)
        return PortKind::Serial;
    return PortKind::None;
}

std::string SerialDevicePath(const std::string& portName) {
    if (int number = ComNumber(portName))
        return "/dev/ttyS" + std::to_string(number - 1);
    return portName;
}

} // namespace analyzer
