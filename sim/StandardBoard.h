#pragma once

#include "sim/SimPciDevice.h"

#include <vector>

namespace sim {

class SimBoard;

// Equips a board as the port "SIM", quillon-sim and the command-line companion offer it: every
// simulated function, and the cards that sit on its bus (the board configuration's devices, or the
// standard ones). A new function is added here, and nowhere else.
void EquipStandardBoard(SimBoard& board);

// The standard bus's functions beyond the network and memory controllers, made from their headers.
std::vector<SimPciDevice::Image> StandardDevices();

} // namespace sim
