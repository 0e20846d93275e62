/*
 * Fills one record per clock for a connector board with user-defined pins. The constructor
 * collects the pins from the catalog, and NextClock drives them from a pseudo-random word, a set
 * of toggling bits and a strobe.
 */
#include "sim/SimPinTraffic.h"

namespace sim {

SimPinTraffic::SimPinTraffic(const TrafficOptions& options) : random(options.seed) {
    catalogs.BuildCatalogs(options.kind == signals::BusKind::Shrike ? signals::BusKind::Shrike
                                                                    : signals::BusKind::Kite);
    for (const signals::BusSignal& signal : catalogs.BusSignals()) {
        const std::string& name = signal.name;
        // CLK, EXT and VIGILOR get slots of their own below; RANGE and TIME are not driven.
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
    const bool strobe = clocks % 4 == 0;
    // The word changes only on every fourth clock, together with the strobe, and holds in between.
    if (strobe)
        word = word * 6364136223846793005ull + 1442695040888963407ull;
    if (random.Chance(10))
        toggles ^= std::uint64_t{1} << random.Below(64);
    // The first 32 pins carry the word, the rest the toggling lines; pin 33 is the strobe, low active.
    for (std::size_t i = 0; i < pins.size(); ++i) {
        std::uint64_t level = 0;
        // Pins 0 to 31 show bits 32 to 63 of the word.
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

} // namespace sim
