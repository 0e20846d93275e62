// A backplane test of every signal of the largest list (the VME family's, 100 signals) through the
// link to the simulated board, as the window runs it: the results tick waits what the run asks (the
// 100 ms poll period while a signal's test is busy, nothing when the poll at once after the start found
// it done). In-process the figure is the time per signal beside the poll waits; over a pseudo-terminal
// paced at 57600 bit/s it is the measured time over the wire time of every byte exchanged (10 bit times
// a byte) plus the poll waits, where 1.0 is a perfect line, and the share of the time spent waiting for
// the poll period.

#include "checks/BackplaneSignalList.h"
#include "checks/BackplaneTestRun.h"
#include "checks/CBackplaneTestDoc.h"
#include "link/AnalyzerLink.h"
#include "link/SerialTransport.h"
#include "link/TermiosPort.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/PtyBoardServer.h"
#include "sim/SimBackplane.h"
#include "sim/SimBoard.h"
#include "sim/SimLine.h"
#include "sim/SimSerialPort.h"
#include "sim/StandardBoard.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

constexpr std::uint32_t kRate = 57600;

struct Rig {
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    analyzer::AnalyzerLink link{profile, messages, clock, waiter};
};

struct TestFigures {
    double seconds = 0;
    double pollWait = 0; // time spent waiting for the next results period
    int signals = 0;
    int atOnce = 0; // signals found done by the poll right after their start
};

std::shared_ptr<sim::SimBoard> MakeBoard() {
    auto board = std::make_shared<sim::SimBoard>(sim::SimBoardConfig::ForModel("Harrier"));
    sim::EquipStandardBoard(*board);
    sim::SimBackplane::Wiring wiring;
    wiring.shorts = {{72, 73, false, 0}, {0, 1, false, 0}};
    wiring.open = {84};
    board->Find<sim::SimBackplane>()->SetWiring(wiring);
    return board;
}

// One test of every signal, with the window's timer played by sleeps of what each tick asks.
TestFigures RunWholeTest(analyzer::AnalyzerLink& link, platform::MessageSink& messages) {
    checks::CBackplaneTestDoc doc(checks::BackplaneSignalList::Vme());
    checks::BackplaneTestRun run(link, messages, doc);
    TestFigures figures;
    const auto start = std::chrono::steady_clock::now();
    run.Start();
    for (int wait = run.FirstWaitMs(); wait != checks::BackplaneTestRun::kNoTick; wait = run.Tick()) {
        if (wait == 0)
            ++figures.atOnce;
        const auto before = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        figures.pollWait += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    }
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const checks::BackplaneEntry& entry : doc.List().Entries())
        figures.signals += entry.level == 1;
    return figures;
}

void Report(benchmark::State& state, const TestFigures& f) {
    state.counters["signals"] = f.signals;
    state.counters["test_s"] = f.seconds;
    state.counters["ms_per_signal"] = 1000 * f.seconds / f.signals;
    state.counters["poll_wait_s"] = f.pollWait;
    state.counters["poll_share"] = f.pollWait / f.seconds;
    state.counters["done_at_once"] = f.atOnce;
}

void BM_BackplaneAllSignalsInProcess(benchmark::State& state) {
    Rig rig;
    auto board = MakeBoard();
    auto line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Serial);
    rig.link.Attach(
        std::make_unique<analyzer::SerialTransport>(std::make_unique<sim::SimSerialPort>(line), rig.messages),
        kRate);
    TestFigures figures;
    for (auto _ : state)
        figures = RunWholeTest(rig.link, rig.messages);
    Report(state, figures);
}
BENCHMARK(BM_BackplaneAllSignalsInProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_BackplaneAllSignalsPty57600(benchmark::State& state) {
    auto board = MakeBoard();
    sim::PtyBoardServer server(board, true);
    std::string error;
    Rig rig;
    int openError = 0;
    auto port = server.Start(error) ? analyzer::TermiosPort::Open(server.SlavePath(), openError) : nullptr;
    if (!port || !port->ApplySettings(kRate, openError) || !port->ApplyTimeouts(openError)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    rig.link.Attach(std::make_unique<analyzer::SerialTransport>(std::move(port), rig.messages), kRate);
    TestFigures figures;
    double wire = 0;
    for (auto _ : state) {
        const std::uint64_t startBytes = server.BytesFromHost() + server.BytesToHost();
        figures = RunWholeTest(rig.link, rig.messages);
        wire = static_cast<double>(server.BytesFromHost() + server.BytesToHost() - startBytes) * 10.0 / kRate;
    }
    Report(state, figures);
    state.counters["wire_s"] = wire;
    // Measured time over what a perfect line would take with the same poll waits.
    state.counters["ratio"] = figures.seconds / (wire + figures.pollWait);
    // What the test would take without the poll at once: every signal waits one period more.
    state.counters["without_poll_at_once_s"] = figures.seconds + figures.atOnce * 0.1;
}
BENCHMARK(BM_BackplaneAllSignalsPty57600)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
