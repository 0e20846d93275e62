// Drawing one full-screen frame (1920 x 1080) of the default PCI waveform into an off-screen image, for
// a trace of 10 000 and of 4 000 000 samples, at zoom 400, 20 (the default), 1, -7, three zooms between
// -7 and the whole trace (-50, -300 and -1500 samples per pixel) and Zoom to Fit (shown as zoom 0: the
// whole trace, -6 for the short one and about -2230 for the long one). Only the span on screen is
// drawn, and compressed columns read the change summaries, so the frame cost should not depend on the
// trace length. Also the same frames of the long trace scrolled so that the span starts at its middle
// sample, as a jump there leaves it (the trigger of these traces lies at the middle, so it sits at the
// left edge).

#include "BenchTrace.h"

#include "display/WaveformGeometry.h"
#include "display/ui/WaveformPane.h"
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/MessageSink.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalDef.h"
#include "signals/SignalList.h"
#include "signals/SignalUpdate.h"
#include "sim/SimTraffic.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceUpload.h"
#include "trace/ui/CTraceView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kShort = 10000;
constexpr int kLong = 4000000;
constexpr int kFit = 0; // Zoom to Fit
constexpr int kZooms[] = {400, 20, 1, -7, -50, -300, -1500, kFit};
const std::vector<std::int64_t> kZoomArgs(std::begin(kZooms), std::end(kZooms));

using Trace = bench::BenchTrace;

Trace& Shared(int samples) {
    return bench::SharedTrace(samples, trace::TraceViewKind::Waveform);
}

enum class Where { Trigger, Middle };

// Sets the zoom and puts the span around the trigger, or with its left edge at the trace's middle; Zoom
// to Fit shows it all.
display::ui::WaveformPane& Place(Trace& t, int zoom, Where where) {
    display::ui::WaveformPane& pane = *t.view->Waveform();
    if (zoom == kFit) {
        t.view->Run(trace::ui::CTraceView::Command::ZoomFit);
        return pane;
    }
    pane.SetZoom(zoom);
    if (where == Where::Trigger)
        t.view->CenterOn(t.doc->Marker(trace::CVantorDoc::kTriggerMarker));
    else
        t.view->ScrollTo(t.doc->SampleCount() / 2);
    return pane;
}

double FrameMs(int samples, int zoom, Where where, int frames) {
    display::ui::WaveformPane& pane = Place(Shared(samples), zoom, where);
    QImage image(1920, 1080, QImage::Format_RGB32);
    pane.Render(image);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        pane.Render(image);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           frames;
}

// The rows of the shown list that reach into the frame, and how many of them are buses.
std::pair<int, int> RowsOnScreen(Trace& t, int height) {
    const display::waveform::Rows rows = t.view->Waveform()->RowsNow();
    const signals::SignalList& list = t.doc->WaveformList();
    int shown = 0, buses = 0;
    for (int i = std::max(rows.firstSignal, 0); i < static_cast<int>(rows.heights.size()); ++i) {
        if (rows.heights[static_cast<std::size_t>(i)] <= 0)
            continue;
        if (rows.RowTop(i) > height)
            break;
        const signals::SignalDef& signal = list[static_cast<std::size_t>(i)];
        ++shown;
        if (signal.IsStart() || signal.IsDecoded())
            ++buses;
    }
    return {shown, buses};
}

void RunFrames(benchmark::State& state, int samples, int zoom, Where where) {
    Trace& t = Shared(samples);
    if (t.doc->IsFiltered()) {
        state.SkipWithError("the document is filtered");
        return;
    }
    display::ui::WaveformPane& pane = Place(t, zoom, where);
    QImage image(1920, 1080, QImage::Format_RGB32);
    pane.Render(image);
    // A span with a sample that has not arrived draws no traces and would measure nothing.
    if (!pane.TracesDrawn()) {
        state.SkipWithError("the traces were not drawn");
        return;
    }
    for (auto _ : state) {
        pane.Render(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["zoom_used"] = pane.Zoom();
    state.counters["first"] = pane.FirstSample();
    state.counters["samples"] = static_cast<double>(pane.LastVisibleSample() - pane.FirstSample() + 1);
    const auto [shown, buses] = RowsOnScreen(t, image.height());
    state.counters["rows"] = shown;
    state.counters["buses"] = buses;
}

void BM_WaveformFrame(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), Where::Trigger);
}
BENCHMARK(BM_WaveformFrame)
    ->ArgNames({"samples", "zoom"})
    ->ArgsProduct({{kShort, kLong}, kZoomArgs})
    ->Unit(benchmark::kMillisecond);

void BM_WaveformFrameMidTrace(benchmark::State& state) {
    RunFrames(state, kLong, static_cast<int>(state.range(0)), Where::Middle);
}
BENCHMARK(BM_WaveformFrameMidTrace)->ArgName("zoom")->ArgsProduct({kZoomArgs})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The three frames of a zoom level are timed in turns and the best turn of each kept, so that a
    // burst of load on the machine does not land on one of them alone.
    for (const int zoom : kZooms) {
        double shortMs = 1e9, longMs = 1e9, middleMs = 1e9;
        for (int turn = 0; turn < 5; ++turn) {
            shortMs = std::min(shortMs, FrameMs(kShort, zoom, Where::Trigger, 10));
            longMs = std::min(longMs, FrameMs(kLong, zoom, Where::Trigger, 10));
            middleMs = std::min(middleMs, FrameMs(kLong, zoom, Where::Middle, 10));
        }
        const std::string name = zoom == kFit ? "Zoom to Fit" : "zoom " + std::to_string(zoom);
        std::printf("waveform frame 1920x1080, %s: %.2f ms (10 000 samples), %.2f ms (4 000 000 "
                    "samples), ratio %.2f; mid-trace %.2f ms (4 000 000 samples), ratio %.2f\n",
                    name.c_str(), shortMs, longMs, longMs / shortMs, middleMs, middleMs / shortMs);
    }
    benchmark::Shutdown();
    return 0;
}
