#include "sim/SimPciDevice.h"

#include <algorithm>

namespace sim {

namespace {

constexpr int kCommand = 0x04, kStatus = 0x06, kCacheLine = 0x0C, kLatency = 0x0D, kBar0 = 0x10, kBar1 = 0x14,
              kSubsystem = 0x2C, kInterruptLine = 0x3C, kInterruptPin = 0x3D;
// The command bits this function implements: I/O and memory space, bus master, parity error
// response and SERR# enable.
constexpr std::uint16_t kCommandBits = 0x0147;
// DEVSEL timing medium and fast back-to-back capable, as the function reports itself.
constexpr std::uint16_t kStatusAtReset = 0x0280;

std::uint32_t SizeMask(std::uint32_t size) {
    return size == 0 ? 0 : ~(size - 1);
}

} // namespace

SimPciDevice::SimPciDevice(const Setup& s) : setup(s), io(s.ioSize, 0) {
    header[0] = static_cast<std::uint8_t>(s.vendorId);
    header[1] = static_cast<std::uint8_t>(s.vendorId >> 8);
    header[2] = static_cast<std::uint8_t>(s.deviceId);
    header[3] = static_cast<std::uint8_t>(s.deviceId >> 8);
    header[kCommand] = kIoEnable | kMemoryEnable | 0x04; // configured: windows and bus master on
    header[kStatus] = static_cast<std::uint8_t>(kStatusAtReset);
    header[kStatus + 1] = static_cast<std::uint8_t>(kStatusAtReset >> 8);
    header[8] = s.revision;
    header[9] = static_cast<std::uint8_t>(s.classCode);
    header[10] = static_cast<std::uint8_t>(s.classCode >> 8);
    header[11] = static_cast<std::uint8_t>(s.classCode >> 16);
    if (s.memorySize > 0)
        PutDword(kBar0, s.memoryBase & SizeMask(s.memorySize) & 0xFFFFFFF0u);
    if (s.ioSize > 0)
        PutDword(kBar1, (s.ioBase & SizeMask(s.ioSize) & 0xFFFFFFFCu) | 1u);
    std::copy(header.begin(), header.begin() + 4, header.begin() + kSubsystem);
    header[kInterruptPin] = 1; // INTA#
}

bool SimPciDevice::Answer(SimCycle& cycle) {
    if (!Claims(cycle))
        return false;
    const std::size_t n = cycle.data.size();
    switch (cycle.space) {
    case SimSpace::Config: {
        const int offset = static_cast<int>(cycle.address & 0xFF);
        if (cycle.write)
            ConfigWrite(offset, cycle.data.data(), n);
        else
            ConfigRead(offset, cycle.data.data(), n);
        break;
    }
    case SimSpace::Memory: {
        const auto offset = static_cast<std::uint32_t>(cycle.address - MemoryBase());
        if (cycle.write)
            memory.Write(offset, cycle.data.data(), n);
        else
            memory.Read(offset, cycle.data.data(), n);
        break;
    }
    case SimSpace::Io: {
        const auto offset = static_cast<std::size_t>(cycle.address - IoBase());
        if (cycle.write)
            std::copy(cycle.data.begin(), cycle.data.end(), io.begin() + static_cast<std::ptrdiff_t>(offset));
        else
            std::copy_n(io.begin() + static_cast<std::ptrdiff_t>(offset), n, cycle.data.begin());
        break;
    }
    case SimSpace::SplitCompletion:
        if (completions.size() == kCompletionsKept)
            completions.erase(completions.begin());
        completions.push_back({static_cast<int>(cycle.address >> 24 & 0x1F), cycle.data});
        break;
    }
    return true;
}

bool SimPciDevice::Claims(const SimCycle& cycle) const {
    const std::uint64_t n = cycle.data.size();
    switch (cycle.space) {
    case SimSpace::Config:
        return (cycle.address >> 8) ==
                   (SimCycle::ConfigAddress(setup.bus, setup.device, setup.function, 0) >> 8) &&
               (cycle.address & 0xFF) + n <= 256;
    case SimSpace::Memory:
        return setup.memorySize > 0 && (Command() & kMemoryEnable) && cycle.address >= MemoryBase() &&
               cycle.address + n <= std::uint64_t{MemoryBase()} + setup.memorySize;
    case SimSpace::Io:
        return setup.ioSize > 0 && (Command() & kIoEnable) && cycle.address >= IoBase() &&
               cycle.address + n <= std::uint64_t{IoBase()} + setup.ioSize;
    case SimSpace::SplitCompletion:
        // The requester takes the completion as data written to it; the tag and low address do not
        // choose the function.
        return cycle.write && (cycle.address >> 8 & 0xFFFF) ==
                                  (SimCycle::ConfigAddress(setup.bus, setup.device, setup.function, 0) >> 8);
    }
    return false;
}

void SimPciDevice::ConfigRead(int offset, std::uint8_t* out, std::size_t count) const {
    // Past the 64-byte header the function implements nothing: those registers read as zero.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(offset) + i;
        out[i] = at < header.size() ? header[at] : 0;
    }
}

void SimPciDevice::ConfigWrite(int offset, const std::uint8_t* data, std::size_t count) {
    bool bar0 = false, bar1 = false;
    for (std::size_t i = 0; i < count; ++i) {
        const int at = offset + static_cast<int>(i);
        const std::uint8_t value = data[i];
        if (at == kCommand || at == kCommand + 1) {
            const auto mask = static_cast<std::uint8_t>(kCommandBits >> (8 * (at - kCommand)));
            header[at] = value & mask;
        } else if (at == kCacheLine || at == kLatency || at == kInterruptLine) {
            header[at] = value;
        } else if (at >= kBar0 && at < kBar0 + 4) {
            header[at] = value;
            bar0 = true;
        } else if (at >= kBar1 && at < kBar1 + 4) {
            header[at] = value;
            bar1 = true;
        }
        // Everything else is read-only.
    }
    if (bar0)
        WriteBar(kBar0, setup.memorySize, 0);
    if (bar1)
        WriteBar(kBar1, setup.ioSize, 1);
}

// A BAR keeps only the address bits its window's size leaves, and its type bits; all ones written to
// it therefore read back as the size mask.
void SimPciDevice::WriteBar(int offset, std::uint32_t size, std::uint32_t typeBits) {
    const std::uint32_t low = typeBits ? 0xFFFFFFFCu : 0xFFFFFFF0u;
    PutDword(offset, size == 0 ? 0 : (Dword(offset) & SizeMask(size) & low) | typeBits);
}

std::uint16_t SimPciDevice::Word(int offset) const {
    return static_cast<std::uint16_t>(header[offset] | header[offset + 1] << 8);
}

std::uint32_t SimPciDevice::Dword(int offset) const {
    return static_cast<std::uint32_t>(header[offset]) | static_cast<std::uint32_t>(header[offset + 1]) << 8 |
           static_cast<std::uint32_t>(header[offset + 2]) << 16 |
           static_cast<std::uint32_t>(header[offset + 3]) << 24;
}

void SimPciDevice::PutDword(int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        header[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace sim
