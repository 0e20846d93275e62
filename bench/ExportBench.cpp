// The exports of a million-sample trace: the full state listing as quillon-cli list writes it, the
// CSV and the VCD export, each beside the parse floor of the trace file (TraceFloor.h), with the heap
// the export itself holds at its peak, at a tenth of the length and at the whole, to show that it does
// not grow with the trace.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/MessageSink.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimTraffic.h"
#include "trace/CVantorDoc.h"
#include "trace/CsvExport.h"
#include "trace/SaveTraceModel.h"
#include "trace/StateListing.h"
#include "trace/TraceDataFile.h"
#include "trace/TraceViewSource.h"
#include "trace/VcdExport.h"

#include "TraceFloor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kBefore = 500000;
constexpr int kAfter = 499999;

const analyzer::BoardCapabilities kExportBoard(analyzer::kOsprey, false, analyzer::kPci, 1);

class SilentSink : public platform::MessageSink {
public:
    void Show(const std::string&, bool) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

struct ExportFixture {
    signals::SignalCatalogs catalogs;
    SilentSink messages;
    std::filesystem::path trace;
    std::filesystem::path out;
    std::unique_ptr<trace::CVantorDoc> doc;
    double floor = 0;

    trace::TraceDocContext Context() {
        trace::TraceDocContext context;
        context.catalogs = &catalogs;
        context.board = kExportBoard;
        context.messages = &messages;
        return context;
    }

    ExportFixture() {
        catalogs.BuildCatalogs(kExportBoard);
        const std::filesystem::path folder = std::filesystem::temp_directory_path();
        trace = folder / ("quillon-export-bench-" + std::to_string(::getpid()) + ".tra");
        out = folder / ("quillon-export-bench-" + std::to_string(::getpid()) + ".out");
        trace::CVantorDoc made(Context(), false);
        trace::TraceUpload& own = made.OwnSamples();
        std::uint8_t* records = own.Allocate(kBefore, kAfter);
        own.SetFirstSampleNumber(-kBefore);
        sim::TrafficOptions options;
        options.wide = true;
        sim::FillWithTraffic(options, records, own.SampleCount(), 30u << 2);
        own.MarkLoaded(0, own.SampleCount());
        made.TakeOverFileSamples();
        trace::SaveTraceModel save(trace::SaveTraceInput::ForDocument(made, trace, true, true, false),
                                   messages);
        if (!save.Ok() || !save.Tick())
            std::fprintf(stderr, "bench: could not write %s\n", trace.c_str());
        doc = std::make_unique<trace::CVantorDoc>(Context(), false);
        trace::TraceDataFile::Read(*doc, trace, messages);
        std::vector<std::uint8_t> parsed;
        floor = ParseFloor(trace, kBefore, kBefore + kAfter + 1, parsed);
    }
    ~ExportFixture() {
        std::error_code error;
        std::filesystem::remove(trace, error);
        std::filesystem::remove(out, error);
    }
};

ExportFixture& Fixture() {
    static ExportFixture fixture;
    return fixture;
}

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Samples the heap as the export reports its progress: the most it held above where it started.
struct HeapWatch {
    std::size_t start = HeapInUse();
    std::size_t peak = 0;
    trace::ExportProgress Progress() {
        trace::ExportProgress progress;
        progress.every = 1024;
        progress.report = [this](std::int64_t, std::int64_t) {
            const std::size_t now = HeapInUse();
            peak = std::max(peak, now > start ? now - start : 0);
            return true;
        };
        return progress;
    }
};

// The export of samples `from` .. `to`; seconds and the heap peak.
template <typename Export> std::pair<double, std::size_t> Run(Export&& run) {
    HeapWatch watch;
    const auto start = std::chrono::steady_clock::now();
    run(watch.Progress());
    return {Seconds(start), watch.peak};
}

void Report(benchmark::State& state, double seconds, std::size_t tenthPeak, std::size_t fullPeak) {
    ExportFixture& f = Fixture();
    state.counters["parse_floor_ms"] = f.floor * 1e3;
    state.counters["export_ms"] = seconds * 1e3;
    state.counters["ratio_to_floor"] = seconds / f.floor;
    state.counters["heap_peak_KB_100k"] = static_cast<double>(tenthPeak) / 1024;
    state.counters["heap_peak_KB_1M"] = static_cast<double>(fullPeak) / 1024;
    state.counters["out_MB"] = static_cast<double>(std::filesystem::file_size(f.out)) / 1e6;
}

void BM_ListMillion(benchmark::State& state) {
    ExportFixture& f = Fixture();
    double seconds = 0;
    for (auto _ : state) {
        std::FILE* sink = std::fopen(f.out.c_str(), "wb");
        const auto start = std::chrono::steady_clock::now();
        // As quillon-cli list writes it.
        trace::StateListing::WriteChunks(
            *f.doc, [sink](std::string_view text) { std::fwrite(text.data(), 1, text.size(), sink); });
        std::fclose(sink);
        seconds = Seconds(start);
        state.SetIterationTime(seconds);
    }
    Report(state, seconds, 0, 0);
}

void BM_CsvExportMillion(benchmark::State& state) {
    ExportFixture& f = Fixture();
    double seconds = 0;
    std::size_t tenth = 0, full = 0;
    for (auto _ : state) {
        tenth = Run([&](const trace::ExportProgress& p) {
                    trace::CsvExport::Write(*f.doc, f.out, f.messages, -50000, 49999, p);
                }).second;
        std::tie(seconds, full) = Run([&](const trace::ExportProgress& p) {
            trace::CsvExport::Write(*f.doc, f.out, f.messages, trace::StateListing::kAll,
                                    trace::StateListing::kAll, p);
        });
        state.SetIterationTime(seconds);
    }
    Report(state, seconds, tenth, full);
}

void BM_VcdExportMillion(benchmark::State& state) {
    ExportFixture& f = Fixture();
    double seconds = 0;
    std::size_t tenth = 0, full = 0;
    for (auto _ : state) {
        trace::VcdExport::Options part;
        part.from = -50000;
        part.to = 49999;
        tenth =
            Run([&](const trace::ExportProgress& p) {
                trace::VcdExport::Write(trace::TraceViewSource(*f.doc, false), f.out, f.messages, part, p);
            }).second;
        std::tie(seconds, full) = Run([&](const trace::ExportProgress& p) {
            trace::VcdExport::Write(trace::TraceViewSource(*f.doc, false), f.out, f.messages, {}, p);
        });
        state.SetIterationTime(seconds);
    }
    Report(state, seconds, tenth, full);
}

} // namespace

BENCHMARK(BM_ListMillion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CsvExportMillion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_VcdExportMillion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
