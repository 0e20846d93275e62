#include "sim/StandardBoard.h"

#include "sim/SimAnomalyDetection.h"
#include "sim/SimBackplane.h"
#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "sim/SimCompliance.h"
#include "sim/SimConfigScan.h"
#include "sim/SimDeviceFile.h"
#include "sim/SimMaster.h"
#include "sim/SimPciDevice.h"
#include "sim/SimPerformance.h"
#include "sim/SimStimulus.h"
#include "sim/SimTarget.h"
#include "sim/SimWindowDevice.h"

#include <stdexcept>

namespace sim {

namespace {

// Two PCI functions: a network controller whose memory window holds the addresses the generated
// memory traffic streams through (the doorbell register among them), and a memory controller. Any
// other slot answers with a master abort.
void AddCards(SimBus& bus) {
    SimPciDevice::Setup network;
    network.device = 3;
    network.vendorId = 0x1317;
    network.deviceId = 0x0985;
    network.classCode = 0x020000;
    network.revision = 0x11;
    network.memoryBase = 0x80000000;
    network.memorySize = 0x40000;
    network.ioBase = 0x1000;
    network.ioSize = 0x100;
    bus.AddDevice(std::make_unique<SimPciDevice>(network));

    SimPciDevice::Setup memory;
    memory.device = 5;
    memory.vendorId = 0x1317;
    memory.deviceId = 0x1985;
    memory.classCode = 0x050000;
    memory.revision = 0x02;
    memory.memoryBase = 0x90000000;
    memory.memorySize = 0x100000;
    bus.AddDevice(std::make_unique<SimPciDevice>(memory));
}

// The rest of the standard bus, as `lspci -x` would show it: a host bridge, a PCI-to-PCI bridge with a
// display controller behind it, a multi-function ISA bridge, and a storage controller with a planted
// fault (its status error bits are set by writing ones) for the compliance tests to catch.
constexpr const char* kStandardDevices = R"(00:00.0 Host bridge
00: 86 80 37 12 06 00 80 02 02 00 00 06 00 00 00 00
10: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
20: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
30: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
00:07.0 SCSI storage controller
fault status-writable
00: 00 10 12 00 07 01 00 02 00 00 00 01 10 00 00 00
10: 01 d0 00 00 00 00 bd fe 00 00 00 00 00 00 00 00
20: 00 00 00 00 00 00 00 00 00 00 00 00 f4 1a 00 11
30: 00 00 00 00 00 00 00 00 00 00 00 00 0b 01 00 00
00:1e.0 PCI bridge
00: 86 80 4e 24 07 00 10 00 d9 01 04 06 00 00 01 00
10: 00 00 00 00 00 00 00 00 00 01 01 20 f0 00 80 22
20: 00 fe 00 fe f1 ff 01 00 00 00 00 00 00 00 00 00
30: 00 00 00 00 50 00 00 00 00 00 00 00 ff 00 00 00
00:1f.0 ISA bridge
00: 86 80 00 70 07 00 00 02 00 00 01 06 00 00 80 00
10: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
20: 00 00 00 00 00 00 00 00 00 00 00 00 f4 1a 00 11
30: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
00:1f.3 Bridge
00: 86 80 13 71 01 00 80 02 03 00 80 06 00 00 00 00
10: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
20: 01 c1 00 00 00 00 00 00 00 00 00 00 f4 1a 00 11
30: 00 00 00 00 00 00 00 00 00 00 00 00 09 01 00 00
01:00.0 VGA compatible controller
00: 34 12 11 11 07 00 00 00 02 00 00 03 00 00 00 00
10: 08 00 00 fd 00 00 00 00 00 00 bf fe 00 00 00 00
20: 00 00 00 00 00 00 00 00 00 00 00 00 f4 1a 00 11
30: 00 00 b0 fe 00 00 00 00 00 00 00 00 00 00 00 00
)";
// Three 4 KB memory regions that keep what is written but answer slowly: one retries each cycle twice
// before its data, one disconnects after every 4 bytes, and one never gets ready (a master gives up on
// it with no target acknowledge).
void AddSlowRegions(SimBus& bus) {
    SimWindowDevice::Setup region;
    region.base = 0xA0000000;
    region.size = 0x1000;
    region.retries = 2;
    bus.AddDevice(std::make_unique<SimWindowDevice>(region));
    region.base = 0xA0001000;
    region.retries = 0;
    region.disconnectAfter = 4;
    bus.AddDevice(std::make_unique<SimWindowDevice>(region));
    region.base = 0xA0002000;
    region.retries = -1;
    region.disconnectAfter = 0;
    bus.AddDevice(std::make_unique<SimWindowDevice>(region));
}

} // namespace

std::vector<SimPciDevice::Image> StandardDevices() {
    std::vector<SimPciDevice::Image> devices;
    std::string error;
    if (!SimDeviceFile::Parse(kStandardDevices, devices, error))
        throw std::logic_error("the standard devices: " + error);
    return devices;
}

void EquipStandardBoard(SimBoard& board) {
    auto guard = board.Lock();
    board.Add<SimCapture>();
    board.Add<SimPerformance>();
    board.Add<SimStimulus>();
    board.Add<SimConfigScan>();
    board.Add<SimCompliance>();
    board.Add<SimAnomalyDetection>();
    board.Add<SimBackplane>();
    const auto& devices = board.Config().devices;
    if (devices.empty()) {
        AddCards(board.Bus());
        for (const SimPciDevice::Image& image : StandardDevices())
            board.Bus().AddDevice(std::make_unique<SimPciDevice>(image));
    } else {
        for (const SimPciDevice::Image& image : devices)
            board.Bus().AddDevice(std::make_unique<SimPciDevice>(image));
    }
    board.Add<SimMaster>();
    board.Add<SimTarget>();
    AddSlowRegions(board.Bus());
}

} // namespace sim
