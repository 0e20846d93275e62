// A performance run at the shortest interval, 1 ms, for 10 seconds against the in-process simulated
// board (over the packet line): the readings delivered against those the time asks for (the target is
// 0.99 or better), the spread of the times between readings, and the CPU time per reading. Beside it,
// the baseline of the same run: the periodic timer alone, ticking with no work.

#include "link/AnalyzerLink.h"
#include "link/UsbTransport.h"
#include "performance/CPerformanceDoc.h"
#include "performance/PerformanceRun.h"
#include "platform/MemoryProfile.h"
#include "platform/PeriodicTimer.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimBoard.h"
#include "sim/SimLine.h"
#include "sim/SimUsbDevice.h"
#include "sim/StandardBoard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <vector>

namespace {

constexpr int kSeconds = 10;
constexpr int kPeriodMs = 1;

using Steady = std::chrono::steady_clock;

// The times at which something happened, and what they say about the pace.
struct Pace {
    std::mutex lock;
    std::vector<Steady::time_point> times;

    void Mark() {
        std::lock_guard guard(lock);
        times.push_back(Steady::now());
    }
    void Report(benchmark::State& state, double elapsedMs, double cpuSeconds) {
        std::lock_guard guard(lock);
        const double expected = elapsedMs / kPeriodMs;
        std::vector<double> gaps;
        for (std::size_t i = 1; i < times.size(); ++i)
            gaps.push_back(std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
        double mean = 0, square = 0, worst = 0;
        for (double g : gaps)
            mean += g, worst = std::max(worst, g);
        mean /= gaps.empty() ? 1 : static_cast<double>(gaps.size());
        for (double g : gaps)
            square += (g - mean) * (g - mean);
        state.counters["delivered_ratio"] = static_cast<double>(times.size()) / expected;
        state.counters["gap_mean_ms"] = mean;
        state.counters["gap_stddev_ms"] =
            gaps.empty() ? 0 : std::sqrt(square / static_cast<double>(gaps.size()));
        state.counters["gap_max_ms"] = worst;
        state.counters["cpu_us_per_reading"] =
            times.empty() ? 0 : cpuSeconds * 1e6 / static_cast<double>(times.size());
    }
};

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void BM_TimerAlone1ms(benchmark::State& state) {
    for (auto _ : state) {
        platform::RealClock clock;
        platform::PeriodicTimer timer(clock);
        Pace pace;
        const double cpu = CpuSeconds();
        const auto start = Steady::now();
        timer.Start(kPeriodMs, [&] { pace.Mark(); });
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        timer.Stop();
        const double elapsed = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
        pace.Report(state, elapsed, CpuSeconds() - cpu);
    }
}
BENCHMARK(BM_TimerAlone1ms)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PerformanceRun1ms(benchmark::State& state) {
    for (auto _ : state) {
        platform::MemoryProfile profile;
        platform::RecordingMessageSink messages;
        platform::RealClock clock;
        platform::PollingWaitHelper waiter(clock);
        analyzer::AnalyzerLink link(profile, messages, clock, waiter);
        auto board = std::make_shared<sim::SimBoard>();
        sim::EquipStandardBoard(*board);
        auto line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Usb);
        auto transport =
            std::make_unique<analyzer::UsbTransport>(std::make_unique<sim::SimUsbDevice>(line), messages);
        if (!transport->Open()) {
            state.SkipWithError("the simulated board did not open");
            return;
        }
        link.Attach(std::move(transport), 0);

        performance::CPerformanceDoc doc;
        doc.SetChartKind(0);
        performance::PerformanceSetup setup = doc.Setup();
        setup.updateInterval = kPeriodMs;
        doc.ApplySetup(setup);
        performance::PerformanceRun run(link, messages, clock, doc);
        Pace pace;
        run.onReading = [&](std::int64_t, const performance::PerformanceResults::Reading&) { pace.Mark(); };
        const double cpu = CpuSeconds();
        run.Start();
        const auto start = Steady::now();
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        run.Stop();
        const double elapsed = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
        pace.Report(state, elapsed, CpuSeconds() - cpu);
        state.counters["messages"] = static_cast<double>(messages.Messages().size());
        link.Close();
    }
}
BENCHMARK(BM_PerformanceRun1ms)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
