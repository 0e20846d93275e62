// Sample-block reads (32 records of 18 bytes before the trigger) through the link over a real
// pseudo-terminal with the simulated board on its other side. Unpaced, the figure is the payload rate
// beside the same command over the in-process line; paced at 57600 bit/s, it is the measured time over
// the wire time of every byte exchanged in both directions (10 bit times a byte), where 1.0 is a
// perfect line.

#include "link/AnalyzerLink.h"
#include "link/SerialTransport.h"
#include "link/TermiosPort.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/PtyBoardServer.h"
#include "sim/SimBoard.h"
#include "sim/SimLine.h"
#include "sim/SimSerialPort.h"
#include "support/CallbackFunction.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

constexpr std::uint32_t kRecords = 32;
constexpr std::size_t kPayload = 18 * kRecords;
constexpr std::uint32_t kRate = 57600;

// A link with its own settings, clock and messages.
struct LinkRig {
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    analyzer::AnalyzerLink link{profile, messages, clock, waiter};
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kPayload);
    std::mutex lock;
    std::condition_variable signal;
    bool done = false;

    // One sample block, waited for.
    bool ReadBlock() {
        int status = 0;
        auto command = link.CreateCommand(analyzer::LinkCommandId::ReadSamplesBeforeTrigger,
                                          [&](std::unique_ptr<analyzer::LinkCommand> finished) {
                                              std::lock_guard guard(lock);
                                              status = finished->status;
                                              done = true;
                                              signal.notify_one();
                                          });
        command->param = {0, kRecords, 0, 0};
        command->destination = buffer;
        link.Submit(std::move(command));
        std::unique_lock guard(lock);
        signal.wait(guard, [&] { return done; });
        done = false;
        return status == analyzer::kSuccess;
    }
};

void FillSamples(sim::SimBoard& board) {
    testsupport::AddSampleReader(
        board, [](analyzer::BoardFunction, std::uint32_t, std::uint32_t count, std::uint8_t* records) {
            for (std::uint32_t i = 0; i < 18 * count; ++i)
                records[i] = static_cast<std::uint8_t>(i);
        });
}

// Attaches the link to the pseudo-terminal's slave at kRate, without the probe.
bool AttachToPty(LinkRig& rig, const std::string& path) {
    int error = 0;
    auto port = analyzer::TermiosPort::Open(path, error);
    if (!port || !port->ApplySettings(kRate, error) || !port->ApplyTimeouts(error))
        return false;
    rig.link.Attach(std::make_unique<analyzer::SerialTransport>(std::move(port), rig.messages), kRate);
    return true;
}

// Seconds per block over the in-process line, the same command through the same engine.
double InProcessSecondsPerBlock() {
    LinkRig rig;
    auto board = std::make_shared<sim::SimBoard>();
    FillSamples(*board);
    auto line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Serial);
    rig.link.Attach(
        std::make_unique<analyzer::SerialTransport>(std::make_unique<sim::SimSerialPort>(line), rig.messages),
        kRate);
    constexpr int kBlocks = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlocks; ++i)
        rig.ReadBlock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kBlocks;
}

void BM_PtySampleBlocks(benchmark::State& state) {
    const double inProcess = InProcessSecondsPerBlock();
    auto board = std::make_shared<sim::SimBoard>();
    FillSamples(*board);
    sim::PtyBoardServer server(board, false);
    std::string error;
    LinkRig rig;
    if (!server.Start(error) || !AttachToPty(rig, server.SlavePath())) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    for (auto _ : state)
        if (!rig.ReadBlock()) {
            state.SkipWithError("block read failed");
            break;
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPayload));
    state.counters["payload_Bps"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPayload), benchmark::Counter::kIsRate);
    state.counters["inprocess_payload_Bps"] = kPayload / inProcess;
    // Pty throughput as a fraction of the in-process line's, measured in the same run.
    state.counters["ratio"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * inProcess, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PtySampleBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PtySampleBlocksPaced57600(benchmark::State& state) {
    auto board = std::make_shared<sim::SimBoard>();
    FillSamples(*board);
    sim::PtyBoardServer server(board, true);
    std::string error;
    LinkRig rig;
    if (!server.Start(error) || !AttachToPty(rig, server.SlavePath())) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    rig.ReadBlock(); // the first exchange settles the line
    const std::uint64_t startBytes = server.BytesFromHost() + server.BytesToHost();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        if (!rig.ReadBlock()) {
            state.SkipWithError("block read failed");
            break;
        }
    const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double wireBytes = static_cast<double>(server.BytesFromHost() + server.BytesToHost() - startBytes);
    const double wire = wireBytes * 10.0 / kRate;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPayload));
    state.counters["wire_bytes_per_block"] = wireBytes / static_cast<double>(state.iterations());
    state.counters["payload_Bps"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPayload), benchmark::Counter::kIsRate);
    // Measured time over the wire time of the bytes exchanged: the target is at most 1.05.
    state.counters["ratio"] = measured / wire;
}
BENCHMARK(BM_PtySampleBlocksPaced57600)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

} // namespace
