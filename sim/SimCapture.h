#pragma once

#include "records/SampleRecord.h"
#include "sim/SimFunction.h"
#include "sim/SimSequencer.h"
#include "sim/SimTraffic.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sim {

class SimBoard;

// Makes a simulated board capture. On the start function it reads the trace setup the host wrote,
// starts the bus traffic afresh and runs the sequencer over it as time passes on the board's clock, at
// a pace a user can watch: the samples the Store conditions keep go into a buffer of the board's size,
// the part before the trigger as a ring of the trigger position's share, the rest after the trigger
// until the buffer is full. The capture status at 425 is brought up to date whenever the host reads it.
// The board answers the sample reads before and from the trigger, the two power zoom reads (the
// samples around the trigger at the power zoom clock, times in picoseconds, on boards that have power
// zoom), stops on the stop function and runs the search of the search function with its status at 441.
//
// Samples are timed by the sample clock of the setup: Sync and Clk take one sample per bus clock (the
// bus frequency of the configuration register), Transfer keeps only the clocks that move an address or
// data, and the fixed periods sample the bus state at that period. Each sample's time stamp is the time
// since the sample kept before it.
class SimCapture : public SimFunction {
public:
    explicit SimCapture(SimBoard& board);

    std::vector<analyzer::BoardFunction> Codes() const override;
    std::vector<SimRegion> Regions() const override;
    void Run(analyzer::BoardFunction code) override;
    void ReadSamples(analyzer::BoardFunction code, std::uint32_t distance, std::uint32_t count,
                     std::uint8_t* records) override;
    void BeforeRead(std::uint32_t address, std::uint32_t count) override;

    // Samples the bus runs through per second of the clock; the default fills the board's buffer in
    // about four seconds.
    void SetSamplesPerSecond(double rate);

    // For tests and tools; each takes the board's lock.
    bool Active() const;
    bool Triggered() const;
    int Before() const;
    int After() const;
    int BufferSamples() const;
    // Brings the capture up to the clock's time now.
    void Advance();
    // The kept sample at index i of the buffer (the trigger at Before()); false outside it.
    bool Sample(int index, std::uint8_t* out) const;

private:
    void Start();
    void Stop();
    void AdvanceTo(std::int64_t nowMs);
    void Produce(std::uint8_t* record);
    void Keep(std::uint8_t* record);
    void WriteStatus();
    void PowerZoomRecord(int index, std::uint8_t* out) const;
    void Search();
    int Count() const;
    const std::uint8_t* At(int index) const;

    SimBoard& board;
    std::unique_ptr<SimSequencer> sequencer;
    SimTraceSetup setup;
    double samplesPerSecond = 0; // 0: the default for the buffer

    int bufferSamples = 0;
    int preCapacity = 0;
    int postCapacity = 0;
    std::vector<std::uint8_t> ring; // before the trigger
    std::vector<std::uint8_t> post; // the trigger sample and after it
    int ringHead = 0;
    std::int64_t preStored = 0;
    int postStored = 0;
    int before = 0;
    bool started = false;
    bool active = false;
    bool triggered = false;
    bool full = false;
    bool powerZoom = false;

    std::int64_t lastMs = 0;
    double carry = 0;
    // Sampling: picoseconds of the bus clock and of the sample clock, the bus time reached, the time of the
    // next sample, and the time of the kept sample before.
    std::int64_t busPs = 30000;
    std::int64_t samplePs = 0;
    std::int64_t busTimePs = 0;
    std::int64_t sampleTimePs = 0;
    std::int64_t lastKeptNs = 0;
    std::array<std::uint8_t, records::kSampleBytes> busState{};
};

} // namespace sim
