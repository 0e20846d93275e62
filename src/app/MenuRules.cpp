/*
 * Derives the File > New states from the board's kind and the master lock alone, keeping nothing
 * between calls.
 */
#include "app/MenuRules.h"

namespace app {

NewItemStates NewItemsEnabled(const NewItemInputs& in) {
    const analyzer::BoardCapabilities& b = in.board;
    // Any lock value but 0 turns off master, stimulus, configuration and backplane test, whatever
    // the board.
    const bool unlocked = in.masterLock == 0;
    NewItemStates s;
    s.performance = true;
    s.compliance = !(b.IsMerlinClass() || b.IsVmeFamily() || b.IsKite() || b.IsShrike() || b.IsVsb());
    s.target = !(b.IsMerlinClass() || b.IsKestrel() || b.IsKite() || b.IsShrike());
    s.anomalyDetection = !(b.IsKestrel() || b.IsKite() || b.IsShrike() || b.IsVsb());
    s.master = !b.IsKite() && !b.IsShrike() && unlocked;
    s.stimulus = unlocked;
    s.configuration = unlocked;
    s.backplaneTest = !b.IsKestrel() && unlocked;
    return s;
}

} // namespace app
