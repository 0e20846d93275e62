#pragma once

namespace analyzer {
class BoardCapabilities;
}

namespace signals {

// The catalog family chosen from the board and the bus configuration.
enum class BusKind { Pci, Vme, Kestrel, Kite, Shrike, Vsb };

// The first that holds: Kestrel, Kite, Shrike, another VME board, a VSB board, else PCI.
BusKind BusKindOf(const analyzer::BoardCapabilities& board);

} // namespace signals
