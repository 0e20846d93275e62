#pragma once

#include "sim/SimFunction.h"

#include <cstdint>
#include <vector>

namespace sim {

class SimBoard;

// Makes a simulated board test its backplane's wiring. The host writes the sensitivity at 1550 and the
// drive block at 1552 (14 pairs of bytes, the drive bits in each pair's second byte) and starts the
// test; the board drives those lines, and after kSignalTestMs the status at 1551 clears its busy bit
// and the pairs' first bytes hold the lines it sensed: the driven line and every line shorted to it,
// through any chain of shorts. An open line is neither driven nor sensed. A marginal short conducts
// only when the sensitivity is at least its threshold (low, then normal, then high).
class SimBackplane : public SimFunction {
public:
    static constexpr std::uint32_t kSensitivityAddress = 1550;
    static constexpr std::uint32_t kStatusAddress = 1551;
    static constexpr std::uint32_t kBlockAddress = 1552;
    static constexpr std::uint32_t kBlockBytes = 28;
    static constexpr int kLines = 112;
    static constexpr std::uint8_t kBusy = 0x80;
    static constexpr std::int64_t kSignalTestMs = 1;

    // Two lines wired together; `threshold` is the sensitivity value (0 normal, 1 high, 2 low) from
    // which a marginal short is seen.
    struct Short {
        int first = 0;
        int second = 0;
        bool marginal = false;
        int threshold = 0;
    };
    struct Wiring {
        std::vector<Short> shorts;
        std::vector<int> open;
    };

    explicit SimBackplane(SimBoard& board);

    std::vector<analyzer::BoardFunction> Codes() const override;
    std::vector<SimRegion> Regions() const override;
    void Run(analyzer::BoardFunction code) override;
    void BeforeRead(std::uint32_t address, std::uint32_t count) override;

    // The faults of the backplane, by test bit; each takes the board's lock.
    void SetWiring(const Wiring& wiring);
    // How long the board takes over one test (kSignalTestMs unless set).
    void SetSignalTimeMs(std::int64_t ms);
    int Tests() const;

private:
    void Finish();
    bool Conducts(const Short& s, int sensitivity) const;

    SimBoard& board;
    Wiring wiring;
    std::int64_t signalMs = kSignalTestMs;
    bool busy = false;
    std::int64_t doneAtMs = 0;
    int tests = 0;
};

} // namespace sim
