#pragma once

#include "sim/SimFunction.h"
#include "sim/SimProtocolChecker.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

class SimBoard;

// Makes a simulated board watch its bus for protocol violations. While the detection runs it runs the
// bus forward with the board's clock (kClocksPerMs bus clocks a millisecond) and its protocol checker
// looks at every clock the bus runs, whoever runs it. A violation of a check that the host's disable
// mask at 1532 leaves enabled is queued, unless its check is waiting already, so that a check broken
// often (the warnings of a busy bus) cannot bury the others; each read of the result byte at 1548 hands
// out the oldest one (0 when none is waiting). Violations can be planted: cycles that break chosen checks,
// put on the bus between the traffic's own cycles at a chosen rate, one check after the other.
class SimAnomalyDetection : public SimFunction {
public:
    static constexpr std::uint32_t kChecklistAddress = 1532;
    static constexpr std::uint32_t kChecklistBytes = 16;
    static constexpr std::uint32_t kResultAddress = 1548;
    static constexpr int kClocksPerMs = 100;
    // The longest stretch a read catches up with: a host that looks after a long pause sees the last of it.
    static constexpr std::int64_t kMaxCatchUpMs = 5000;

    explicit SimAnomalyDetection(SimBoard& board);

    std::vector<analyzer::BoardFunction> Codes() const override;
    std::vector<SimRegion> Regions() const override;
    void Run(analyzer::BoardFunction code) override;
    void BeforeRead(std::uint32_t address, std::uint32_t count) override;

    // Plants violations of `checks` (numbers of the board's checklist), `perSecond` of them a second of
    // the board's clock while detection runs. False with `error` set when the board's bus kind cannot
    // plant one of them. Takes the board's lock.
    bool PlantViolations(const std::vector<int>& checks, double perSecond, std::string& error);
    // For tests and tools; each takes the board's lock.
    bool Running() const;
    // How many violations of `check` were planted since the detection started.
    int Planted(int check) const;

private:
    void Start();
    void Stop();
    void AdvanceTo(std::int64_t nowMs);
    bool Enabled(int check) const;

    SimBoard& board;
    std::unique_ptr<SimProtocolChecker> checker;
    int tap = 0;
    bool running = false;
    std::int64_t lastMs = 0;
    std::deque<int> waiting;
    std::vector<int> found; // the checker's findings of one clock
    std::vector<int> plant;
    double perSecond = 0;
    double nextPlantMs = 0;
    std::size_t nextPlant = 0;
    std::map<int, int> planted;
};

} // namespace sim
