#include "sim/SimPciDevice.h"

#include <algorithm>

namespace sim {

namespace {

constexpr int kCommand = 0x04, kStatus = 0x06, kCacheLine = 0x0C, kLatency = 0x0D, kBar0 = 0x10, kBar1 = 0x14,
              kSubsystem = 0x2C, kCapabilities = 0x34, kInterruptLine = 0x3C, kInterruptPin = 0x3D;
// The command bits a function implements: I/O and memory space, bus master, parity error response and
// SERR# enable; one made from a whole header also has interrupt disable.
constexpr std::uint16_t kCommandBits = 0x0147;
constexpr std::uint16_t kImageCommandBits = 0x0547;
// The status bits a one written clears: the error bits.
constexpr std::uint16_t kStatusErrors = 0xF900;
// DEVSEL timing medium and fast back-to-back capable, as the function reports itself.
constexpr std::uint16_t kStatusAtReset = 0x0280;
constexpr std::uint16_t kCapabilityList = 0x0010;
// The largest window a whole header's BAR gets: its base's alignment, up to these.
constexpr std::uint32_t kImageMemorySize = 0x1000, kImageIoSize = 0x40, kImageRomSize = 0x10000;

// The size must be a power of two for this to be a mask: 0x1000 gives 0xFFFFF000, the address bits
// that a window of that size can choose.
std::uint32_t SizeMask(std::uint32_t size) {
    return size == 0 ? 0 : ~(size - 1);
}

// The size a whole header's window gets: the alignment its base shows, at most `largest`.
std::uint32_t SizeFromBase(std::uint32_t base, std::uint32_t smallest, std::uint32_t largest) {
    if (base == 0)
        return largest;
    const std::uint32_t alignment = base & (~base + 1);
    return std::clamp(alignment, smallest, largest);
}

} // namespace

SimPciDevice::SimPciDevice(const Setup& s)
    : bus(s.bus), device(s.device), function(s.function), fault(s.fault) {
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
    DefaultMasks();
    writable[kCommand] = static_cast<std::uint8_t>(kCommandBits);
    writable[kCommand + 1] = static_cast<std::uint8_t>(kCommandBits >> 8);
    AddBar(kBar0, s.memorySize, false, 0);
    AddBar(kBar1, s.ioSize, true, 1);
}

SimPciDevice::SimPciDevice(const Image& image)
    : bus(image.bus), device(image.device), function(image.function), fault(image.fault),
      header(image.bytes) {
    DefaultMasks();
    writable[kCommand] = static_cast<std::uint8_t>(kImageCommandBits);
    writable[kCommand + 1] = static_cast<std::uint8_t>(kImageCommandBits >> 8);
    if (IsBridge()) {
        // Bus numbers, secondary latency, I/O, memory and prefetchable windows, bridge control.
        for (int at : {0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x3E, 0x3F})
            writable[at] = 0xFF;
        for (int at = 0x20; at < 0x2C; ++at)
            writable[at] = 0xFF;
        if (fault == SimPciFault::BusNumbersReadOnly)
            writable[0x18] = writable[0x19] = writable[0x1A] = 0;
    }
    AddImageBars();
    if (const int rom = RomOffset(); (Dword(rom) & 0xFFFFF800u) != 0)
        romSize = SizeFromBase(Dword(rom) & 0xFFFFF800u, 0x800, kImageRomSize);
    AddCapabilities(image.knownBytes);
    CaptureLocation();
}

// A PCI-X function learns its bus, device and function numbers from the configuration cycles addressed to
// it and shows them in its PCI-X status register.
void SimPciDevice::CaptureLocation() {
    if (fault == SimPciFault::PciXNumbersStale || !(Word(kStatus) & kCapabilityList))
        return;
    int at = header[kCapabilities] & 0xFC;
    for (int hops = 0; at >= kHeaderBytes && at + 8 <= kConfigBytes && hops < 48; ++hops) {
        if (header[static_cast<std::size_t>(at)] == 0x07) {
            header[static_cast<std::size_t>(at) + 4] =
                static_cast<std::uint8_t>((device & 0x1F) << 3 | (function & 7));
            header[static_cast<std::size_t>(at) + 5] = static_cast<std::uint8_t>(bus);
            return;
        }
        at = header[static_cast<std::size_t>(at) + 1] & 0xFC;
    }
}

void SimPciDevice::DefaultMasks() {
    writable[kCacheLine] = writable[kLatency] = 0xFF;
    writable[kInterruptLine] = fault == SimPciFault::InterruptLineReadOnly ? 0 : 0xFF;
    clearOnOne[kStatus] = static_cast<std::uint8_t>(kStatusErrors);
    clearOnOne[kStatus + 1] = static_cast<std::uint8_t>(kStatusErrors >> 8);
    if (fault == SimPciFault::StatusWritable) {
        std::swap(writable[kStatus], clearOnOne[kStatus]);
        std::swap(writable[kStatus + 1], clearOnOne[kStatus + 1]);
    }
    if (fault == SimPciFault::IdentityWritable)
        for (int at : {0, 1, 2, 3, 8, 9, 10, 11})
            writable[at] = 0xFF;
}

void SimPciDevice::AddBar(int offset, std::uint32_t size, bool io, std::uint32_t typeBits) {
    Bar bar;
    bar.offset = offset;
    bar.size = size;
    bar.io = io;
    bar.typeBits = typeBits;
    if (io)
        bar.ports.assign(size, 0);
    bars.push_back(std::move(bar));
}

void SimPciDevice::AddImageBars() {
    const int last = IsBridge() ? kBar1 : 0x24;
    for (int at = kBar0; at <= last; at += 4) {
        const std::uint32_t value = Dword(at);
        if (value == 0) {
            AddBar(at, 0, false, 0);
            continue;
        }
        const bool io = value & 1;
        const std::uint32_t base = value & (io ? 0xFFFFFFFCu : 0xFFFFFFF0u);
        AddBar(at, io ? SizeFromBase(base, 4, kImageIoSize) : SizeFromBase(base, 16, kImageMemorySize), io,
               io ? 1u : value & 0xFu);
        // A 64-bit BAR's upper dword holds address bits only.
        if (!io && (value & 0x6) == 0x4 && at + 4 <= last) {
            at += 4;
            AddBar(at, 0, false, 0);
            bars.back().upperHalf = true;
        }
    }
}

// A header from a 64-byte dump points at a capability list that the dump does not show: the device gets
// one power management capability there, so that what the header says holds.
void SimPciDevice::AddCapabilities(int knownBytes) {
    if (knownBytes > kHeaderBytes || !(Word(kStatus) & kCapabilityList))
        return;
    const int at = header[kCapabilities] & 0xFC;
    if (at < kHeaderBytes)
        return;
    header[static_cast<std::size_t>(at)] = 0x01;     // power management
    header[static_cast<std::size_t>(at) + 1] = 0x00; // the last capability
    header[static_cast<std::size_t>(at) + 2] = 0x03; // version 3
}

int SimPciDevice::RomOffset() const {
    return IsBridge() ? 0x38 : 0x30;
}

bool SimPciDevice::Answer(SimCycle& cycle) {
    if (cycle.space == SimSpace::Config) {
        if (!ClaimsConfig(cycle))
            return false;
        const int offset = static_cast<int>(cycle.address & 0xFF);
        if (cycle.write)
            ConfigWrite(offset, cycle.data.data(), cycle.data.size());
        else
            ConfigRead(offset, cycle.data.data(), cycle.data.size());
        return true;
    }
    if (cycle.space == SimSpace::SplitCompletion) {
        // The requester takes the completion as data written to it; the tag and the low address do not
        // choose the function.
        if (!cycle.write ||
            (cycle.address >> 8 & 0xFFFF) != (SimCycle::ConfigAddress(bus, device, function, 0) >> 8))
            return false;
        if (completions.size() == kCompletionsKept)
            completions.erase(completions.begin());
        completions.push_back({static_cast<int>(cycle.address >> 24 & 0x1F), cycle.data});
        return true;
    }
    Bar* bar = Window(cycle);
    if (!bar)
        return false;
    const auto offset =
        static_cast<std::uint32_t>(cycle.address - BaseOf(static_cast<std::size_t>(bar - bars.data())));
    if (bar->io) {
        const auto at = bar->ports.begin() + static_cast<std::ptrdiff_t>(offset);
        if (cycle.write)
            std::copy(cycle.data.begin(), cycle.data.end(), at);
        else
            std::copy_n(at, cycle.data.size(), cycle.data.begin());
    } else if (cycle.write) {
        bar->memory.Write(offset, cycle.data.data(), cycle.data.size());
    } else {
        bar->memory.Read(offset, cycle.data.data(), cycle.data.size());
    }
    return true;
}

bool SimPciDevice::ClaimsConfig(const SimCycle& cycle) const {
    return (cycle.address >> 8) == (SimCycle::ConfigAddress(bus, device, function, 0) >> 8) &&
           (cycle.address & 0xFF) + cycle.data.size() <= kConfigBytes;
}

SimPciDevice::Bar* SimPciDevice::Window(const SimCycle& cycle) {
    const std::uint64_t n = cycle.data.size();
    const bool ignoreEnables = fault == SimPciFault::DecodesWhenDisabled;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        Bar& bar = bars[i];
        if (bar.size == 0 || bar.upperHalf || bar.io != (cycle.space == SimSpace::Io))
            continue;
        if (!ignoreEnables && !(Command() & (bar.io ? kIoEnable : kMemoryEnable)))
            continue;
        const std::uint64_t base = BaseOf(i);
        if (cycle.address >= base && cycle.address + n <= base + bar.size)
            return &bar;
    }
    return nullptr;
}

