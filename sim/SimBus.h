#pragma once

#include "records/SampleRecord.h"
#include "sim/SimDevice.h"
#include "sim/SimTraffic.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace sim {

// The bus the simulated board sits on, shared by all of its functions. It holds the devices that answer
// master cycles, and the bus traffic of the board's bus kind one clock at a time, which every function
// can watch and drive:
//   - a tap sees every clock the bus runs, whoever runs it (the capture samples, a measure counts);
//   - injected clocks (a master's cycle, a planted violation) go out whole at the next boundary between
//     the generator's own cycles (while nothing runs the bus they wait, until the traffic restarts);
//   - driven lines hold the bits under a mask at given levels on every clock until released.
// The bus moves only when a function runs it forward with NextClock, so the pace is the runner's: the
// capture runs it as its sample clock and the board's clock say. Guarded by the board's lock.
class SimBus {
public:
    using Record = std::array<std::uint8_t, records::kSampleBytes>;
    struct Clock {
        Record record{};
        bool transfer = false; // the clock moves an address or data
    };
    // Called with the record of each clock (lines only, no time stamp) and whether it moves a transfer.
    using Tap = std::function<void(const std::uint8_t* record, bool transfer)>;

    // ---- Devices ----
    template <class D> D& AddDevice(std::unique_ptr<D> device) {
        D& added = *device;
        devices.push_back(std::move(device));
        return added;
    }
    // Runs a master cycle: the first device that claims it answers; with none, a master abort.
    SimResponse Cycle(SimCycle& cycle);

    // ---- Traffic ----
    // The kind of traffic the bus carries; takes effect when the traffic next starts.
    void Configure(const TrafficOptions& options);
    // The seed of the next start of the traffic; each start takes the next one.
    void SetSeed(std::uint32_t seed) { nextSeed = seed; }
    // Starts the traffic afresh with the next seed, dropping what was injected.
    void RestartTraffic();
    // Writes the next clock into `record` (all 18 bytes; the time stamp bits are left 0) and tells the
    // taps; true when the clock moves an address or data.
    bool NextClock(std::uint8_t* record);
    // The share of clocks the traffic keeps busy, in percent, from now on and after each restart; 0
    // leaves the generator's own pace.
    void SetLoad(int percent);
    int Load() const { return options.loadPercent; }
    // How irregular the traffic's masters and targets are (TrafficOptions::variation), from now on and
    // after each restart; 0, the plain traffic, is what captures get.
    void SetVariation(int percent);
    int Variation() const { return options.variation; }
    // Clocks run since the bus was made.
    std::uint64_t Clocks() const { return clocks; }

    // ---- Watching and driving ----
    int AddTap(Tap tap);
    void RemoveTap(int id);
    void Inject(const std::vector<Clock>& cycle);
    // Clocks injected that have not gone out yet.
    std::size_t InjectedWaiting() const { return injected.size(); }
    void Drive(const Record& mask, const Record& levels);
    void Release();

private:
    std::vector<std::unique_ptr<SimDevice>> devices;
    TrafficOptions options;
    std::uint32_t nextSeed = 1;
    std::unique_ptr<SimTraffic> traffic;
    std::uint64_t clocks = 0;
    std::vector<std::pair<int, Tap>> taps;
    int nextTap = 1;
    std::deque<Clock> injected;
    bool injecting = false; // an injected cycle is going out
    Record driveMask{};
    Record driveLevels{};
    bool driving = false;
};

} // namespace sim
