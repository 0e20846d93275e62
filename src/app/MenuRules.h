#pragma once

#include "link/BoardCapabilities.h"

namespace app {

// Which File > New items the attached board and its bus configuration allow. The windows ask this
// whenever a menu opens or the tool bar is refreshed.
struct NewItemStates {
    bool state = true;
    bool waveform = true;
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
    bool realTimeStateViewExists = false;
    bool realTimeWaveformViewExists = false;
};

NewItemStates NewItemsEnabled(const NewItemInputs& in);

// Save is refused for the live trace: its samples belong to the analyzer until saved as a file.
bool SaveEnabled(bool activeViewIsRealTimeTrace);

} // namespace app