std::uint64_t SimPciDevice::BaseOf(std::size_t index) const {
    const Bar& bar = bars[index];
    std::uint64_t base = Dword(bar.offset) & (bar.io ? 0xFFFFFFFCu : 0xFFFFFFF0u);
    if (index + 1 < bars.size() && bars[index + 1].upperHalf)
        base |= std::uint64_t{Dword(bars[index + 1].offset)} << 32;
    return base;
}

void SimPciDevice::ConfigRead(int offset, std::uint8_t* out, std::size_t count) const {
    // Past the 64-byte header the function implements nothing: those registers read as zero.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(offset) + i;
        out[i] = at < header.size() ? header[at] : 0;
    }
}

void SimPciDevice::ConfigWrite(int offset, const std::uint8_t* data, std::size_t count) {
    std::vector<Bar*> sized;
    bool rom = false;
    for (std::size_t i = 0; i < count; ++i) {
        const int at = offset + static_cast<int>(i);
        const std::uint8_t value = data[i];
        const auto index = static_cast<std::size_t>(at);
        if (fault == SimPciFault::CommandStuck && (at == kCommand || at == kCommand + 1))
            continue;
        if (fault == SimPciFault::CommandReservedWritable && at == kCommand + 1) {
            header[index] = value & static_cast<std::uint8_t>((kImageCommandBits >> 8) | 0xF8);
            continue;
        }
        if (at >= RomOffset() && at < RomOffset() + 4) {
            header[index] = value;
            rom = true;
            continue;
        }
        auto bar = std::find_if(bars.begin(), bars.end(),
                                [at](const Bar& b) { return at >= b.offset && at < b.offset + 4; });
        if (bar != bars.end()) {
            header[index] = value;
            if (std::find(sized.begin(), sized.end(), &*bar) == sized.end())
                sized.push_back(&*bar);
            continue;
        }
        header[index] =
            static_cast<std::uint8_t>((header[index] & ~writable[index]) | (value & writable[index]));
        header[index] = static_cast<std::uint8_t>(header[index] & ~(value & clearOnOne[index]));
    }
    for (Bar* bar : sized)
        SizeBar(*bar);
    if (rom)
        SizeRom();
}

