#include "sim/SimCompliance.h"

#include "sim/SimBoard.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace sim {

namespace {

constexpr std::uint8_t kBusy = 0x80, kPassed = 0x01;
constexpr std::uint8_t kWithInstruction = 1, kContinue = 3, kSkip = 5;

std::uint8_t Failed(int code) {
    return static_cast<std::uint8_t>(0x02 | (code & 0x0F) << 3);
}

// The device under test, reached with configuration, memory and I/O cycles on the bus.
class Dut {
public:
    Dut(SimBus& bus, std::uint32_t location) : bus(bus), location(location) {}

    std::uint32_t Read(int offset, int size) {
        SimCycle cycle = Config(offset, false, size);
        bus.Cycle(cycle);
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | cycle.data[static_cast<std::size_t>(i)];
        return value;
    }
    void Write(int offset, std::uint32_t value, int size) {
        SimCycle cycle = Config(offset, true, size);
        for (int i = 0; i < size; ++i)
            cycle.data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        bus.Cycle(cycle);
    }
    // Writes `value`, reads back what the register kept, and puts the old value back.
    std::uint32_t Probe(int offset, std::uint32_t value, int size) {
        const std::uint32_t old = Read(offset, size);
        Write(offset, value, size);
        const std::uint32_t kept = Read(offset, size);
        Write(offset, old, size);
        return kept;
    }
    SimResponse Access(SimSpace space, std::uint64_t address, bool write, std::vector<std::uint8_t>& data) {
        SimCycle cycle;
        cycle.space = space;
        cycle.address = address;
        cycle.write = write;
        cycle.data = data;
        const SimResponse response = bus.Cycle(cycle);
        data = cycle.data;
        return response;
    }
    bool Present() { return (Read(0, 2) & 0xFFFF) != 0xFFFF; }
    // Bus 15..8, device 7..3 and function 2..0, as a PCI-X status register holds them.
    std::uint32_t LocationNumbers() const { return (location >> 8) & 0xFFFF; }
    bool Bridge() { return (Read(0x0E, 1) & 0x7F) == 1; }

