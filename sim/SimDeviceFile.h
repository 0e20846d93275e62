#pragma once

#include "sim/SimPciDevice.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sim {

// The devices of a simulated bus written as `lspci -x` prints them: per function a line that starts
// with its location ("BB:DD.F", a "DDDD:" domain allowed before it, the rest of the line ignored), then
// the hex lines "00:" .. "30:" of its 64-byte header, or up to "f0:" for the whole 256 bytes. Blank
// lines and lines starting with '#' are skipped. A line "fault NAME" after a location plants one of the
// faults of SimPciFault in that function (its name as FaultName spells it), for compliance tests.
class SimDeviceFile {
public:
    // False with `error` naming the line and what is wrong with it; `devices` is then unchanged.
    static bool Parse(const std::string& text, std::vector<SimPciDevice::Image>& devices, std::string& error);
    static bool Load(const std::filesystem::path& path, std::vector<SimPciDevice::Image>& devices,
                     std::string& error);
    // The fault's name in a devices file ("status-writable", ...); "none" for None.
    static std::string FaultName(SimPciFault fault);
    static bool ParseFault(const std::string& name, SimPciFault& fault);
};

} // namespace sim
