#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class MessageSink;
class Profile;
} // namespace platform

namespace analyzer {
class AnalyzerLink;
}

namespace app {

// The Setup dialog's lists and its OK step, without the window.

// Every rate the board can be moved to. 750000 is offered only where the port's driver can set it.
inline constexpr std::array<int, 7> kSetupRates = {9600, 19200, 28800, 38400, 57600, 115200, 750000};
inline constexpr int kFastestSetupRate = 750000;
inline constexpr const char* kNoPort = "<None>";
// The entry of the port list that stands for the network port typed into the dialog's entry field.
inline constexpr const char* kNetworkPortEntry = "Network Port";
inline constexpr const char* kNetworkPortHint = "rfc2217://HOST:PORT";
inline constexpr const char* kNetworkPortError =
    "Enter the network port as rfc2217://HOST:PORT or telnet://HOST:PORT (PORT 1 to 65535).";

// "USB1", "USB2", "COM1".."COM8", the serial devices found on the system, "Network Port", "SIM" (the
// simulated board) and "<None>".
std::vector<std::string> SetupPortList(const std::vector<std::string>& systemDevices);
// The entry for the stored port name ("USB" selects "USB1", a network port "Network Port"); -1 when the
// list lacks it.
int SetupPortIndex(const std::vector<std::string>& ports, const std::string& storedPort);
// The rates offered for a port whose driver sets at most `driverMaxRate` (0: not known).
std::vector<int> SetupRates(std::uint32_t driverMaxRate);
// The entry of `rates` for the stored rate; -1 when the list lacks it.
int SetupRateIndex(const std::vector<int>& rates, int storedRate);
// The highest rate the driver behind a port name can set: any for the simulated board, else what the
// system says of the device (0 for USB and names without a device).
std::uint32_t PortDriverMaxRate(const std::string& port);
// The rate list only matters for serial lines.
bool SetupRateListEnabled(const std::string& port);
// "USB1" is stored as "USB".
std::string SetupStoredPortName(const std::string& port);
// The port name the dialog's choice stands for: the entry itself, or for "Network Port" what was typed
// into the entry field (surrounding blanks dropped). False when that is no network port name.
bool ResolveSetupPort(const std::string& entry, const std::string& networkText, std::string& port);
// What the entry field shows when the dialog opens: the stored port when it is a network port, else the
// network port entered last.
std::string SetupNetworkText(const platform::Profile& profile);

// The serial devices of the system: USB serial adapters, modem-class devices and the on-board ports
// that have a driver behind them.
std::vector<std::string> FindSerialDevices(const std::string& devDir = "/dev",
                                           const std::string& sysTtyDir = "/sys/class/tty");

// Stores the chosen port (a network port also as the one entered last) and rate. When the rate changed and
// the port is a serial line, tells the analyzer to move to it on the current connection; false (with "Serial
// communications error setting baud rate." shown) when that failed, and the dialog stays open.
bool ApplySetup(platform::Profile& profile, analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                const std::string& port, int rate);

inline constexpr const char* kBaudErrorMessage = "Serial communications error setting baud rate.";

} // namespace app
