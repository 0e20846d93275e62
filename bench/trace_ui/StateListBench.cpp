// Drawing one full-screen frame (1920 x 1080) of the state listing into an off-screen image, for a
// trace of 10 000 and of 4 000 000 samples: only the rows on screen are formatted, so the two frames
// should cost about the same. Also the time to drag the thumb of the sample axis to the middle of the
// long trace and draw what it shows.

#include "BenchTrace.h"

#include "display/ui/StateListPane.h"
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/MessageSink.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalUpdate.h"
#include "sim/SimTraffic.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceUpload.h"
#include "trace/ui/CTraceView.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using Trace = bench::BenchTrace;

Trace& Shared(int samples) {
    return bench::SharedTrace(samples, trace::TraceViewKind::State);
}

double FrameMs(int samples, int frames) {
    Trace& t = Shared(samples);
    QImage image(1920, 1080, QImage::Format_RGB32);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        t.view->Pane()->Render(image);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           frames;
}

void BM_StateListFrame(benchmark::State& state) {
    Trace& t = Shared(static_cast<int>(state.range(0)));
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        t.view->Pane()->Render(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = t.view->VisibleCount();
}
BENCHMARK(BM_StateListFrame)->Arg(10000)->Arg(4000000)->Unit(benchmark::kMillisecond);

void BM_ThumbToMiddle(benchmark::State& state) {
    Trace& t = Shared(4000000);
    QScrollBar* bar = t.view->VerticalBar();
    // The move includes the redraw of the pane's image at the new place.
    int p = 0;
    for (auto _ : state) {
        bar->setSliderDown(true);
        bar->setSliderPosition(p == 0 ? 5000 : 0);
        bar->setSliderDown(false);
        p = 1 - p;
    }
}
BENCHMARK(BM_ThumbToMiddle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double shortMs = FrameMs(10000, 30);
    const double longMs = FrameMs(4000000, 30);
    std::printf("state listing frame 1920x1080: %.2f ms (10 000 samples), %.2f ms (4 000 000 samples), "
                "ratio %.2f\n",
                shortMs, longMs, longMs / shortMs);
    benchmark::Shutdown();
    return 0;
}
