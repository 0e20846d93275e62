#pragma once

#include "sim/ParamMemory.h"
#include "sim/SimDevice.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

// A PCI function on the simulated bus with a type-0 configuration header, a memory window (BAR0) whose
// bytes keep what was written, and an I/O window (BAR1) of registers that do the same. The header acts
// as the hardware's does: identity, class and header type are read-only, the command register enables
// the two windows, the status register reports the device's timing and never an error, and a BAR
// written with all ones reads back its size mask until the base is written. It comes up configured, its
// windows enabled at their bases.
class SimPciDevice : public SimDevice {
public:
    static constexpr int kHeaderBytes = 64;
    static constexpr std::uint16_t kIoEnable = 0x0001;
    static constexpr std::uint16_t kMemoryEnable = 0x0002;

    struct Setup {
        int bus = 0;
        int device = 0; // 0..31
        int function = 0;
        std::uint16_t vendorId = 0;
        std::uint16_t deviceId = 0;
        std::uint32_t classCode = 0; // base class, sub-class and interface, 24 bits
        std::uint8_t revision = 0;
        std::uint32_t memoryBase = 0;
        std::uint32_t memorySize = 0; // a power of two from 16 bytes to 16 MB; 0 for none
        std::uint32_t ioBase = 0;
        std::uint32_t ioSize = 0; // a power of two from 4 to 256 bytes; 0 for none
    };

    // A split completion the function took as the requester it names: its tag and its data.
    struct Completion {
        int tag = 0;
        std::vector<std::uint8_t> data;
    };
    static constexpr std::size_t kCompletionsKept = 64;

    explicit SimPciDevice(const Setup& setup);

    bool Answer(SimCycle& cycle) override;

    // Where the windows lie and whether they answer, as the header says now.
    std::uint16_t Command() const { return Word(4); }
    std::uint32_t MemoryBase() const { return Dword(0x10) & 0xFFFFFFF0u; }
    std::uint32_t IoBase() const { return Dword(0x14) & 0xFFFFFFFCu; }
    // The split completions it took, oldest first; the latest kCompletionsKept only.
    const std::vector<Completion>& Completions() const { return completions; }

private:
    bool Claims(const SimCycle& cycle) const;
    void ConfigRead(int offset, std::uint8_t* out, std::size_t count) const;
    void ConfigWrite(int offset, const std::uint8_t* data, std::size_t count);
    void WriteBar(int offset, std::uint32_t size, std::uint32_t typeBits);
    std::uint16_t Word(int offset) const;
    std::uint32_t Dword(int offset) const;
    void PutDword(int offset, std::uint32_t value);

    Setup setup;
    std::array<std::uint8_t, kHeaderBytes> header{};
    ParamMemory memory;
    std::vector<std::uint8_t> io;
    std::vector<Completion> completions;
};

} // namespace sim
