// What works on a saved trace's samples, each beside the parse floor of the trace-open benchmark (the
// sample lines of a million-sample .tra file parsed into records by the plainest loop, measured here in
// the same run and scaled by the sample count, as the parse is linear): building the bus transactions of
// 4M samples, comparing two 1M-sample traces with 10 differences, and a dry run of a trace setup over 4M
// samples.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "link/BusConfig.h"
#include "platform/MessageSink.h"
#include "records/SampleRecord.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimPciTraffic.h"
#include "sim/SimTraffic.h"
#include "trace/BusTransactions.h"
#include "trace/CVantorDoc.h"
#include "trace/EventExpression.h"
#include "trace/SaveTraceModel.h"
#include "trace/TraceCompare.h"
#include "trace/TraceDryRun.h"
#include "trace/TraceSetup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFloorSamples = 1000000;
const analyzer::BoardCapabilities kBoard(analyzer::kOsprey, false, analyzer::kPci, 1);

class QuietSink : public platform::MessageSink {
public:
    void Show(const std::string&, bool) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::vector<std::uint8_t> Traffic(int count) {
    std::vector<std::uint8_t> records(static_cast<std::size_t>(count) * records::kSampleBytes, 0);
    sim::TrafficOptions options;
    options.wide = true;
    sim::FillWithTraffic(options, records.data(), count, 30u << 2);
    return records;
}

// The trace-open benchmark's parse floor over a million-sample file of the same traffic, in seconds per
// sample.
class Floor {
public:
    Floor() {
        catalogs.BuildCatalogs(kBoard);
        path = std::filesystem::temp_directory_path() /
               ("quillon-saved-bench-" + std::to_string(::getpid()) + ".tra");
        trace::TraceDocContext context;
        context.catalogs = &catalogs;
        context.board = kBoard;
        context.messages = &messages;
        trace::CVantorDoc doc(context, false);
        trace::TraceUpload& own = doc.OwnSamples();
        std::uint8_t* records = own.Allocate(kFloorSamples / 2, kFloorSamples / 2 - 1);
        own.SetFirstSampleNumber(-kFloorSamples / 2);
        const std::vector<std::uint8_t> traffic = Traffic(kFloorSamples);
        std::memcpy(records, traffic.data(), traffic.size());
        own.MarkLoaded(0, own.SampleCount());
        doc.TakeOverFileSamples();
        trace::SaveTraceModel save(trace::SaveTraceInput::ForDocument(doc, path, true, true, false),
                                   messages);
        if (!save.Ok() || !save.Tick())
            std::fprintf(stderr, "bench: could not write %s\n", path.c_str());
        double best = 1e9;
        for (int k = 0; k < 3; ++k)
            best = std::min(best, Parse());
        perSample = best / kFloorSamples;
    }
    ~Floor() {
        std::error_code error;
        std::filesystem::remove(path, error);
    }
    double For(std::size_t samples) const { return perSample * static_cast<double>(samples); }

private:
    // The sample lines into 18-byte records, with no checks beyond finding the trace data header.
    double Parse() const {
        const auto start = std::chrono::steady_clock::now();
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return 1e9;
        std::vector<char> buffer(1 << 20);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(kFloorSamples) * 18, 0);
        bool inData = false;
        std::size_t rest = 0, count = 0;
        for (;;) {
            const std::size_t got = std::fread(buffer.data() + rest, 1, buffer.size() - rest, file);
            const char* p = buffer.data();
            const char* end = p + rest + got;
            if (got == 0 && rest == 0)
                break;
            for (;;) {
                const char* lf =
                    static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
                if (lf == nullptr && got != 0)
                    break;
                const char* lineEnd = lf != nullptr ? lf : end;
                if (!inData) {
                    inData = lineEnd - p > 12 && std::memcmp(p, "\"Trace Data\"", 12) == 0;
                } else if (p < lineEnd && *p != '"' && *p != '\r') {
                    long values[19];
                    for (int f = 0; f < 19 && p < lineEnd; ++f) {
                        const bool negative = *p == '-';
                        p += negative;
                        long v = 0;
                        while (*p >= '0' && *p <= '9')
                            v = v * 10 + (*p++ - '0');
                        values[f] = negative ? -v : v;
                        ++p;
                    }
                    const std::size_t index = static_cast<std::size_t>(values[0] + kFloorSamples / 2);
                    if (index < static_cast<std::size_t>(kFloorSamples))
                        for (int k = 0; k < 18; ++k)
                            out[index * 18 + static_cast<std::size_t>(k)] =
                                static_cast<std::uint8_t>(values[k + 1]);
                    ++count;
                }
                if (lf == nullptr) {
                    p = end;
                    break;
                }
                p = lf + 1;
            }
            rest = static_cast<std::size_t>(end - p);
            std::memmove(buffer.data(), p, rest);
            if (got == 0)
                break;
        }
        std::fclose(file);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(out.data());
        return Seconds(start);
    }

    signals::SignalCatalogs catalogs;
    QuietSink messages;
    std::filesystem::path path;
    double perSample = 0;
};

const Floor& SharedFloor() {
    static Floor floor;
    return floor;
}

