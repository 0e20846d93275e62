// Sample-block reads through the link engine and the in-process simulated board, beside the same
// bytes moved through the same in-process connection without the engine.

#include "link/AnalyzerLink.h"
#include "link/SerialTransport.h"
#include "link/UsbTransport.h"
#include "link/WireCodes.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimBoard.h"
#include "sim/SimLine.h"
#include "sim/SimSerialPort.h"
#include "sim/SimUsbDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// The engine read and the hand-driven read fetch the same block from the same kind of simulated
// board, so dividing one rate by the other shows what the engine costs. RunEngine first times the
// raw exchange, then attaches a link to a fresh Rig and submits one command at a time, sleeping
// until its callback sets a flag. ExchangeRaw moves the block with direct line calls, both for
// that baseline and for the raw benchmarks.
constexpr std::uint32_t kRecords = 32; // one sample block: 576 bytes
constexpr std::size_t kPayload = 18 * kRecords;

// The frames of a read of samples before the trigger as the engine sends them.
using analyzer::Code;
using analyzer::FrameOpcode;
// Each frame is an opcode and one value byte. The count is split in two, and 32 fits the low byte;
// a kRecords above 255 would not compile here, because braces forbid narrowing a constant.
const std::uint8_t kFrames[6][2] = {
    {Code(FrameOpcode::AddressLow), 0},
    {Code(FrameOpcode::AddressMiddle), 0},
    {Code(FrameOpcode::AddressHigh), 0},
    {Code(FrameOpcode::CountLow), kRecords},
    {Code(FrameOpcode::CountHigh), 0},
    {Code(FrameOpcode::Execute), Code(analyzer::BoardFunction::ReadSamplesBeforeTrigger)}};

struct Rig {
    explicit Rig(sim::SimLine::Kind kind)
        : board(std::make_shared<sim::SimBoard>()), line(std::make_shared<sim::SimLine>(board, kind)) {}
    // Must stay declared before line, whose initializer uses it: members are built in declaration
    // order.
    std::shared_ptr<sim::SimBoard> board;
    std::shared_ptr<sim::SimLine> line;
};

double RawSecondsPerBlock(bool packet);

// The profile, messages, clock and waiter are declared before the link, so they are destroyed
// after it.
void RunEngine(benchmark::State& state, bool packet) {
    const double baseline = RawSecondsPerBlock(packet);
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter(clock);
    analyzer::AnalyzerLink link(profile, messages, clock, waiter);
    Rig rig(packet ? sim::SimLine::Kind::Usb : sim::SimLine::Kind::Serial);
    if (packet) {
        auto transport =
            std::make_unique<analyzer::UsbTransport>(std::make_unique<sim::SimUsbDevice>(rig.line), messages);
        // Opened before the move below, which leaves this pointer empty.
        transport->Open();
        link.Attach(std::move(transport), 0);
    } else {
        link.Attach(std::make_unique<analyzer::SerialTransport>(
                        std::make_unique<sim::SimSerialPort>(rig.line), messages),
                    57600);
    }
    std::vector<std::uint8_t> buffer(kPayload);
    std::mutex lock;
    std::condition_variable doneSignal;
    bool done = false;
    for (auto _ : state) {
        // The callback takes the finished command by value and drops it, so each round creates a
        // new one.
        auto command = link.CreateCommand(analyzer::LinkCommandId::ReadSamplesBeforeTrigger,
                                          [&](std::unique_ptr<analyzer::LinkCommand>) {
                                              std::lock_guard guard(lock);
                                              done = true;
                                              doneSignal.notify_one();
                                          });
        command->param = {0, kRecords, 0, 0};
        command->destination = buffer;
        link.Submit(std::move(command));
        // Locked only after Submit, so a callback that runs inside Submit can take the mutex. If
        // it has already finished, the predicate sees done and the wait returns at once.
        std::unique_lock guard(lock);
        doneSignal.wait(guard, [&] { return done; });
        // Cleared while the lock is still held. Left true, it would end the next wait early and
        // let two commands share the buffer.
        done = false;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPayload));
    // The ratio below is a rate counter, so the library divides it by elapsed time: 1000 blocks at
    // a 10 us baseline in 20 ms give 0.01 / 0.02 = 0.5.
    state.counters["raw_blocks_per_s"] = 1.0 / baseline;
    // Engine throughput as a fraction of the raw exchange measured in the same run.
    state.counters["ratio"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * baseline, benchmark::Counter::kIsRate);
}

// The same exchange driven by hand: each frame written, its reply read, no engine.
void ExchangeRaw(Rig& rig, bool packet, std::vector<std::uint8_t>& reply) {
    const std::uint32_t rate = rig.board->Rate();
    {
        for (int f = 0; f < 6; ++f) {
            rig.line->HostWrite(kFrames[f], 2, rate);
            // The address and count frames are acknowledged alone; the read's reply comes after the last.
            if (!packet && f < 5)
                rig.line->HostRead(reply.data(), 1, 1, 1000);
        }
        // The stream reply carries two bytes beyond the samples, 578 against 576, so callers size
        // the reply buffer for the longer form.
        const std::size_t want = packet ? kPayload : kPayload + 2;
        std::size_t got = 0;
        // A read may return less than asked. After 500 of 578 bytes, the next call asks for the
        // remaining 78 and stores them behind the first 500.
        while (got < want)
            got += static_cast<std::size_t>(
                rig.line->HostRead(reply.data() + got, want - got, want - got, 1000));
    }
}

double RawSecondsPerBlock(bool packet) {
    Rig rig(packet ? sim::SimLine::Kind::Usb : sim::SimLine::Kind::Serial);
    std::vector<std::uint8_t> reply(kPayload + 2);
    constexpr int kBlocks = 2000;
    // Started after the rig and buffer exist, so the mean over 2000 blocks holds exchanges only.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlocks; ++i)
        ExchangeRaw(rig, packet, reply);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kBlocks;
}

void RunRaw(benchmark::State& state, bool packet) {
    Rig rig(packet ? sim::SimLine::Kind::Usb : sim::SimLine::Kind::Serial);
    std::vector<std::uint8_t> reply(kPayload + 2);
    for (auto _ : state)
        ExchangeRaw(rig, packet, reply);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPayload));
}

void BM_StreamBlockReadsRaw(benchmark::State& state) {
    RunRaw(state, false);
}
void BM_StreamBlockReadsEngine(benchmark::State& state) {
    RunEngine(state, false);
}
void BM_PacketBlockReadsRaw(benchmark::State& state) {
    RunRaw(state, true);
}
void BM_PacketBlockReadsEngine(benchmark::State& state) {
    RunEngine(state, true);
}

// Wall time is needed because the engine runs sleep on a condition variable, which CPU time would
// leave out, and because the baseline is wall time too.
BENCHMARK(BM_StreamBlockReadsRaw)->UseRealTime();
BENCHMARK(BM_StreamBlockReadsEngine)->UseRealTime();
BENCHMARK(BM_PacketBlockReadsRaw)->UseRealTime();
BENCHMARK(BM_PacketBlockReadsEngine)->UseRealTime();

} // namespace
