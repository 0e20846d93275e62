#include "sim/StandardBoard.h"

#include "sim/SimAnomalyDetection.h"
#include "sim/SimBackplane.h"
#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "sim/SimPciDevice.h"
#include "sim/SimPerformance.h"
#include "sim/SimStimulus.h"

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

} // namespace

void EquipStandardBoard(SimBoard& board) {
    auto guard = board.Lock();
    board.Add<SimCapture>();
    board.Add<SimPerformance>();
    board.Add<SimStimulus>();
    board.Add<SimAnomalyDetection>();
    board.Add<SimBackplane>();
    AddCards(board.Bus());
}

} // namespace sim
