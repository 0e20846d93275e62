/*
 * Picks the catalog family by asking the board one question after another; a board that answers
 * yes to several takes the earliest.
 */
#include "signals/BusKind.h"

#include "link/BoardCapabilities.h"

namespace signals {

BusKind BusKindOf(const analyzer::BoardCapabilities& board) {
    if (board.IsKestrel())
        return BusKind::Kestrel;
    if (board.IsKite())
        return BusKind::Kite;
    if (board.IsShrike())
        return BusKind::Shrike;
    if (board.IsVmeFamily())
        return BusKind::Vme;
    if (board.IsVsb())
        return BusKind::Vsb;
    return BusKind::Pci;
}

} // namespace signals
