// A 64 KB master read (2048 transfers of 32 bytes: control, address, go, status poll and data read
// each) through the link to the simulated board: in-process, and over a real pseudo-terminal paced at
// 57600 bit/s, where the figure is the measured time over the wire time of every byte the protocol
// moved in both directions (10 bit times a byte). 1.0 is a perfect line; above it lie the run's own
// steps and the pseudo-terminal's own hops through the kernel, which `pty_floor` measures apart.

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
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <span>
#include <termios.h>
#include <thread>
#include <unistd.h>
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

// Seconds of one bare exchange over a pseudo-terminal (a 2-byte frame out, a 1-byte answer back, no
// pacing, no link): what the system itself costs each of the run's exchanges beyond the wire time.
// A real serial line has no such hop through the kernel's terminal layer on the board's side.
double PtyRoundTripSeconds() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return 0;
    char name[128] = {};
    const int slave = ptsname_r(master, name, sizeof name) == 0 ? ::open(name, O_RDWR | O_NOCTTY) : -1;
    if (slave < 0) {
        ::close(master);
        return 0;
    }
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    constexpr int kExchanges = 2000;
    std::thread echo([master] {
        // A frame at a time, each answered at once, as many as the host sends.
        std::uint8_t frame[2];
        for (int i = 0; i < kExchanges; ++i) {
            std::size_t got = 0;
            while (got < sizeof frame) {
                const ssize_t n = ::read(master, frame + got, sizeof frame - got);
                if (n <= 0)
                    return;
                got += static_cast<std::size_t>(n);
            }
            if (::write(master, "*", 1) != 1)
                return;
        }
    });
    const std::uint8_t frame[2] = {0x0A, 0x00};
    const auto start = std::chrono::steady_clock::now();
    int done = 0;
    for (; done < kExchanges; ++done) {
        std::uint8_t answer = 0;
        pollfd ready{slave, POLLIN, 0};
        if (::write(slave, frame, sizeof frame) != 2 || poll(&ready, 1, 1000) <= 0 ||
            ::read(slave, &answer, 1) != 1)
            break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(slave);
    echo.join();
    ::close(master);
    return done == kExchanges ? seconds / kExchanges : 0;
}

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
    const double roundTrip = PtyRoundTripSeconds();
    const std::uint64_t startBatches = server.BatchesFromHost();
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
    // What the same exchanges would take with nothing but the wire and the pseudo-terminal's own hops:
    // the floor of `ratio` on this machine.
    const double exchanges = static_cast<double>(server.BatchesFromHost() - startBatches);
    state.counters["exchanges_per_transfer"] =
        exchanges / static_cast<double>(state.iterations() * kBytes / 32);
    state.counters["pty_floor"] = 1.0 + exchanges * roundTrip / wire;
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
    const double roundTrip = PtyRoundTripSeconds();
    const std::uint64_t startBatches = server.BatchesFromHost();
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
    const double exchanges = static_cast<double>(server.BatchesFromHost() - startBatches);
    state.counters["pty_floor"] = 1.0 + exchanges * roundTrip / (wireBytes * 10.0 / kRate);
}
BENCHMARK(BM_MasterCommandsPaced57600Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
