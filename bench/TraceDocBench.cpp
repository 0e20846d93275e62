// The trace document and its file at a million samples: opening a .tra file into a document ready to
// draw beside reading its bytes and beside a minimal parse of its sample lines (the parse floor), with
// the peak memory against the file's size; building the change summaries that the zoomed-out waveform
// reads, against the same parse floor; writing it beside writing its bytes; searching a pattern across
// it.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/MessageSink.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimTraffic.h"
#include "trace/CVantorDoc.h"
#include "trace/ChangeSummary.h"
#include "trace/SaveTraceModel.h"
#include "trace/TraceDataFile.h"

#include "TraceFloor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBefore = 500000;
constexpr int kAfter = 499999; // one million samples

const analyzer::BoardCapabilities kBoard(analyzer::kOsprey, false, analyzer::kPci, 1);

class QuietSink : public platform::MessageSink {
public:
    void Show(const std::string&, bool) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

struct Fixture {
    signals::SignalCatalogs catalogs;
    QuietSink messages;
    std::filesystem::path path;
    std::filesystem::path copy;
    std::size_t fileBytes = 0;

    trace::TraceDocContext Context() {
        trace::TraceDocContext context;
        context.catalogs = &catalogs;
        context.board = kBoard;
        context.messages = &messages;
        return context;
    }

    Fixture() {
        catalogs.BuildCatalogs(kBoard);
        const std::filesystem::path folder = std::filesystem::temp_directory_path();
        path = folder / ("quillon-bench-" + std::to_string(::getpid()) + ".tra");
        copy = folder / ("quillon-bench-" + std::to_string(::getpid()) + "-copy.tra");
        // A million samples of the simulated board's PCI traffic, saved as the program saves a capture.
        trace::CVantorDoc doc(Context(), false);
        trace::TraceUpload& own = doc.OwnSamples();
        std::uint8_t* records = own.Allocate(kBefore, kAfter);
        own.SetFirstSampleNumber(-kBefore);
        sim::TrafficOptions options;
        options.wide = true;
        // The time stamp of a 33 MHz clock: 30 ns.
        sim::FillWithTraffic(options, records, own.SampleCount(), 30u << 2);
        own.MarkLoaded(0, own.SampleCount());
        doc.TakeOverFileSamples();
        trace::SaveTraceModel save(trace::SaveTraceInput::ForDocument(doc, path, true, true, false),
                                   messages);
        if (!save.Ok() || !save.Tick())
            std::fprintf(stderr, "bench: could not write %s\n", path.c_str());
        fileBytes = std::filesystem::file_size(path);
    }
    ~Fixture() {
        std::error_code error;
        std::filesystem::remove(path, error);
        std::filesystem::remove(copy, error);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

} // namespace

// Peak memory is counted at the allocator: every C++ allocation of this program passes through these,
// so the figure is the most the open held at once, whatever the C library keeps for later.
namespace {
std::atomic<std::size_t> heapNow{0};
std::atomic<std::size_t> heapPeak{0};

void* Counted(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::size_t now =
        heapNow.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return p;
}
void Uncounted(void* p) {
    if (p == nullptr)
        return;
    heapNow.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}
void ResetPeak() {
    heapPeak.store(heapNow.load());
}
} // namespace

void* operator new(std::size_t size) {
    return Counted(size);
}
void* operator new[](std::size_t size) {
    return Counted(size);
}
void operator delete(void* p) noexcept {
    Uncounted(p);
}
void operator delete[](void* p) noexcept {
    Uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Uncounted(p);
}

namespace {

void BM_TraceFileOpen(benchmark::State& state) {
    Fixture& fixture = Shared();
    double bytes = 0, floor = 0, open = 0, peakRatio = 0, summary = 0;
    for (auto _ : state) {
        bytes = ReadBytes(fixture.path);
        {
            std::vector<std::uint8_t> records;
            floor = ParseFloor(fixture.path, kBefore, kBefore + kAfter + 1, records);
            // The summaries of the records just parsed, as the document builds them when it reads a file.
            const auto start = std::chrono::steady_clock::now();
            trace::ChangeSummary changes;
            changes.Build(records.data(), static_cast<std::uint32_t>(records.size() / 18));
            benchmark::DoNotOptimize(changes.Inner(0, changes.Count()));
            summary = Seconds(start);
        }
        ResetPeak();
        const std::size_t before = heapNow.load();
        const auto start = std::chrono::steady_clock::now();
        {
            trace::CVantorDoc doc(fixture.Context(), false);
            if (!trace::TraceDataFile::Read(doc, fixture.path, fixture.messages))
                state.SkipWithError("the file did not read");
            // Ready to draw: the listing's time column and ACCUM read the running time sums.
            benchmark::DoNotOptimize(doc.ElapsedText(0, doc.SampleCount() - 1, doc.StateList(), false));
            open = Seconds(start);
            peakRatio =
                static_cast<double>(heapPeak.load() - before) / static_cast<double>(fixture.fileBytes);
        }
        state.SetIterationTime(open);
    }
    state.counters["file_MB"] = static_cast<double>(fixture.fileBytes) / 1e6;
    state.counters["read_bytes_ms"] = bytes * 1e3;
    state.counters["parse_floor_ms"] = floor * 1e3;
    state.counters["open_ms"] = open * 1e3;
    state.counters["ratio_to_floor"] = open / floor;
    state.counters["ratio_to_bytes"] = open / bytes;
    state.counters["peak_memory_to_file"] = peakRatio;
    state.counters["summary_ms"] = summary * 1e3;
    state.counters["summary_to_floor"] = summary / floor;
}

void BM_TraceFileWrite(benchmark::State& state) {
    Fixture& fixture = Shared();
    trace::CVantorDoc doc(fixture.Context(), false);
    trace::TraceDataFile::Read(doc, fixture.path, fixture.messages);
    std::string bytes;
    {
        std::ifstream in(fixture.path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    double write = 0, raw = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        trace::SaveTraceModel save(trace::SaveTraceInput::ForDocument(doc, fixture.copy, true, true, false),
                                   fixture.messages);
        if (!save.Ok() || !save.Tick())
            state.SkipWithError("the file was not written");
        write = Seconds(start);
        start = std::chrono::steady_clock::now();
        std::FILE* file = std::fopen(fixture.copy.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
        // A save that can replace the old file safely must have its bytes on disk, as the writer does.
        fsync(fileno(file));
        std::fclose(file);
        raw = Seconds(start);
        state.SetIterationTime(write);
    }
    state.counters["write_ms"] = write * 1e3;
    state.counters["write_bytes_ms"] = raw * 1e3;
    state.counters["ratio"] = write / raw;
}

void BM_TraceSearchMillion(benchmark::State& state) {
    Fixture& fixture = Shared();
    trace::CVantorDoc doc(fixture.Context(), false);
    trace::TraceDataFile::Read(doc, fixture.path, fixture.messages);
    // A pattern no sample meets (every AD bit 1 with C/BE 0000 = interrupt acknowledge): the search
    // runs over all of them.
    for (auto& signal : doc.SearchPattern()) {
        if (signal->baseName == "AD" || (signal->baseName == "C/BE" && signal->bitIndex < 4)) {
            signal->SetDataBit(0, signal->baseName == "AD");
            signal->SetMaskBit(0, true);
        }
    }
    for (auto _ : state) {
        doc.SetMarker(1, -1);
        benchmark::DoNotOptimize(doc.Find(true, 0));
    }
    state.counters["samples_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * doc.SampleCount(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_TraceFileOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TraceFileWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TraceSearchMillion)->Unit(benchmark::kMillisecond);