// A BAR keeps only the address bits its window's size leaves, and its type bits; all ones written to
// it therefore read back as the size mask.
void SimPciDevice::SizeBar(Bar& bar) {
    const std::uint32_t written = Dword(bar.offset);
    if (bar.upperHalf) {
        return; // address bits 32..63: all of them kept
    }
    if (bar.size == 0) {
        PutDword(bar.offset, 0);
        return;
    }
    const std::uint32_t low = bar.io ? 0xFFFFFFFCu : 0xFFFFFFF0u;
    std::uint32_t mask = SizeMask(bar.size) & low;
    if (fault == SimPciFault::BarNotPowerOfTwo && bar.offset == kBar0)
        mask &= ~(bar.size << 1);
    std::uint32_t type = bar.typeBits;
    if (fault == SimPciFault::BarTypeWritable)
        type = written & ~low;
    PutDword(bar.offset, (written & mask) | type);
}

void SimPciDevice::SizeRom() {
    const int at = RomOffset();
    const std::uint32_t written = Dword(at);
    PutDword(at, romSize == 0 ? 0 : (written & SizeMask(romSize) & 0xFFFFF800u) | (written & 1u));
}

std::uint16_t SimPciDevice::Word(int offset) const {
    return static_cast<std::uint16_t>(header[static_cast<std::size_t>(offset)] |
                                      header[static_cast<std::size_t>(offset) + 1] << 8);
}

std::uint32_t SimPciDevice::Dword(int offset) const {
    return static_cast<std::uint32_t>(Word(offset)) | static_cast<std::uint32_t>(Word(offset + 2)) << 16;
}

void SimPciDevice::PutDword(int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        header[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace sim