void Report(benchmark::State& state, double seconds, std::size_t samples) {
    const double floor = SharedFloor().For(samples);
    state.counters["ms"] = seconds * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio_to_floor"] = seconds / floor;
}

void BM_TransactionsOf4M(benchmark::State& state) {
    constexpr int kSamples = 4000000;
    const std::vector<std::uint8_t> records = Traffic(kSamples);
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(kBoard);
    double seconds = 0;
    std::size_t count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const trace::BusTransactions builder(catalogs, kBoard);
        const auto list = builder.Build(records.data(), kSamples);
        seconds = Seconds(start);
        count = list.size();
        state.SetIterationTime(seconds);
    }
    state.counters["transactions"] = static_cast<double>(count);
    Report(state, seconds, kSamples);
}

void BM_Compare1MWith10Differences(benchmark::State& state) {
    constexpr int kSamples = 1000000;
    const std::vector<std::uint8_t> a = Traffic(kSamples);
    std::vector<std::uint8_t> b = a;
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(kBoard);
    const trace::BusTransactions builder(catalogs, kBoard);
    // Ten data values changed, spread over the trace.
    const auto original = builder.Build(a.data(), kSamples);
    for (int k = 0; k < 10; ++k) {
        std::size_t at = original.size() * static_cast<std::size_t>(2 * k + 1) / 20;
        while (original[at].data.empty())
            ++at;
        b[static_cast<std::size_t>(original[at].data[0].sample) * records::kSampleBytes] ^= 0x01;
    }
    double seconds = 0, alignOnly = 0;
    int differences = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto la = builder.Build(a.data(), kSamples);
        const auto lb = builder.Build(b.data(), kSamples);
        const auto aligned = std::chrono::steady_clock::now();
        const trace::TraceCompare compare = trace::TraceCompare::Run(la, lb);
        alignOnly = Seconds(aligned);
        seconds = Seconds(start);
        differences = compare.DifferenceCount();
        state.SetIterationTime(seconds);
    }
    state.counters["differences"] = differences;
    state.counters["align_ms"] = alignOnly * 1e3;
    Report(state, seconds, kSamples);
}

void BM_DryRun4M(benchmark::State& state) {
    constexpr int kSamples = 4000000;
    const std::vector<std::uint8_t> records = Traffic(kSamples);
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(kBoard);
    trace::TraceSetup setup;
    setup.Reset(catalogs, kBoard);
    // E1: a memory write's address phase to the doorbell; L1 waits for a thousand of them, so that every
    // sample is evaluated.
    for (auto& signal : setup.Events()) {
        const int k = signal->bitIndex < 0 ? 0 : signal->bitIndex;
        if (signal->baseName == "C/BE" && k < 4) {
            signal->SetDataBit(0, ((0x7 >> k) & 1) != 0);
            signal->SetMaskBit(0, true);
        } else if (signal->baseName == "AD" && k < 32) {
            signal->SetDataBit(0, ((sim::SimPciTraffic::kDoorbellAddress >> k) & 1) != 0);
            signal->SetMaskBit(0, true);
        }
    }
    setup.Level(0).ifCondition = trace::ParseExpression("E1");
    setup.Level(0).occurs = 1000;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const trace::TraceDryRun run = trace::TraceDryRun::Run(setup, records.data(), kSamples, 8);
        seconds = Seconds(start);
        benchmark::DoNotOptimize(run.trigger);
        state.SetIterationTime(seconds);
    }
    Report(state, seconds, kSamples);
}

// The same over 4M samples with E1 an address range (AD above the doorbell's stream start, below the
// doorbell) through the board's comparators: each sample also compares AD as a number.
void BM_DryRunRange4M(benchmark::State& state) {
    constexpr int kSamples = 4000000;
    const std::vector<std::uint8_t> records = Traffic(kSamples);
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(kBoard);
    trace::TraceSetup setup;
    setup.Reset(catalogs, kBoard);
    for (auto& signal : setup.Events()) {
        const int k = signal->bitIndex < 0 ? 0 : signal->bitIndex;
        if (signal->baseName == "C/BE" && k < 4) {
            signal->SetDataBit(0, ((0x7 >> k) & 1) != 0);
            signal->SetMaskBit(0, true);
        } else if (signal->baseName == "AD" && k < 32) {
            signal->SetDataBit(0, ((sim::SimPciTraffic::kDoorbellAddress >> k) & 1) != 0);
            signal->SetMaskBit(0, true);
        } else if (signal->dataIndex == 110 || signal->dataIndex == 111) {
            signal->SetDataBit(0, signal->dataIndex == 111); // "<"
            signal->SetMaskBit(0, true);
        }
    }
    setup.Level(0).ifCondition = trace::ParseExpression("E1");
    setup.Level(0).occurs = 1000;
    double seconds = 0;
    std::int32_t trigger = -1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const trace::TraceDryRun run = trace::TraceDryRun::Run(setup, records.data(), kSamples, 8);
        seconds = Seconds(start);
        trigger = run.trigger;
        benchmark::DoNotOptimize(run.trigger);
        state.SetIterationTime(seconds);
    }
    state.counters["trigger"] = trigger;
    Report(state, seconds, kSamples);
}

} // namespace

BENCHMARK(BM_TransactionsOf4M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Compare1MWith10Differences)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DryRun4M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DryRunRange4M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
