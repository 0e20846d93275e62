#include "sim/SimBus.h"

#include "records/SampleRecord.h"

#include <algorithm>
#include <cstring>

namespace sim {

SimResponse SimBus::Cycle(SimCycle& cycle) {
    for (const auto& device : devices)
        if (device->Answer(cycle))
            return SimResponse::Completed;
    if (!cycle.write)
        std::fill(cycle.data.begin(), cycle.data.end(), 0xFF);
    return SimResponse::MasterAbort;
}

void SimBus::Configure(const TrafficOptions& value) {
    const int load = options.loadPercent;
    const int variation = options.variation;
    options = value;
    options.loadPercent = load;
    options.variation = variation;
}

void SimBus::SetVariation(int percent) {
    options.variation = percent;
    if (traffic)
        traffic->SetVariation(percent);
}

void SimBus::SetLoad(int percent) {
    options.loadPercent = percent;
    if (traffic)
        traffic->SetLoad(percent);
}

void SimBus::RestartTraffic() {
    TrafficOptions start = options;
    start.seed = nextSeed++;
    traffic = MakeTraffic(start);
    injected.clear();
    injecting = false;
}

bool SimBus::NextClock(std::uint8_t* record) {
    if (!traffic)
        RestartTraffic();
    bool transfer = false;
    // An injected cycle waits for the generator to finish its own, then goes out without a break.
    if (!injected.empty() && (injecting || traffic->BetweenCycles())) {
        const Clock next = injected.front();
        injected.pop_front();
        injecting = !injected.empty();
        std::memcpy(record, next.record.data(), records::kSampleBytes);
        transfer = next.transfer;
    } else {
        std::memset(record, 0, records::kSampleBytes);
        transfer = traffic->NextClock(record);
    }
    if (driving)
        for (int i = 0; i < records::kSampleBytes; ++i)
            record[i] =
                static_cast<std::uint8_t>((record[i] & ~driveMask[i]) | (driveLevels[i] & driveMask[i]));
    ++clocks;
    for (const auto& tap : taps)
        tap.second(record, transfer);
    return transfer;
}

int SimBus::AddTap(Tap tap) {
    taps.emplace_back(nextTap, std::move(tap));
    return nextTap++;
}

void SimBus::RemoveTap(int id) {
    std::erase_if(taps, [id](const auto& tap) { return tap.first == id; });
}

void SimBus::Inject(const std::vector<Clock>& cycle) {
    injected.insert(injected.end(), cycle.begin(), cycle.end());
}

void SimBus::Drive(const Record& mask, const Record& levels) {
    driveMask = mask;
    driveLevels = levels;
    driving = true;
}

void SimBus::Release() {
    driving = false;
}

} // namespace sim
