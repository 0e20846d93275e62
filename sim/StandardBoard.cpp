#include "sim/StandardBoard.h"

#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "sim/SimMaster.h"
#include "sim/SimPciDevice.h"
#include "sim/SimPerformance.h"
#include "sim/SimStimulus.h"
#include "sim/SimTarget.h"
#include "sim/SimWindowDevice.h"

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

void EquipStandardBoard(SimBoard& board) {
    auto guard = board.Lock();
    board.Add<SimCapture>();
    board.Add<SimPerformance>();
    board.Add<SimStimulus>();
    AddCards(board.Bus());
    board.Add<SimMaster>();
    board.Add<SimTarget>();
    AddSlowRegions(board.Bus());
}

} // namespace sim
