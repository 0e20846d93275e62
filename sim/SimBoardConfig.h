#pragma once

#include "link/BusConfig.h"
#include "sim/SimPciDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// What a simulated board reports about itself.
struct SimBoardConfig {
    std::string modelName = "Osprey"; // as the board record spells it
    int variant = 1;
    int bufferSizeK = 512;
    int firmwareTimes10 = 48;
    int hardwareTimes10 = 20;
    int serialNumber = 1234;
    // The register the board starts with (mode code, width, voltage, master lock, frequency).
    analyzer::BusConfigRegister busConfig{0, 33};
    // The rate the board answers at over a serial line.
    std::uint32_t rate = 57600;
    // The PCI functions on its bus; empty for the standard cards (StandardBoard).
    std::vector<SimPciDevice::Image> devices;
    // The share of bus clocks the traffic keeps busy, in percent; 0: the generator's own pace.
    int loadPercent = 0;

    // A plausible board of the named model (case-blind); the Osprey for an unknown name.
    static SimBoardConfig ForModel(const std::string& name);
};

} // namespace sim
