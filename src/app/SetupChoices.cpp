#include "app/SetupChoices.h"

#include "link/AnalyzerLink.h"
#include "link/PortName.h"
#include "link/TermiosPort.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"

#include <algorithm>
#include <filesystem>

namespace app {

namespace keys = platform::keys;

std::vector<std::string> SetupPortList(const std::vector<std::string>& systemDevices) {
    std::vector<std::string> ports = {"USB1", "USB2"};
    for (int i = 1; i <= 8; ++i)
        ports.push_back(platform::Format("COM%d", i));
    for (const std::string& device : systemDevices)
        if (std::find(ports.begin(), ports.end(), device) == ports.end())
            ports.push_back(device);
    ports.push_back(kNetworkPortEntry);
    ports.push_back(analyzer::kSimPortName);
    ports.push_back(kNoPort);
    return ports;
}

int SetupPortIndex(const std::vector<std::string>& ports, const std::string& storedPort) {
    const std::string wanted = storedPort == "USB"                   ? "USB1"
                               : analyzer::IsNetworkPort(storedPort) ? kNetworkPortEntry
                                                                     : storedPort;
    const auto it = std::find(ports.begin(), ports.end(), wanted);
    return it == ports.end() ? -1 : static_cast<int>(it - ports.begin());
}

std::vector<int> SetupRates(std::uint32_t driverMaxRate) {
    std::vector<int> rates;
    // Only the fastest rate depends on the driver; the others are offered even for a maximum of 0.
    for (int rate : kSetupRates)
        if (rate != kFastestSetupRate || driverMaxRate >= static_cast<std::uint32_t>(kFastestSetupRate))
            rates.push_back(rate);
    return rates;
}

int SetupRateIndex(const std::vector<int>& rates, int storedRate) {
    const auto it = std::find(rates.begin(), rates.end(), storedRate);
    return it == rates.end() ? -1 : static_cast<int>(it - rates.begin());
}

std::uint32_t PortDriverMaxRate(const std::string& port) {
    if (port == analyzer::kSimPortName)
        return analyzer::TermiosPort::kAnyRate;
    // The driver of a line on another machine is not known here.
    if (analyzer::ClassifyPort(port) != analyzer::PortKind::Serial || analyzer::IsNetworkPort(port))
        return 0;
    return analyzer::TermiosPort::DriverMaxRate(analyzer::SerialDevicePath(port));
}

bool SetupRateListEnabled(const std::string& port) {
    return port != "USB1" && port != "USB2";
}

std::string SetupStoredPortName(const std::string& port) {
    return port == "USB1" ? "USB" : port;
}

bool ResolveSetupPort(const std::string& entry, const std::string& networkText, std::string& port) {
    if (entry != kNetworkPortEntry) {
        port = entry;
        return true;
    }
    const std::size_t first = networkText.find_first_not_of(" \t");
    const std::size_t last = networkText.find_last_not_of(" \t");
    const std::string typed = first == std::string::npos ? "" : networkText.substr(first, last - first + 1);
    if (!analyzer::IsNetworkPort(typed))
        return false;
    port = typed;
    return true;
}

std::string SetupNetworkText(const platform::Profile& profile) {
    const std::string stored = profile.GetString(keys::kSetup, keys::kComPort, keys::kDefaultComPort);
    return analyzer::IsNetworkPort(stored) ? stored : profile.GetString(keys::kSetup, keys::kNetworkPort, "");
}

std::vector<std::string> FindSerialDevices(const std::string& devDir, const std::string& sysTtyDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(devDir, ec)) {
        const std::string name = entry.path().filename().string();
        const bool adapter = name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0;
        // Every ttyS node exists whether or not a port is fitted; only those with a device behind
        // them in sysfs are real.
        const bool onboard =
            name.rfind("ttyS", 0) == 0 && fs::exists(fs::path(sysTtyDir) / name / "device", ec);
        if (adapter || onboard)
            found.push_back(entry.path().string());
    }
    // Directory order is unspecified, so the list is sorted; as this compares text, ttyUSB10 comes
    // before ttyUSB2.
    std::sort(found.begin(), found.end());
    return found;
}

bool ApplySetup(platform::Profile& profile, analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                const std::string& port, int rate) {
    if (!port.empty())
        profile.SetString(keys::kSetup, keys::kComPort, SetupStoredPortName(port));
    if (analyzer::IsNetworkPort(port))
        profile.SetString(keys::kSetup, keys::kNetworkPort, port);
    const int storedRate = profile.GetInt(keys::kSetup, keys::kBaudRate, keys::kDefaultBaudRate);
    if (rate > 0 && rate != storedRate) {
        profile.SetInt(keys::kSetup, keys::kBaudRate, rate);
        if (SetupRateListEnabled(port)) {
            auto command = link.CreateCommand(analyzer::LinkCommandId::ChangeBaudRate);
            command->param[0] = static_cast<std::uint32_t>(rate);
            if (link.RunAndWait(std::move(command)) != analyzer::kSuccess) {
                messages.Show(kBaudErrorMessage);
                return false;
            }
        }
    }
    return true;
}

} // namespace app
