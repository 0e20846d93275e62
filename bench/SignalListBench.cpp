// Taking a million samples over into the default PCI State and Waveform lists, beside one plain pass
// over the same sample bytes, and the memory those lists hold per sample beyond the samples.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalUpdate.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Each update or read pass is timed by hand next to a plain sum over the same bytes, and the ratio
// is the plain time over the measured time. Samples supplies one shared buffer, MakeLists the two
// signal lists, and ResizeAll gives them room before data is delivered. RunUpdate times the
// delivery, whole or in blocks, while the read benchmark fills the lists once and times only the
// reading.
constexpr std::uint32_t kSamples = 1u << 20;
constexpr std::uint32_t kBlock = 32; // the upload's block of samples

using Clock = std::chrono::steady_clock;

// Built on the first call and kept for the whole run. The fixed seed gives the same bytes in every
// run.
const std::vector<std::uint8_t>& Samples() {
    static const std::vector<std::uint8_t> samples = [] {
        std::vector<std::uint8_t> s(std::size_t(kSamples) * 18);
        std::mt19937_64 random(1);
        for (auto& b : s)
            b = static_cast<std::uint8_t>(random());
        return s;
    }();
    return samples;
}

struct Lists {
    signals::SignalList state;
    signals::SignalList waveform;
};

Lists MakeLists() {
    signals::SignalCatalogs catalogs;
    // Has to come before the BuildDefault calls, which take their signals from these catalogs.
    catalogs.BuildCatalogs(signals::BusKind::Pci);
    const analyzer::BoardCapabilities board(analyzer::kOsprey, false, 0, 0);
    Lists lists;
    signals::BuildDefault(lists.state, catalogs, board, 0, signals::ListKind::State);
    signals::BuildDefault(lists.waveform, catalogs, board, 0, signals::ListKind::Waveform);
    return lists;
}

void ResizeAll(Lists& lists) {
    for (auto* list : {&lists.state, &lists.waveform})
        for (auto& s : *list)
            signals::Resize(*s, kSamples);
}

// One plain pass over the sample bytes: every byte read once.
double BaselineSeconds() {
    // Fetched before the clock starts, so generating the samples on a first call is not timed.
    const auto& samples = Samples();
    const auto start = Clock::now();
    std::uint64_t sum = 0;
    for (std::uint8_t b : samples)
        sum += b;
    // Keeps the sum in use; otherwise the compiler could drop the whole loop.
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// `blocks`: deliver in upload blocks from the middle outwards instead of in one call.
void RunUpdate(benchmark::State& state, bool blocks) {
    const auto& samples = Samples();
    Lists lists = MakeLists();
    // Both totals gain one term per iteration, so the iteration count cancels in the ratio: 10 ms
    // of baseline against 40 ms of update gives 0.25.
    double baseline = 0, update = 0;
    std::size_t peakBytes = 0;
    for (auto _ : state) {
        // Resizing and the baseline pass run before the clock starts, so neither counts as update
        // time.
        ResizeAll(lists);
        baseline += BaselineSeconds();
        const auto start = Clock::now();
        if (!blocks) {
            signals::UpdateFromSamples(lists.state, 0, kSamples, samples.data());
            signals::UpdateFromSamples(lists.waveform, 0, kSamples, samples.data());
        } else {
            // With 1048576 samples the middle is 524288 and there are 16384 steps.
            const std::uint32_t middle = kSamples / 2;
            for (std::uint32_t k = 0; k < kSamples / kBlock / 2; ++k) {
                // One block above the middle, then one below. Step 0 starts at 524288 and 524256,
                // the last step at 1048544 and 0, so every sample is delivered exactly once.
                for (std::uint32_t first : {middle + k * kBlock, middle - (k + 1) * kBlock}) {
                    signals::UpdateFromSamples(lists.state, first, kBlock, samples.data());
                    signals::UpdateFromSamples(lists.waveform, first, kBlock, samples.data());
                }
                // Memory is read once per iteration, after step 8192, when 8193 * 64 = 524352
                // samples are in, just over half.
                if (k == kSamples / kBlock / 4)
                    peakBytes = std::max(peakBytes, lists.state.HeapBytes() + lists.waveform.HeapBytes());
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        update += seconds;
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    // Update rate as a fraction of the plain pass's rate over the same bytes, both from this run.
    state.counters["ratio"] = baseline / update;
    state.counters["baseline_samples_per_s"] = static_cast<double>(state.iterations()) * kSamples / baseline;
    // The lists still hold the last iteration's samples here, so this is the memory after a
    // complete delivery.
    const double bytes = static_cast<double>(lists.state.HeapBytes() + lists.waveform.HeapBytes());
    state.counters["bytes_per_sample"] = bytes / kSamples;
    if (blocks)
        state.counters["peak_bytes_per_sample"] = static_cast<double>(peakBytes) / kSamples;
}

void BM_UpdateFromSamples(benchmark::State& state) {
    RunUpdate(state, false);
}
void BM_UpdateFromSamplesInBlocks(benchmark::State& state) {
    RunUpdate(state, true);
}

// What the views pay instead: every group value and decoded name of both lists read once per sample.
void BM_ReadEveryValue(benchmark::State& state) {
    const auto& samples = Samples();
    Lists lists = MakeLists();
    ResizeAll(lists);
    signals::UpdateFromSamples(lists.state, 0, kSamples, samples.data());
    signals::UpdateFromSamples(lists.waveform, 0, kSamples, samples.data());
    double baseline = 0, read = 0;
    std::uint8_t value[32];
    for (auto _ : state) {
        baseline += BaselineSeconds();
        const auto start = Clock::now();
        std::uintptr_t sink = 0;
        for (auto* list : {&lists.state, &lists.waveform}) {
            for (const auto& s : *list) {
                // A group is read once, through its start signal; its other signals are skipped
                // unless they are decoded.
                if (!s->IsStart() && !s->IsDecoded())
                    continue;
                for (std::uint32_t i = 0; i < kSamples; ++i) {
                    if (s->IsDecoded()) {
                        // Only the pointer is added, so the lookup of the name is timed but not
                        // the reading of its text.
                        sink += reinterpret_cast<std::uintptr_t>(s->DecodedValue(i));
                    } else {
                        s->GroupValue(i, value);
                        sink += value[0];
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sink);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        read += seconds;
        state.SetIterationTime(seconds);
    }
    // Counts samples, not values: a sample counts once however many signals are read for it.
    state.SetItemsProcessed(state.iterations() * kSamples);
    state.counters["ratio"] = baseline / read;
}

} // namespace

// Manual time makes the library use the SetIterationTime values, which leave out the baseline pass
// run in each iteration.
BENCHMARK(BM_UpdateFromSamples)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateFromSamplesInBlocks)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryValue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
