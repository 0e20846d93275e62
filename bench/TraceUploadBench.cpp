// Uploading a full capture from the in-process simulated board through the trace upload (trigger
// block first, then outward), beside the same sample bytes moved over the same connection by hand.

#include "link/AnalyzerLink.h"
#include "link/SerialTransport.h"
#include "link/UsbTransport.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "sim/SimLine.h"
#include "sim/SimSerialPort.h"
#include "sim/SimUsbDevice.h"
#include "trace/TraceUpload.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int kBufferK = 64; // 65536 samples

struct CaptureRig {
    explicit CaptureRig(bool packet) : packet(packet) {
        sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Merlin");
        config.bufferSizeK = kBufferK;
        board = std::make_shared<sim::SimBoard>(config, &boardClock);
        line = std::make_shared<sim::SimLine>(board,
                                              packet ? sim::SimLine::Kind::Usb : sim::SimLine::Kind::Serial);
        capture = &board->Add<sim::SimCapture>();
        // Level 1 stores every sample and triggers after 40000 of them, so both halves of the buffer
        // fill; 50%, Sync.
        auto guard = board->Lock();
        std::uint8_t level[20] = {};
        std::fill(level, level + 16, 0xFF);
        level[16] = 0x40;
        level[17] = 0x9C;
        level[18] = 0x08;
        board->Memory().Write(260, level, sizeof level);
        const std::uint8_t parameters[3] = {0, 0, 1};
        board->Memory().Write(420, parameters, 3);
    }

    // Runs a capture on the board until its buffer is full.
    void Capture() {
        const std::uint8_t start[2] = {2, 11};
        line->HostWrite(start, 2, board->Rate());
        std::uint8_t ack[4];
        if (!packet)
            line->HostRead(ack, 1, 1, 1000);
        Fill();
    }

    void Fill() {
        while (capture->Active()) {
            boardClock.AdvanceMs(60000);
            capture->Advance();
        }
    }

    bool packet;
    platform::FakeClock boardClock;
    std::shared_ptr<sim::SimBoard> board;
    std::shared_ptr<sim::SimLine> line;
    sim::SimCapture* capture = nullptr;
};

// Reads every block of the capture by hand: the six frames of a read from the trigger on, each frame's
// acknowledgement, the records and the closing acknowledgements.
double RawSeconds(CaptureRig& rig, int samples) {
    const std::uint32_t rate = rig.board->Rate();
    std::vector<std::uint8_t> reply(18 * 32 + 2);
    const auto start = std::chrono::steady_clock::now();
    for (int first = 0; first < samples; first += 32) {
        const int count = std::min(32, samples - first);
        const std::uint8_t frames[6][2] = {{4, static_cast<std::uint8_t>(first)},
                                           {6, static_cast<std::uint8_t>(first >> 8)},
                                           {8, static_cast<std::uint8_t>(first >> 16)},
                                           {10, static_cast<std::uint8_t>(count)},
                                           {12, 0},
                                           {2, 5}};
        for (int f = 0; f < 6; ++f) {
            rig.line->HostWrite(frames[f], 2, rate);
            if (!rig.packet && f < 5)
                rig.line->HostRead(reply.data(), 1, 1, 1000);
        }
        const std::size_t want = 18 * static_cast<std::size_t>(count) + (rig.packet ? 0 : 2);
        std::size_t got = 0;
        while (got < want)
            got += static_cast<std::size_t>(
                rig.line->HostRead(reply.data() + got, want - got, want - got, 1000));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunUpload(benchmark::State& state, bool packet) {
    // The raw exchange runs on a board of its own: the link's worker would take its replies.
    CaptureRig raw(packet);
    raw.Capture();
    CaptureRig rig(packet);
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter(clock);
    analyzer::AnalyzerLink link(profile, messages, clock, waiter);
    if (packet) {
        auto transport =
            std::make_unique<analyzer::UsbTransport>(std::make_unique<sim::SimUsbDevice>(rig.line), messages);
        transport->Open();
        link.Attach(std::move(transport), 0);
    } else {
        link.Attach(std::make_unique<analyzer::SerialTransport>(
                        std::make_unique<sim::SimSerialPort>(rig.line), messages),
                    57600);
    }
    link.Identify();
    link.WaitIdle();

    const int samples = raw.capture->Before() + raw.capture->After() + 1;
    double rawSeconds = 0;
    double uploadSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        link.RunAndWait(link.CreateCommand(analyzer::LinkCommandId::StartCapture));
        rig.Fill();
        trace::TraceUpload upload(link, messages, clock, waiter);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        upload.StopCapture();
        while (upload.IsUploading())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        uploadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        if (!upload.IsComplete() || upload.SampleCount() != samples)
            state.SkipWithError("upload incomplete");
        rawSeconds += RawSeconds(raw, samples);
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double uploadRate = samples * iterations / uploadSeconds;
    const double rawRate = samples * iterations / rawSeconds;
    state.counters["samples"] = samples;
    state.counters["upload_samples_per_s"] = uploadRate;
    state.counters["raw_samples_per_s"] = rawRate;
    // The upload's throughput as a fraction of the raw exchange of the same bytes.
    state.counters["ratio"] = uploadRate / rawRate;
}

void BM_TraceUploadStream(benchmark::State& state) {
    RunUpload(state, false);
}
void BM_TraceUploadPacket(benchmark::State& state) {
    RunUpload(state, true);
}

BENCHMARK(BM_TraceUploadStream)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceUploadPacket)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