    struct Bar {
        int offset;
        bool io;
        std::uint32_t value; // as the header holds it
        std::uint32_t mask;  // read back after writing all ones
    };
    // The BARs the header implements (lower halves of 64-bit ones), with their size masks.
    std::vector<Bar> Bars() {
        std::vector<Bar> bars;
        const int last = Bridge() ? 0x14 : 0x24;
        for (int at = 0x10; at <= last; at += 4) {
            const std::uint32_t value = Read(at, 4);
            const std::uint32_t mask = Probe(at, 0xFFFFFFFFu, 4);
            if (mask == 0)
                continue;
            const bool io = value & 1;
            bars.push_back({at, io, value, mask});
            if (!io && (value & 0x6) == 0x4)
                at += 4;
        }
        return bars;
    }

private:
    SimCycle Config(int offset, bool write, int size) {
        SimCycle cycle;
        cycle.space = SimSpace::Config;
        const std::uint32_t bdf = location & 0x00FFFF00u;
        cycle.address = bdf | static_cast<std::uint32_t>(offset & 0xFF);
        cycle.write = write;
        cycle.data.assign(static_cast<std::size_t>(size), 0);
        return cycle;
    }
    SimBus& bus;
    std::uint32_t location;
};

bool PowerOfTwoMask(std::uint32_t mask, std::uint32_t low) {
    const std::uint32_t address = mask & low;
    const std::uint32_t size = ~address + 1;
    return address != 0 && (size & (size - 1)) == 0 && address == (~(size - 1) & low);
}

using Judge = std::function<int(Dut&, std::uint64_t targetStart)>;

int VendorValid(Dut& d, std::uint64_t) {
    const std::uint32_t vendor = d.Read(0, 2);
    return vendor == 0 ? 1 : vendor == 0xFFFF ? 2 : 0;
}

int DeviceValid(Dut& d, std::uint64_t) {
    return d.Read(2, 2) == 0xFFFF ? 1 : 0;
}

int IdentityReadOnly(Dut& d, std::uint64_t) {
    for (int at : {0, 8}) {
        const std::uint32_t old = d.Read(at, 4);
        if (d.Probe(at, ~old, 4) != old)
            return at == 0 ? 1 : 2;
    }
    return 0;
}

int HeaderType(Dut& d, std::uint64_t) {
    return (d.Read(0x0E, 1) & 0x7F) <= 2 ? 0 : 1;
}

int ClassDefined(Dut& d, std::uint64_t) {
    const std::uint32_t base = d.Read(0x0B, 1);
    return base <= 0x13 || base == 0x40 || base == 0xFF ? 0 : 1;
}

int InterruptPin(Dut& d, std::uint64_t) {
    return d.Read(0x3D, 1) <= 4 ? 0 : 1;
}

int InterruptLine(Dut& d, std::uint64_t) {
    for (std::uint32_t value : {0x5Au, 0xA5u})
        if (d.Probe(0x3C, value, 1) != value)
            return 1;
    return 0;
}

int StatusReserved(Dut& d, std::uint64_t) {
    return d.Read(0x06, 2) & 0x0007 ? 1 : 0;
}

int CommandReserved(Dut& d, std::uint64_t) {
    const std::uint32_t command = d.Read(0x04, 2);
    if (command & 0xF800)
        return 1;
    return d.Probe(0x04, command | 0xF800, 2) & 0xF800 ? 2 : 0;
}

int CommandWritable(Dut& d, std::uint64_t) {
    const std::vector<Dut::Bar> bars = d.Bars();
    const std::uint32_t command = d.Read(0x04, 2);
    const bool memory = std::any_of(bars.begin(), bars.end(), [](const Dut::Bar& b) { return !b.io; });
    const bool io = std::any_of(bars.begin(), bars.end(), [](const Dut::Bar& b) { return b.io; });
    struct Bit {
        bool applies;
        std::uint32_t bit;
        int code;
    };
    for (Bit b : {Bit{memory, 0x2, 1}, Bit{io, 0x1, 2}, Bit{(command & 0x4) != 0, 0x4, 3}}) {
        if (!b.applies)
            continue;
        if ((d.Probe(0x04, command & ~b.bit, 2) & b.bit) != 0 ||
            (d.Probe(0x04, command | b.bit, 2) & b.bit) == 0)
            return b.code;
    }
    return 0;
}

int StatusWriteOneToClear(Dut& d, std::uint64_t) {
    constexpr std::uint32_t kErrors = 0xF900;
    const std::uint32_t before = d.Read(0x06, 2);
    d.Write(0x06, kErrors, 2);
    const std::uint32_t after = d.Read(0x06, 2);
    if (after & ~before & kErrors)
        return 1; // a one written set an error bit
    return after & before & kErrors ? 2 : 0;
}

int BarsPowerOfTwo(Dut& d, std::uint64_t) {
    int index = 0;
    for (const Dut::Bar& bar : d.Bars()) {
        ++index;
        if (!PowerOfTwoMask(bar.mask, bar.io ? 0xFFFFFFFCu : 0xFFFFFFF0u))
            return index;
    }
    return 0;
}

int BarTypeReadOnly(Dut& d, std::uint64_t) {
    int index = 0;
    for (const Dut::Bar& bar : d.Bars()) {
        ++index;
        const std::uint32_t type = bar.io ? 0x3u : 0xFu;
        if ((d.Probe(bar.offset, 0, 4) & type) != (bar.value & type) ||
            (d.Probe(bar.offset, 0xFFFFFFFFu, 4) & type) != (bar.value & type))
            return index;
    }
    return 0;
}

int BarKeepsBase(Dut& d, std::uint64_t) {
    int index = 0;
    for (const Dut::Bar& bar : d.Bars()) {
        ++index;
        if (d.Probe(bar.offset, bar.value, 4) != bar.value)
            return index;
    }
    return 0;
}

int ExpansionRom(Dut& d, std::uint64_t) {
    const int at = d.Bridge() ? 0x38 : 0x30;
    if (d.Read(at, 4) & 0x7FE)
        return 1;
    const std::uint32_t mask = d.Probe(at, 0xFFFFF800u, 4);
    return mask == 0 || PowerOfTwoMask(mask, 0xFFFFF800u) ? 0 : 2;
}

int CapabilityList(Dut& d, std::uint64_t) {
    if (!(d.Read(0x06, 2) & 0x10))
        return 0;
    std::uint32_t at = d.Read(0x34, 1);
    if (at < 0x40 || (at & 3))
        return 1;
    std::set<std::uint32_t> seen;
    while (at != 0) {
        if (at < 0x40 || (at & 3))
            return 2;
        if (!seen.insert(at).second || seen.size() > 48)
            return 3;
        at = d.Read(static_cast<int>(at) + 1, 1);
    }
    return 0;
}

// A PCI-X function's status register names the bus, device and function it was addressed at.
int PciXLocation(Dut& d, std::uint64_t) {
    if (!(d.Read(0x06, 2) & 0x10))
        return 0;
    std::uint32_t at = d.Read(0x34, 1) & 0xFC;
    for (int hops = 0; at >= 0x40 && hops < 48; ++hops) {
        if (d.Read(static_cast<int>(at), 1) == 0x07) {
            const std::uint32_t status = d.Read(static_cast<int>(at) + 4, 2);
            return status == d.LocationNumbers() ? 0 : 1;
        }
        at = d.Read(static_cast<int>(at) + 1, 1) & 0xFC;
    }
    return 0;
}

int BridgeBusNumbers(Dut& d, std::uint64_t) {
    if (!d.Bridge())
        return 0;
    const std::uint32_t old = d.Read(0x18, 4);
    const std::uint32_t value = (old & 0xFF0000FFu) ^ 0x00060500u;
    return (d.Probe(0x18, value, 4) & 0x00FFFFFFu) == (value & 0x00FFFFFFu) ? 0 : 1;
}

// The first memory window's base, or the target start address when one was given.
std::uint64_t MemoryTarget(Dut& d, std::uint64_t targetStart) {
    if (targetStart != 0)
        return targetStart;
    for (const Dut::Bar& bar : d.Bars())
        if (!bar.io)
            return bar.value & 0xFFFFFFF0u;
    return 0;
}

int MemoryDecode(Dut& d, std::uint64_t targetStart) {
    const std::uint64_t at = MemoryTarget(d, targetStart);
    if (at == 0)
        return 0;
    const std::uint32_t command = d.Read(0x04, 2);
    d.Write(0x04, command | 0x2, 2);
    std::vector<std::uint8_t> old(4), pattern{0x5A, 0xA5, 0x3C, 0xC3}, back(4);
    int code = 0;
    if (d.Access(SimSpace::Memory, at, false, old) != SimResponse::Completed)
        code = 1;
    else if (d.Access(SimSpace::Memory, at, true, pattern) != SimResponse::Completed ||
             d.Access(SimSpace::Memory, at, false, back) != SimResponse::Completed || back != pattern)
        code = 2;
    if (code != 1)
        d.Access(SimSpace::Memory, at, true, old);
    d.Write(0x04, command, 2);
    return code;
}

int NoDecodeWhenDisabled(Dut& d, std::uint64_t) {
    const std::vector<Dut::Bar> bars = d.Bars();
    const std::uint32_t command = d.Read(0x04, 2);
    d.Write(0x04, command & ~0x3u, 2);
    int code = 0;
    // A register that kept its enables on cannot show whether the windows follow it.
    if ((d.Read(0x04, 2) & 0x3) == 0)
        for (const Dut::Bar& bar : bars) {
            std::vector<std::uint8_t> data(bar.io ? 1 : 4);
            const std::uint64_t base = bar.value & (bar.io ? 0xFFFFFFFCu : 0xFFFFFFF0u);
            if (d.Access(bar.io ? SimSpace::Io : SimSpace::Memory, base, false, data) ==
                SimResponse::Completed) {
                code = bar.io ? 2 : 1;
                break;
            }
        }
    d.Write(0x04, command, 2);
    return code;
}

struct Test {
    const char* id;
    Judge judge;
};

const std::vector<Test>& Tests() {
    static const std::vector<Test> tests = {
        {"HF1", VendorValid},     {"HF2", DeviceValid},           {"HF3", IdentityReadOnly},
        {"HF4", HeaderType},      {"HF5", ClassDefined},          {"HF6", InterruptPin},
        {"HF7", InterruptLine},   {"RB1", StatusReserved},        {"RB2", CommandReserved},
        {"CS1", CommandWritable}, {"CS2", StatusWriteOneToClear}, {"BA1", BarsPowerOfTwo},
        {"BA2", BarTypeReadOnly}, {"BA3", BarKeepsBase},          {"BA4", ExpansionRom},
        {"CL1", CapabilityList},  {"PX1", PciXLocation},          {"BR1", BridgeBusNumbers},
        {"DC1", MemoryDecode},    {"DC2", NoDecodeWhenDisabled},
    };
    return tests;
}

// The identifier as the host sends it: three characters padded with blanks, then the number.
std::string IdText(const std::vector<std::uint8_t>& id) {
    std::string prefix;
    for (int i = 0; i < 3; ++i)
        if (id[static_cast<std::size_t>(i)] != ' ')
            prefix += static_cast<char>(id[static_cast<std::size_t>(i)]);
    return prefix + std::to_string(id[3]);
}

} // namespace

