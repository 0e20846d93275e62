#pragma once

#include "sim/SimBusMeter.h"
#include "sim/SimFunction.h"

#include <cstdint>

namespace sim {

class SimBoard;

// Makes a simulated board measure performance. The host writes the setup (the chart kind and eight
// items) at 499, starts and stops the measurement with functions 15 and 16, and reads one reading of
// eight 32-bit values at 748 every update interval. The function watches every clock the bus runs, by
// whoever runs it, and while it measures it runs the bus itself at its own pace on the board's clock
// (a sample of kClocksPerMs bus clocks a millisecond), so the readings follow the traffic the bus
// really carries: its load, and cycles that other functions put on it. Each reading covers the clocks
// since the reading before; a read before any time has passed measures kMinClocks more clocks. While it
// measures, the bus's traffic runs with kVariation (wait states, slow targets, retries, other masters),
// unless a variation of its own was set; the plain traffic comes back when the measurement stops.
class SimPerformance : public SimFunction {
public:
    static constexpr std::uint32_t kSetupAddress = 499;
    static constexpr std::uint32_t kSetupBytes = 241;
    static constexpr std::uint32_t kReadingAddress = 748;
    static constexpr std::uint32_t kReadingBytes = 32;
    static constexpr int kClocksPerMs = 500;
    static constexpr int kMinClocks = 200;
    static constexpr int kMaxClocks = 200000;
    static constexpr int kVariation = 30;

    explicit SimPerformance(SimBoard& board);
    ~SimPerformance() override;

    std::vector<analyzer::BoardFunction> Codes() const override;
    std::vector<SimRegion> Regions() const override;
    void Run(analyzer::BoardFunction code) override;
    void BeforeRead(std::uint32_t address, std::uint32_t count) override;

    // For tests and tools; each takes the board's lock.
    bool Measuring() const;
    int Starts() const;

private:
    void Start();
    void StopMeasuring();
    void Measure();

    SimBoard& board;
    SimBusMeter meter;
    int tap = 0;
    bool measuring = false;
    int starts = 0;
    int variationBefore = 0;
    std::int64_t lastMs = 0;
};

} // namespace sim
