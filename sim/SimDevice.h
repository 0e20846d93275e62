#pragma once

#include <cstdint>
#include <vector>

namespace sim {

// SplitCompletion is the PCI-X transaction that returns a split request's data to its requester: its
// address names the requester, not a location (see RequesterAddress).
enum class SimSpace : std::uint8_t { Memory, Io, Config, SplitCompletion };

// How the device that claimed a cycle ended it: with all its data, with a retry before any data moved
// (the master tries again), or with a disconnect after `SimCycle::moved` bytes (the master goes on with
// the rest in a new cycle).
enum class SimTermination : std::uint8_t { Normal, Retry, Disconnect };

// One cycle a master runs on the simulated bus: a read or write of consecutive bytes in one address
// space. A configuration address names the function and the header offset as a host bridge's
// configuration address does (see ConfigAddress).
struct SimCycle {
    SimSpace space = SimSpace::Memory;
    std::uint64_t address = 0;
    bool write = false;
    // The bytes written; for a read, as many bytes as are read, filled in by the device that answers.
    std::vector<std::uint8_t> data;
    // Set by the device that answers; Normal unless it retries or disconnects.
    SimTermination termination = SimTermination::Normal;
    std::size_t moved = 0; // bytes moved before a disconnect

    // Bus number bits 23..16, device 15..11, function 10..8, header offset 7..0.
    static std::uint64_t ConfigAddress(int bus, int device, int function, int offset) {
        return static_cast<std::uint64_t>((bus & 0xFF) << 16 | (device & 0x1F) << 11 | (function & 7) << 8 |
                                          (offset & 0xFF));
    }
    // A split completion's address: the requester's tag bits 28..24, bus 23..16, device 15..11,
    // function 10..8, and the low seven bits of the address its request started at.
    static std::uint64_t RequesterAddress(int tag, int bus, int device, int function, int lowAddress) {
        return static_cast<std::uint64_t>((tag & 0x1F) << 24) | ConfigAddress(bus, device, function, 0) |
               static_cast<std::uint64_t>(lowAddress & 0x7F);
    }
};

// How a cycle ended: a device claimed it, or nothing answered and the master gave up (on a read the data
// then read as all ones).
enum class SimResponse { Completed, MasterAbort };

// Something on the simulated bus that answers cycles addressed to it: a card with memory, I/O and a
// configuration header, or a window a board function opens onto the bus.
class SimDevice {
public:
    virtual ~SimDevice() = default;
    // True when the cycle is this device's; a read then fills cycle.data.
    virtual bool Answer(SimCycle& cycle) = 0;
};

} // namespace sim