SimCompliance::SimCompliance(SimBoard& board) : board(board) {}

std::vector<analyzer::BoardFunction> SimCompliance::Codes() const {
    return {analyzer::BoardFunction::StartComplianceTest, analyzer::BoardFunction::StopComplianceTest};
}

std::vector<SimRegion> SimCompliance::Regions() const {
    return {{kControl, 1}, {kStatus, 1}};
}

std::vector<std::string> SimCompliance::KnownTests() {
    std::vector<std::string> ids;
    for (const Test& test : Tests())
        ids.push_back(test.id);
    return ids;
}

void SimCompliance::SetTestMs(int ms) {
    auto guard = board.Lock();
    testMs = ms;
}

void SimCompliance::Run(analyzer::BoardFunction code) {
    if (code == analyzer::BoardFunction::StopComplianceTest) {
        state = State::Idle;
        board.Memory().Set(kStatus, 0);
        return;
    }
    board.Memory().Set(kStatus, kBusy);
    if (board.Memory().At(kControl) == kWithInstruction)
        state = State::WaitingForOperator;
    else
        StartJudging();
}

void SimCompliance::AfterWrite(std::uint32_t address, std::uint32_t) {
    if (address != kControl || state != State::WaitingForOperator)
        return;
    const std::uint8_t control = board.Memory().At(kControl);
    if (control == kContinue)
        StartJudging();
    else if (control == kSkip)
        state = State::Idle;
}

