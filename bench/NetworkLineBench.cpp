// A board on another machine: the link reaching a pseudo-terminal board through ser2net (RFC 2217) on the
// loopback. Sample-block reads (32 records of 18 bytes) are timed beside the same reads over the local
// pseudo-terminal, as a ratio of seconds per block (1.0: the network adds nothing). The upload of a whole
// capture through ser2net, with the board's line paced at 57600 bit/s, is timed against the wire time of
// every byte exchanged (10 bit times a byte), where 1.0 is a perfect line.

#include "link/AnalyzerLink.h"
#include "link/SerialTransport.h"
#include "link/SystemPortFactory.h"
#include "link/TermiosPort.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/PtyBoardServer.h"
#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "support/CallbackFunction.h"
#include "support/Ser2netServer.h"
#include "trace/TraceUpload.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kRecords = 32;
constexpr std::size_t kPayload = 18 * kRecords;
constexpr std::uint32_t kRate = 57600;

struct Rig {
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    analyzer::SystemPortFactory ports{&profile};
    analyzer::AnalyzerLink link{profile, messages, clock, waiter};
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kPayload);

    // Opens `port` at kRate, where the board answers: the probe finds it at once.
    bool Open(const std::string& port) {
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, port);
        profile.SetInt(platform::keys::kSetup, platform::keys::kBaudRate, static_cast<int>(kRate));
        link.SetPortFactory(&ports);
        link.Open();
        return link.IsConnected();
    }
    bool ReadBlock() {
        auto command = link.CreateCommand(analyzer::LinkCommandId::ReadSamplesBeforeTrigger);
        command->param = {0, kRecords, 0, 0};
        command->destination = buffer;
        return link.RunAndWait(std::move(command)) == analyzer::kSuccess;
    }
};

std::shared_ptr<sim::SimBoard> SampleBoard() {
    sim::SimBoardConfig config;
    config.rate = kRate;
    auto board = std::make_shared<sim::SimBoard>(config);
    testsupport::AddSampleReader(
        *board, [](analyzer::BoardFunction, std::uint32_t, std::uint32_t count, std::uint8_t* records) {
            for (std::uint32_t i = 0; i < 18 * count; ++i)
                records[i] = static_cast<std::uint8_t>(i * 7); // 0xFF among them, escaped on the wire
        });
    return board;
}

double SecondsPerBlock(Rig& rig, int blocks) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < blocks; ++i)
        if (!rig.ReadBlock())
            return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / blocks;
}

void BM_Ser2netSampleBlocks(benchmark::State& state) {
    sim::PtyBoardServer local(SampleBoard(), false);
    sim::PtyBoardServer far(SampleBoard(), false);
    sim::PtyBoardServer farDelayed(SampleBoard(), false);
    testsupport::Ser2netServer ser2net, ser2netDelayed;
    std::string error;
    Rig localRig, networkRig, delayedRig;
    if (!local.Start(error) || !far.Start(error) || !farDelayed.Start(error) ||
        !ser2net.Start(far.SlavePath(), kRate, error) ||
        !ser2netDelayed.Start(farDelayed.SlavePath(), kRate, error, true)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!localRig.Open(local.SlavePath()) || !networkRig.Open(ser2net.PortName()) ||
        !delayedRig.Open(ser2netDelayed.PortName())) {
        state.SkipWithError("the board did not answer");
        return;
    }
    double localSeconds = 0, networkSeconds = 0, delayedSeconds = 0;
    for (auto _ : state) {
        localSeconds += SecondsPerBlock(localRig, 50);
        networkSeconds += SecondsPerBlock(networkRig, 50);
        delayedSeconds += SecondsPerBlock(delayedRig, 10);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["local_ms_per_block"] = 1000 * localSeconds / iterations;
    state.counters["ser2net_ms_per_block"] = 1000 * networkSeconds / iterations;
    // ser2net's default character delay, which the example configuration turns off.
    state.counters["chardelay_ms_per_block"] = 1000 * delayedSeconds / iterations;
    // Seconds per block through ser2net over seconds per block on the local line.
    state.counters["ratio"] = networkSeconds / localSeconds;
}
BENCHMARK(BM_Ser2netSampleBlocks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The whole upload of a 1K capture to a board whose line runs paced at 57600 bit/s: through ser2net, and
// as the baseline over the local pseudo-terminal (the argument 0).
void BM_Ser2netCaptureUploadPaced57600(benchmark::State& state) {
    const bool throughSer2net = state.range(0) != 0;
    platform::FakeClock boardClock;
    sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Merlin");
    config.bufferSizeK = 1;
    config.rate = kRate;
    auto board = std::make_shared<sim::SimBoard>(config, &boardClock);
    sim::SimCapture& capture = board->Add<sim::SimCapture>();
    {
        // Level 1 stores every sample and triggers after 600 of them, so both halves fill; 50%, Sync.
        auto guard = board->Lock();
        std::uint8_t level[20] = {};
        std::fill(level, level + 16, 0xFF);
        level[16] = 0x58;
        level[17] = 0x02;
        level[18] = 0x08;
        board->Memory().Write(260, level, sizeof level);
        const std::uint8_t parameters[3] = {0, 0, 1};
        board->Memory().Write(420, parameters, 3);
    }
    sim::PtyBoardServer far(board, true);
    testsupport::Ser2netServer ser2net;
    std::string error;
    Rig rig;
    if (!far.Start(error) || (throughSer2net && !ser2net.Start(far.SlavePath(), kRate, error))) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!rig.Open(throughSer2net ? ser2net.PortName() : far.SlavePath())) {
        state.SkipWithError("the board did not answer");
        return;
    }
    rig.link.Identify();
    double measured = 0, wire = 0;
    int samples = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.link.RunAndWait(rig.link.CreateCommand(analyzer::LinkCommandId::StartCapture));
        while (capture.Active()) {
            boardClock.AdvanceMs(60000);
            capture.Advance();
        }
        trace::TraceUpload upload(rig.link, rig.messages, rig.clock, rig.waiter);
        const std::uint64_t before = far.BytesFromHost() + far.BytesToHost();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        upload.StopCapture();
        while (upload.IsUploading())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        measured += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wire += static_cast<double>(far.BytesFromHost() + far.BytesToHost() - before) * 10.0 / kRate;
        if (!upload.IsComplete())
            state.SkipWithError("upload incomplete");
        samples = upload.SampleCount();
    }
    state.counters["samples"] = samples;
    state.counters["upload_s"] = measured / static_cast<double>(state.iterations());
    state.counters["wire_s"] = wire / static_cast<double>(state.iterations());
    // The upload's time over the wire time of the bytes it moved: the network's share is what exceeds 1.
    state.counters["ratio"] = measured / wire;
}
BENCHMARK(BM_Ser2netCaptureUploadPaced57600)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
