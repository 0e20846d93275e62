#pragma once

#include <cstdint>
#include <string>

namespace analyzer {

enum class PortKind { None, Serial, Usb };

// Which transport a port name selects: "USB" and "USB2" the USB analyzer; "COM1".."COM8", a device path
// starting with "/dev/", "SIM" (the simulated board) or a network port a serial line; anything else none.
PortKind ClassifyPort(const std::string& portName);
// The device path of a serial port name: "COMn" is /dev/ttyS(n-1), other names stay as they are.
std::string SerialDevicePath(const std::string& portName);

inline constexpr const char* kSimPortName = "SIM";

// A serial line served over the network: "rfc2217://HOST:PORT", or "telnet://HOST:PORT" as the same.
// HOST is a name, an IPv4 address or an IPv6 address in brackets; PORT is 1..65535.
struct NetworkPortAddress {
    std::string host;
    std::uint16_t port = 0;
};
bool ParseNetworkPort(const std::string& portName, NetworkPortAddress& address);
bool IsNetworkPort(const std::string& portName);

} // namespace analyzer
