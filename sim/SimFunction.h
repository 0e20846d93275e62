#pragma once

#include "link/WireCodes.h"

#include <cstdint>
#include <vector>

namespace sim {

// A range of the board's parameter memory.
struct SimRegion {
    std::uint32_t address = 0;
    std::uint32_t count = 0;

    bool Overlaps(std::uint32_t first, std::uint32_t length) const {
        return length > 0 && count > 0 && first < address + count && address < first + length;
    }
};

// One function of the simulated board (capture, performance, exerciser, ...): the function codes of the
// host's function frames it answers and the parameter-memory ranges it owns. The board owns it, calls it
// with the board's lock held, and never lets two functions answer one code, so each function is one
// class that knows no other: it reads its setup from parameter memory, works on the shared bus and the
// board's clock, and writes its status back where the host reads it.
class SimFunction {
public:
    virtual ~SimFunction() = default;

    // The codes this function answers. The board's own codes (memory reads and writes, target memory,
    // baud rate, firmware) cannot be claimed.
    virtual std::vector<analyzer::BoardFunction> Codes() const = 0;
    // The ranges this function is told about before the host reads them and after it writes them.
    // Ranges of different functions may overlap; each owner is told, in the order they were added.
    virtual std::vector<SimRegion> Regions() const { return {}; }

    // The host ran one of the codes; its frame is already acknowledged and the work runs on in the board.
    virtual void Run(analyzer::BoardFunction code) { (void)code; }
    // A sample read (before or from the trigger, either power zoom half): fills `count` zeroed 18-byte
    // records.
    virtual void ReadSamples(analyzer::BoardFunction code, std::uint32_t distance, std::uint32_t count,
                             std::uint8_t* records) {
        (void)code, (void)distance, (void)count, (void)records;
    }
    // The host is about to read `count` bytes from `address`, a range that overlaps one of Regions().
    virtual void BeforeRead(std::uint32_t address, std::uint32_t count) { (void)address, (void)count; }
    // The host wrote `count` bytes at `address`, overlapping one of Regions().
    virtual void AfterWrite(std::uint32_t address, std::uint32_t count) { (void)address, (void)count; }
};

} // namespace sim
