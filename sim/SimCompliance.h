#pragma once

#include "sim/SimFunction.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class SimBoard;

// The compliance tests: judges one test of the checklist against the device the configuration scan
// last found (its location is the one the scan's record at 916 names). The host writes the test's
// identifier at 1518 (three characters and a number), the control at 1516 (1 when the operator is
// shown an instruction first) and starts the test; a test with an instruction waits, busy, until the
// control says continue (3) or skip (5). The status at 1517 reads busy (bit 7) while the test runs,
// then 0x01 for passed, or bit 1 with a failure code in bits 3..6 for failed; 0x00 for a test the
// board does not know. The judges work on the shared bus with configuration, memory and I/O cycles,
// and put back every register they change. A memory test uses the target start address at 1522 when
// it is not zero, else the device's first memory window.
class SimCompliance : public SimFunction {
public:
    static constexpr std::uint32_t kControl = 1516;
    static constexpr std::uint32_t kStatus = 1517;
    static constexpr std::uint32_t kTestId = 1518;
    static constexpr std::uint32_t kTargetStart = 1522;
    static constexpr std::uint32_t kScanLocation = 916;

    explicit SimCompliance(SimBoard& board);

    std::vector<analyzer::BoardFunction> Codes() const override;
    std::vector<SimRegion> Regions() const override;
    void Run(analyzer::BoardFunction code) override;
    void BeforeRead(std::uint32_t address, std::uint32_t count) override;
    void AfterWrite(std::uint32_t address, std::uint32_t count) override;

    // The identifiers of every test the board can judge ("HF1", ...), in checklist order.
    static std::vector<std::string> KnownTests();
    // How long a test keeps the status busy, in the board's milliseconds.
    void SetTestMs(int ms);

private:
    enum class State { Idle, WaitingForOperator, Judging, Done };

    void StartJudging();
    std::uint8_t Judge();

    SimBoard& board;
    State state = State::Idle;
    std::int64_t doneAt = 0;
    int testMs = 5;
};

} // namespace sim