void SimCompliance::StartJudging() {
    state = State::Judging;
    doneAt = board.Clock().NowMs() + testMs;
}

void SimCompliance::BeforeRead(std::uint32_t address, std::uint32_t count) {
    if (!SimRegion{kStatus, 1}.Overlaps(address, count) || state != State::Judging ||
        board.Clock().NowMs() < doneAt)
        return;
    state = State::Done;
    board.Memory().Set(kStatus, Judge());
}

std::uint8_t SimCompliance::Judge() {
    const std::vector<std::uint8_t> id = board.Memory().Read(kTestId, 4);
    const std::string name = IdText(id);
    const auto& tests = Tests();
    auto test = std::find_if(tests.begin(), tests.end(), [&](const Test& t) { return name == t.id; });
    if (test == tests.end())
        return 0;
    std::uint32_t location = 0;
    for (int i = 3; i >= 0; --i)
        location = location << 8 | board.Memory().At(kScanLocation + static_cast<std::uint32_t>(i));
    Dut dut(board.Bus(), location);
    // Nothing found, or the device has gone: every test fails with code 15.
    if ((location & 0x80000000u) == 0 || !dut.Present())
        return Failed(15);
    std::uint64_t targetStart = 0;
    for (int i = 7; i >= 0; --i)
        targetStart = targetStart << 8 | board.Memory().At(kTargetStart + static_cast<std::uint32_t>(i));
    const int code = test->judge(dut, targetStart);
    return code == 0 ? kPassed : Failed(code);
}

} // namespace sim
