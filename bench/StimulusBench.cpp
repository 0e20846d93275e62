// The simulated stimulus at work: bus clocks run by a board whose stimulus program watches every clock
// and drives a pattern, beside the same clocks of a bus nobody watches, in the same run: what the
// stimulus adds to every clock a capture takes. And reading a stimulus file of fifteen levels and two
// full pattern lists, beside walking the same file's records without building anything.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/FakeClock.h"
#include "platform/MessageSink.h"
#include "records/RecordFileKind.h"
#include "records/RecordFileReader.h"
#include "records/SampleRecord.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimBoard.h"
#include "sim/SimStimulus.h"
#include "stimulus/CStimulusDoc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kClocks = 200000;

class QuietSink : public platform::MessageSink {
public:
    void Show(const std::string&, bool) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

double PlainSecondsPerClock() {
    sim::SimBus bus;
    std::uint8_t record[records::kSampleBytes];
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kClocks; ++i)
        bus.NextClock(record);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kClocks;
}

// Every level waits for an event on every clock, counts to 200, drives its pattern for 50 clocks and
// goes to the next level; the last one goes back to SL1, so the program never ends.
void WriteProgram(sim::SimBoard& board) {
    std::vector<std::uint8_t> events(240, 0);
    events[1] = 0x01; // E1 wants AD[0] = 0
    board.Memory().Write(1600, events.data(), events.size());
    std::vector<std::uint8_t> patterns(480, 0);
    for (int p = 0; p < 15; ++p) {
        patterns[static_cast<std::size_t>(p * 30)] = static_cast<std::uint8_t>(p);
        patterns[static_cast<std::size_t>(p * 30 + 1)] = 0xFF;
    }
    board.Memory().Write(930, patterns.data(), patterns.size());
    std::vector<std::uint8_t> levels(80, 0);
    for (int i = 0; i < 15; ++i) {
        const int next = (i + 1) % 15;
        const auto at = static_cast<std::size_t>(i * 5);
        levels[at] = static_cast<std::uint8_t>((i + 1) << 4 | 1);
        levels[at + 1] = static_cast<std::uint8_t>(i << 4 | next);
        levels[at + 2] = 200;
        levels[at + 3] = 50;
        levels[at + 4] = 1;
    }
    board.Memory().Write(1410, levels.data(), levels.size());
}

void BM_StimulusClocks(benchmark::State& state) {
    const double baseline = PlainSecondsPerClock();
    platform::FakeClock clock;
    sim::SimBoard board({}, &clock);
    auto& stimulus = board.Add<sim::SimStimulus>();
    auto guard = board.Lock();
    WriteProgram(board);
    stimulus.Run(analyzer::BoardFunction::StartStimulus);
    std::uint8_t record[records::kSampleBytes];
    for (auto _ : state)
        for (int i = 0; i < kClocks; ++i)
            board.Bus().NextClock(record);
    state.SetItemsProcessed(state.iterations() * kClocks);
    state.counters["plain_clocks_per_s"] = 1.0 / baseline;
    // Clocks with the stimulus watching and driving as a fraction of the plain bus's, in the same run.
    state.counters["ratio"] = benchmark::Counter(static_cast<double>(state.iterations()) * kClocks * baseline,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StimulusClocks)->Unit(benchmark::kMillisecond)->UseRealTime();

struct StimulusFile {
    const analyzer::BoardCapabilities board{analyzer::kOsprey, false, analyzer::kPci, 1};
    signals::SignalCatalogs catalogs;
    QuietSink messages;
    std::filesystem::path path;

    StimulusFile() {
        catalogs.BuildCatalogs(board);
        stimulus::CStimulusDoc doc(catalogs, board);
        for (auto& signal : doc.Patterns())
            for (std::uint32_t n = 0; n < 15; ++n) {
                signal->SetDataBit(n, (n + static_cast<std::uint32_t>(signal->dataIndex)) % 2 != 0);
                signal->SetMaskBit(n, true);
            }
        path = std::filesystem::temp_directory_path() /
               ("stimulus-bench-" + std::to_string(::getpid()) + ".stm");
        doc.Write(path.string(), messages);
    }
    ~StimulusFile() { std::filesystem::remove(path); }
};

double WalkSeconds(const std::filesystem::path& path) {
    const auto start = std::chrono::steady_clock::now();
    records::RecordFileReader reader(records::kStimulusFile);
    reader.Open(path);
    std::vector<std::string> fields;
    std::size_t count = 0;
    while (reader.NextRecord(fields))
        count += fields.size();
    benchmark::DoNotOptimize(count);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StimulusFileRead(benchmark::State& state) {
    StimulusFile file;
    double walked = 0;
    for (int i = 0; i < 5; ++i)
        walked += WalkSeconds(file.path) / 5;
    for (auto _ : state) {
        auto doc = stimulus::CStimulusDoc::Read(file.path.string(), file.catalogs, file.board, file.messages);
        benchmark::DoNotOptimize(doc.get());
    }
    state.counters["walk_ms"] = walked * 1000;
    // Reading into a document as a multiple of walking the records, measured in the same run.
    state.counters["ratio"] = benchmark::Counter(static_cast<double>(state.iterations()) * walked,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StimulusFileRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
