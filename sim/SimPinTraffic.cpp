#include "sim/SimPinTraffic.h"

namespace sim {

SimPinTraffic::SimPinTraffic(const TrafficOptions& options)
    : random(options.seed), loadPercent(options.loadPercent) {
    catalogs.BuildCatalogs(options.kind == signals::BusKind::Shrike ? signals::BusKind::Shrike
                                                                    : signals::BusKind::Kite);
    for (const signals::BusSignal& signal : catalogs.BusSignals()) {
        const std::string& name = signal.name;
        if (name == "CLK" || name == "EXT" || name == "RANGE" || name == "VIGILOR" || name == "TIME")
            continue;
        pins.emplace_back(catalogs, name);
    }
    clk = SignalSlot(catalogs, "CLK");
    ext = SignalSlot(catalogs, "EXT");
    vigilor = SignalSlot(catalogs, "VIGILOR");
}

bool SimPinTraffic::NextClock(std::uint8_t* record) {
    ++clocks;
    const bool strobe = loadPercent > 0 && loadPercent <= 100 ? LoadedStrobe() : clocks % 4 == 0;
    if (strobe)
        word = word * 6364136223846793005ull + 1442695040888963407ull;
    if (random.Chance(10))
        toggles ^= std::uint64_t{1} << random.Below(64);
    // The first 32 pins carry the word, the rest the toggling lines; pin 33 is the strobe, low active.
    for (std::size_t i = 0; i < pins.size(); ++i) {
        std::uint64_t level = 0;
        if (i < 32)
            level = word >> (32 + i) & 1;
        else if (i == 32)
            level = strobe ? 0 : 1;
        else
            level = toggles >> (i % 64) & 1;
        pins[i].Put(record, level);
    }
    clk.Put(record, 1);
    ext.Put(record, static_cast<std::uint64_t>(clocks / 4 & 0xFF));
    vigilor.Put(record, 0);
    return strobe;
}

bool SimPinTraffic::LoadedStrobe() {
    if (burstLeft > 0) {
        --burstLeft;
        return true;
    }
    if (gapLeft > 0) {
        --gapLeft;
        return false;
    }
    // A burst of words on consecutive clocks, then the quiet clocks that make its strobes the load's
    // share of all clocks.
    // A busier bus moves longer blocks.
    const int words = 1 + random.Below(2 + loadPercent / 8);
    const double owed = words * 100.0 / loadPercent - words + idleCarry;
    gapLeft = owed > 0 ? static_cast<int>(owed) : 0;
    idleCarry = owed - gapLeft;
    burstLeft = words - 1;
    return true;
}

} // namespace sim
