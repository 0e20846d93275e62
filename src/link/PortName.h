#pragma once

#include <string>

namespace analyzer {

enum class PortKind { None, Serial, Usb };

// Which transport a port name selects: "USB" and "USB2" the USB analyzer; "COM1".."COM8", a device path
// starting with "/dev/", or "SIM" (the simulated board) a serial line; anything else none.
PortKind ClassifyPort(const std::string& portName);
// The device path of a serial port name: "COMn" is /dev/ttyS(n-1), other names stay as they are.
std::string SerialDevicePath(const std::string& portName);

inline constexpr const char* kSimPortName = "SIM";

} // namespace analyzer
