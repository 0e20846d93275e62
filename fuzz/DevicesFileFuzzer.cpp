// Feeds arbitrary bytes to the reader of the simulated board's devices file, then puts the devices on a
// bus and reads their headers back as the configuration scan does.
#include "sim/SimBus.h"
#include "sim/SimDeviceFile.h"
#include "sim/SimPciDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<sim::SimPciDevice::Image> devices;
    std::string error;
    if (!sim::SimDeviceFile::Parse(std::string(reinterpret_cast<const char*>(data), size), devices, error))
        return 0;
    sim::SimBus bus;
    for (const auto& image : devices)
        bus.AddDevice(std::make_unique<sim::SimPciDevice>(image));
    for (const auto& image : devices) {
        for (int offset = 0; offset < 256; offset += 4) {
            sim::SimCycle cycle{sim::SimSpace::Config,
                                sim::SimCycle::ConfigAddress(image.bus, image.device, image.function, offset),
                                true,
                                {0xFF, 0xFF, 0xFF, 0xFF}};
            bus.Cycle(cycle);
            cycle.write = false;
            bus.Cycle(cycle);
        }
    }
    return 0;
}
