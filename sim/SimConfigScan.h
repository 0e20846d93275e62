#pragma once

#include "sim/SimFunction.h"

#include <cstdint>
#include <vector>

namespace sim {

class SimBoard;

// The configuration scan: walks the configuration space of the shared bus as a host bridge does
// (every bus, every device's function 0, and functions 1..7 of a multi-function device) and moves to
// the first, next or previous function present, as the control byte at 850 asks. While the scan runs
// the status at 851 reads busy (bit 7); then bit 0 tells whether a function was found and bits 1..3 its
// number, and 852 holds its 64-byte header followed by its location as a host bridge's configuration
// address (enable bit, bus, device and function) and a zero word. The function found stays the
// current one, for the next step and for the compliance tests.
class SimConfigScan : public SimFunction {
public:
    static constexpr std::uint32_t kControl = 850;
    static constexpr std::uint32_t kStatus = 851;
    static constexpr std::uint32_t kRecord = 852;
    static constexpr std::uint32_t kRecordBytes = 72;

    explicit SimConfigScan(SimBoard& board);

    std::vector<analyzer::BoardFunction> Codes() const override;
    std::vector<SimRegion> Regions() const override;
    void Run(analyzer::BoardFunction code) override;
    void BeforeRead(std::uint32_t address, std::uint32_t count) override;

    // How long a scan keeps the status busy, in the board's milliseconds.
    void SetScanMs(int ms);

private:
    struct Location {
        int bus = 0, device = 0, function = 0;
        auto operator<=>(const Location&) const = default;
    };

    std::vector<Location> Present();
    std::uint32_t ConfigDword(const Location& at, int offset);
    void WriteRecord(const Location& at);

    SimBoard& board;
    int scanMs = 2;
    bool running = false;
    std::int64_t doneAt = 0;
    bool found = false;
    bool haveCurrent = false;
    Location current;
};

} // namespace sim
