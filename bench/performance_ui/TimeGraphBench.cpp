// One frame of the time graph (the timer's tick, which appends what arrived, and the drawing of the
// widget into an off-screen image at 700 x 300) while another thread appends 1000 readings a second to
// the performance store, beside the same frame of a store that does not grow. The appends themselves
// are timed too, with the frames of the graph taking the store's lock at the same time.

#include "display/ui/TimeGraphWnd.h"
#include "performance/CPerformanceDoc.h"
#include "platform/PeriodicTimer.h"
#include "platform/RealClock.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace {

struct Graph {
    performance::CPerformanceDoc doc;
    display::ui::TimeGraphWnd graph;
    QImage image{700, 300, QImage::Format_RGB32};

    Graph() {
        graph.resize(image.size());
        graph.SetScale(0, 10, 11, "%");
        graph.ResetItems();
        for (int i = 0; i < 8; ++i) {
            graph.EnableItem(i);
            graph.SetItemColor(i, 0x000000FFu << i);
            graph.SetItemStyle(i, i % 5);
        }
        graph.SetDocument(&doc.Results());
        // A store of readings to start from, so that both runs draw full pages.
        for (int n = 0; n < 1000; ++n)
            doc.Results().AppendReading({n % 100, 10, 20, 30, 40, 50, 60, 70});
    }
    void Frame() {
        graph.Tick();
        graph.render(&image);
    }
};

void BM_TimeGraphFrameNoRun(benchmark::State& state) {
    Graph g;
    for (auto _ : state)
        g.Frame();
}
BENCHMARK(BM_TimeGraphFrameNoRun)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_TimeGraphFrameWhileReadingsArrive(benchmark::State& state) {
    Graph g;
    platform::RealClock clock;
    platform::PeriodicTimer timer(clock);
    std::atomic<std::int64_t> appended{0};
    std::atomic<std::int64_t> appendNs{0};
    timer.Start(1, [&] {
        const auto start = std::chrono::steady_clock::now();
        g.doc.Results().AppendReading({static_cast<std::int32_t>(appended % 100), 1, 2, 3, 4, 5, 6, 7});
        appendNs +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                .count();
        ++appended;
    });
    for (auto _ : state)
        g.Frame();
    timer.Stop();
    state.counters["appends"] = static_cast<double>(appended.load());
    state.counters["append_ns"] =
        appended > 0 ? static_cast<double>(appendNs) / static_cast<double>(appended) : 0;
}
BENCHMARK(BM_TimeGraphFrameWhileReadingsArrive)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
