// A 64 KB master read (2048 transfers of 32 bytes: control, address, go, status poll and data read
// each) through the link to the simulated board: in-process, and over a real pseudo-terminal paced at
// 57600 bit/s, where the figure is the measured time over the wire time of every byte the protocol
// moved in both directions (10 bit times a byte). 1.0 is a perfect line; the run's own steps add what
// lies above it.

#include "exerciser/ClockTimer.h"
#include "exerciser/MasterBlocks.h"
#include "exerciser/MasterRun.h"
#include "exerciser/PostQueue.h"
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
#include "sim/StandardBoard.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 57600;
constexpr std::uint64_t kStart = 0x90000000; // the memory card of the standard board
constexpr std::uint64_t kBytes = 64 * 1024;

struct MasterRig {
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    exerciser::PostQueue queue;
    exerciser::ClockTimer timer{clock};
    exerciser::RunObserver observer;
    analyzer::AnalyzerLink link{profile, messages, clock, waiter};

    // One whole run, driven as the window's event loop would drive it; true when every transfer passed.
    bool Read() {
        exerciser::MasterRun run(link, messages, queue, timer, observer);
        exerciser::MasterCommand command;
        command.start = kStart;
        command.end = kStart + kBytes - 1;
        if (!run.Go(command, {2, false, 0, 32}))
            return false;
        while (run.Running() || !link.IsIdle()) {
            queue.RunPending();
            if (!timer.FireIfDue())
                queue.WaitForWork(5);
        }
        queue.RunPending();
        return run.TransfersNotPassed() == 0 && run.Capture().Length() == kBytes;
    }
};

void BM_MasterRead64KInProcess(benchmark::State& state) {
    MasterRig rig;
    auto board = std::make_shared<sim::SimBoard>();
    sim::EquipStandardBoard(*board);
    auto line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Serial);
    rig.link.Attach(
        std::make_unique<analyzer::SerialTransport>(std::make_unique<sim::SimSerialPort>(line), rig.messages),
        kRate);
    for (auto _ : state)
        if (!rig.Read()) {
            state.SkipWithError("the read did not pass");
            break;
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
    state.counters["transfers_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kBytes / 32), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MasterRead64KInProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_MasterRead64KPaced57600(benchmark::State& state) {
    auto board = std::make_shared<sim::SimBoard>();
    sim::EquipStandardBoard(*board);
    sim::PtyBoardServer server(board, true);
    std::string error;
    MasterRig rig;
    int portError = 0;
    auto port = server.Start(error) ? analyzer::TermiosPort::Open(server.SlavePath(), portError) : nullptr;
    if (!port || !port->ApplySettings(kRate, portError) || !port->ApplyTimeouts(portError)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    rig.link.Attach(std::make_unique<analyzer::SerialTransport>(std::move(port), rig.messages), kRate);
    const std::uint64_t startBytes = server.BytesFromHost() + server.BytesToHost();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        if (!rig.Read()) {
            state.SkipWithError("the read did not pass");
            break;
        }
    const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double wireBytes = static_cast<double>(server.BytesFromHost() + server.BytesToHost() - startBytes);
    const double wire = wireBytes * 10.0 / kRate;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
    state.counters["payload_Bps"] = static_cast<double>(state.iterations() * kBytes) / measured;
    state.counters["wire_bytes_per_transfer"] =
        wireBytes / static_cast<double>(state.iterations() * kBytes / 32);
    // Measured time over the wire time of the bytes exchanged: the target is at most 1.1.
    state.counters["ratio"] = measured / wire;
}
BENCHMARK(BM_MasterRead64KPaced57600)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The baseline: the same five commands of each transfer sent back to back by one thread that waits for
// each completion itself, with no run, no dispatcher and no timer. What the run costs is the difference
// between the two ratios; what lies above 1.0 here is the link's own round trips (every frame waits for
// its acknowledgement).
void BM_MasterCommandsPaced57600Baseline(benchmark::State& state) {
    auto board = std::make_shared<sim::SimBoard>();
    sim::EquipStandardBoard(*board);
    sim::PtyBoardServer server(board, true);
    std::string error;
    MasterRig rig;
    int portError = 0;
    auto port = server.Start(error) ? analyzer::TermiosPort::Open(server.SlavePath(), portError) : nullptr;
    if (!port || !port->ApplySettings(kRate, portError) || !port->ApplyTimeouts(portError)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    rig.link.Attach(std::make_unique<analyzer::SerialTransport>(std::move(port), rig.messages), kRate);
    std::mutex lock;
    std::condition_variable signal;
    bool done = false;
    std::vector<std::uint8_t> buffer(32);
    auto send = [&](analyzer::LinkCommandId id, std::uint32_t p0, std::uint32_t p1,
                    std::vector<std::uint8_t> bytes, bool read) {
        auto command = rig.link.CreateCommand(id, [&](std::unique_ptr<analyzer::LinkCommand>) {
            std::lock_guard guard(lock);
            done = true;
            signal.notify_one();
        });
        command->param[0] = p0;
        command->param[1] = p1;
        command->bytes = std::move(bytes);
        if (read)
            command->destination = std::span(buffer.data(), p1);
        rig.link.Submit(std::move(command));
        std::unique_lock guard(lock);
        signal.wait(guard, [&] { return done; });
        done = false;
    };
    using Id = analyzer::LinkCommandId;
    constexpr int kTransfers = 256;
    const std::uint64_t startBytes = server.BytesFromHost() + server.BytesToHost();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (int t = 0; t < kTransfers; ++t) {
            send(Id::WriteMasterControl, 0x81, 0, {}, false);
            send(Id::WriteMasterAddress, 0, 0, exerciser::MasterAddressRecord(kStart + 32u * t, 32), false);
            send(Id::ExerciserGo, 0, 0, {}, false);
            send(Id::ReadBlock, exerciser::kMasterStatusAddress, 1, {}, true);
            send(Id::ReadBlock, exerciser::kMasterDataAddress, 32, {}, true);
        }
    const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double wireBytes = static_cast<double>(server.BytesFromHost() + server.BytesToHost() - startBytes);
    state.counters["wire_bytes_per_transfer"] =
        wireBytes / static_cast<double>(state.iterations() * kTransfers);
    state.counters["ratio"] = measured / (wireBytes * 10.0 / kRate);
}
BENCHMARK(BM_MasterCommandsPaced57600Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
