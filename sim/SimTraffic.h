#pragma once

#include "records/SampleRecord.h"
#include "signals/BusKind.h"

#include <cstdint>
#include <memory>
#include <string>

namespace signals {
class SignalCatalogs;
}

namespace sim {

// Where one bus signal lies in a sample record, taken from the bus signal catalog by name, so that what
// the generators write decodes as the program's catalogs read it. A signal the catalog does not have
// writes nothing.
class SignalSlot {
public:
    SignalSlot() = default;
    SignalSlot(const signals::SignalCatalogs& catalogs, const std::string& name);

    // Writes the signal's bit k from bit k of `value`.
    void Put(std::uint8_t* record, std::uint64_t value) const;
    // The signal's value in `record`, bit k from the signal's bit k.
    std::uint64_t Get(const std::uint8_t* record) const;
    bool Present() const { return count > 0; }
    int Bits() const { return count; }

private:
    int first = 0;
    int count = 0;
    bool reversed = false;
};

// A small deterministic generator, so that one seed always gives the same traffic.
class SimRandom {
public:
    explicit SimRandom(std::uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // 0 .. n-1
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::uint32_t state;
};

// Bus traffic of one bus kind, one bus clock at a time. Signals are written at their electrical levels
// (the strobes and handshake lines are active low), with the analyzer's own flags (address phase,
// attribute phase) and a protocol-check code now and then. The time stamp is the sampler's business.
class SimTraffic {
public:
    virtual ~SimTraffic() = default;
    // Writes the state of the next bus clock into the zeroed `record`; true when the clock moves an
    // address or data (what the Transfer sample clock keeps).
    virtual bool NextClock(std::uint8_t* record) = 0;
    // True when the next clock starts a bus cycle of its own, so that a cycle put on the bus from
    // elsewhere can go out there without breaking one of the generator's.
    virtual bool BetweenCycles() const { return true; }
    // The share of bus clocks, in percent, that the traffic keeps busy from now on; 0 leaves the
    // generator's own pace. Kinds without a load of their own ignore it.
    virtual void SetLoad(int percent) { (void)percent; }
    // How irregular the masters and targets are from now on, in percent (see TrafficOptions); kinds
    // without it ignore it.
    virtual void SetVariation(int percent) { (void)percent; }
};

struct TrafficOptions {
    signals::BusKind kind = signals::BusKind::Pci;
    bool pciX = false;
    bool wide = false; // a 64-bit bus
    std::uint32_t seed = 1;
    int loadPercent = 0; // busy clocks in percent; 0: the generator's own pace
    // 0: every master and target as quick as the protocol lets it be (what captures and their tests
    // rely on, clock for clock). Above 0, up to 100: masters insert wait states and start late,
    // targets answer with slower DEVSEL# and longer initial latency, retry and disconnect more often,
    // bursts vary in length, and other masters hold the bus while one waits for it; the rarer events
    // grow with the load as well.
    int variation = 0;
};

std::unique_ptr<SimTraffic> MakeTraffic(const TrafficOptions& options);

// Fills `count` records back to back with consecutive bus clocks of the traffic, every record carrying
// the same 18-bit time stamp field (sample bits 110..127): a capture made without a sequencer, for
// tests and benchmarks of what comes after capturing.
void FillWithTraffic(const TrafficOptions& options, std::uint8_t* records, int count,
                     std::uint32_t timeStamp);

} // namespace sim
