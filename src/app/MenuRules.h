#pragma once

#include "link/BoardCapabilities.h"

namespace app {

// Which File > New items the attached board and its bus configuration allow. The windows ask this
// whenever a menu opens or the tool bar is refreshed. State and Waveform follow the trace type's own
// rule (one live view of each kind) and the board allows them always.
struct NewItemStates {
    bool performance = true;
    bool master = true;
    bool configuration = true;
    bool stimulus = true;
    bool target = true;
    bool compliance = true;
    bool anomalyDetection = true;
    bool backplaneTest = true;
};

struct NewItemInputs {
    analyzer::BoardCapabilities board;
    int masterLock = 0;
};

NewItemStates NewItemsEnabled(const NewItemInputs& in);

} // namespace app
