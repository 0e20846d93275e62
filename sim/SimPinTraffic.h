#pragma once

#include "signals/SignalCatalogs.h"
#include "sim/SimTraffic.h"

#include <vector>

namespace sim {

// Traffic on the user-defined pins of the P2 and P0 connector boards (the Kite and Shrike kinds): the
// connector pins carry whatever the backplane's designer put there, so the generator drives them as a
// parallel bus of its own: a word that counts, strobed now and then, with a few pins that toggle on
// their own. The pins are taken from the catalog in catalog order. With a load the word is strobed in
// bursts on consecutive clocks, with quiet clocks between them, so that the strobed clocks are the
// load's share.
class SimPinTraffic : public SimTraffic {
public:
    explicit SimPinTraffic(const TrafficOptions& options);
    bool NextClock(std::uint8_t* record) override;
    void SetLoad(int percent) override { loadPercent = percent; }

private:
    signals::SignalCatalogs catalogs;
    SimRandom random;
    std::vector<SignalSlot> pins;
    SignalSlot clk, ext, vigilor;
    std::uint64_t word = 0;
    std::uint64_t toggles = 0;
    int clocks = 0;
    int loadPercent = 0;
    int burstLeft = 0, gapLeft = 0;
    double idleCarry = 0; // the fraction of a quiet clock the load still owes

    bool LoadedStrobe();
};

} // namespace sim
