#pragma once

#include "sim/ParamMemory.h"
#include "sim/SimDevice.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

// A fault a simulated function can be built with, so that the compliance tests have something to
// catch: each breaks one rule of how a configuration header behaves. Faults in the header's contents
// (a vendor ID of 0000h, a looping capability list) need none: they are in the bytes themselves.
enum class SimPciFault {
    None,
    IdentityWritable,        // vendor, device, revision and class take what is written
    CommandReservedWritable, // command bits 11..15 keep ones written to them
    CommandStuck,            // the command register ignores every write
    StatusWritable,          // the status error bits are set by writing ones, not cleared
    BarNotPowerOfTwo,        // the first BAR's size mask has a hole in it
    BarTypeWritable,         // the BARs' type bits take what is written
    InterruptLineReadOnly,   // the interrupt line register ignores writes
    BusNumbersReadOnly,      // a bridge's bus number registers ignore writes
    DecodesWhenDisabled,     // the windows answer with memory and I/O space disabled
    PciXNumbersStale,        // the PCI-X status keeps the bus and device numbers of its dump
};

// A PCI function on the simulated bus with a configuration header, memory and I/O windows behind its
// base address registers whose bytes keep what was written, and an expansion ROM register. The header
// acts as the hardware's does: identity, class and header type are read-only, the command register
// enables the windows, the status register's error bits clear when ones are written to them, a BAR
// written with all ones reads back its size mask until the base is written, and a capability list lies
// past the 64-byte header where the status register says there is one. It comes up configured, its
// windows enabled at their bases.
//
// It is made either from a few fields (Setup: one memory window at BAR0, one I/O window at BAR1, a
// type-0 header) or from a whole header as `lspci -x` shows one (Image: any BARs, type 0 or a
// PCI-to-PCI bridge's type 1, the sizes of the windows following the alignment of their bases).
class SimPciDevice : public SimDevice {
public:
    static constexpr int kHeaderBytes = 64;
    static constexpr int kConfigBytes = 256;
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
        SimPciFault fault = SimPciFault::None;
    };

    struct Image {
        int bus = 0;
        int device = 0;
        int function = 0;
        std::array<std::uint8_t, kConfigBytes> bytes{};
        // How many of `bytes` are known (64, or 256 for a full dump); past them the device has a
        // power management capability where the header points, and zeros.
        int knownBytes = kHeaderBytes;
        SimPciFault fault = SimPciFault::None;
    };

    // A split completion the function took as the requester it names: its tag and its data.
    struct Completion {
        int tag = 0;
        std::vector<std::uint8_t> data;
    };
    static constexpr std::size_t kCompletionsKept = 64;

    explicit SimPciDevice(const Setup& setup);
    explicit SimPciDevice(const Image& image);

    bool Answer(SimCycle& cycle) override;

    // Where the windows lie and whether they answer, as the header says now.
    std::uint16_t Command() const { return Word(4); }
    std::uint32_t MemoryBase() const { return Dword(0x10) & 0xFFFFFFF0u; }
    std::uint32_t IoBase() const { return Dword(0x14) & 0xFFFFFFFCu; }
    int Bus() const { return bus; }
    int Device() const { return device; }
    int Function() const { return function; }
    // The split completions it took, oldest first; the latest kCompletionsKept only.
    const std::vector<Completion>& Completions() const { return completions; }

private:
    struct Bar {
        int offset = 0;
        std::uint32_t size = 0; // 0: not implemented
        bool io = false;
        bool upperHalf = false;     // the upper dword of a 64-bit memory BAR
        std::uint32_t typeBits = 0; // I/O bit, memory type and prefetchable bits: read-only
        ParamMemory memory;
        std::vector<std::uint8_t> ports;
    };

    void DefaultMasks();
    void AddBar(int offset, std::uint32_t size, bool io, std::uint32_t typeBits);
    std::uint64_t BaseOf(std::size_t bar) const;
    void AddImageBars();
    void AddCapabilities(int knownBytes);
    void CaptureLocation();
    int RomOffset() const;
    bool IsBridge() const { return (header[0x0E] & 0x7F) == 1; }
    Bar* Window(const SimCycle& cycle);
    bool ClaimsConfig(const SimCycle& cycle) const;
    void ConfigRead(int offset, std::uint8_t* out, std::size_t count) const;
    void ConfigWrite(int offset, const std::uint8_t* data, std::size_t count);
    void SizeBar(Bar& bar);
    void SizeRom();
    std::uint16_t Word(int offset) const;
    std::uint32_t Dword(int offset) const;
    void PutDword(int offset, std::uint32_t value);

    int bus = 0;
    int device = 0;
    int function = 0;
    SimPciFault fault = SimPciFault::None;
    std::array<std::uint8_t, kConfigBytes> header{};
    // Bits a write sets as written, and bits a one written clears.
    std::array<std::uint8_t, kConfigBytes> writable{};
    std::array<std::uint8_t, kConfigBytes> clearOnOne{};
    std::vector<Bar> bars;
    std::uint32_t romSize = 0;
    std::vector<Completion> completions;
};

} // namespace sim
