#pragma once

namespace sim {

class SimBoard;

// Equips a board as the port "SIM", quillon-sim and the command-line companion offer it: every
// simulated function, and the cards that sit on its bus. A new function is added here, and nowhere else.
void EquipStandardBoard(SimBoard& board);

} // namespace sim
