// Bus clocks run through the simulated board's shared bus (with one tap watching, as a measure would),
// beside the same clocks taken straight from the PCI traffic generator in the same run: what the bus
// adds to every sample a capture takes.

#include "records/SampleRecord.h"
#include "sim/SimBus.h"
#include "sim/SimTraffic.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

constexpr int kClocks = 200000;

double GeneratorSecondsPerClock() {
    auto traffic = sim::MakeTraffic({});
    std::uint8_t record[records::kSampleBytes];
    std::uint64_t transfers = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kClocks; ++i) {
        std::fill(record, record + records::kSampleBytes, 0);
        transfers += traffic->NextClock(record);
    }
    benchmark::DoNotOptimize(transfers);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kClocks;
}

void BM_SimBusClocks(benchmark::State& state) {
    const double baseline = GeneratorSecondsPerClock();
    sim::SimBus bus;
    std::uint64_t tapped = 0;
    bus.AddTap([&](const std::uint8_t*, bool transfer) { tapped += transfer; });
    std::uint8_t record[records::kSampleBytes];
    for (auto _ : state)
        for (int i = 0; i < kClocks; ++i)
            bus.NextClock(record);
    benchmark::DoNotOptimize(tapped);
    state.SetItemsProcessed(state.iterations() * kClocks);
    state.counters["generator_clocks_per_s"] = 1.0 / baseline;
    // Clocks through the bus as a fraction of the generator's own, measured in the same run.
    state.counters["ratio"] = benchmark::Counter(static_cast<double>(state.iterations()) * kClocks * baseline,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimBusClocks)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
