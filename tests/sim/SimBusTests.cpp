// The simulated bus: devices answering master cycles in their memory, I/O and configuration spaces, a
// master abort where nothing answers, and the traffic that taps watch and functions drive.

#include "records/SampleRecord.h"
#include "sim/SimBoard.h"
#include "sim/SimBus.h"
#include "sim/SimPciDevice.h"
#include "sim/StandardBoard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using sim::SimCycle;
using sim::SimResponse;
using sim::SimSpace;

// Both sizes are powers of two and both bases are multiples of their size, which the sizing test
// relies on: ~(0x1000 - 1) is 0xFFFFF000, a usable size mask.
constexpr std::uint32_t kMemoryBase = 0x80000000, kMemorySize = 0x1000, kIoBase = 0x1000, kIoSize = 0x40;

// The header test repeats these values as literals, so change both together: device ID over vendor
// ID reads 0x09851317, and class code over revision reads 0x02000011.
sim::SimPciDevice::Setup CardSetup() {
    sim::SimPciDevice::Setup setup;
    setup.device = 3;
    setup.vendorId = 0x1317;
    setup.deviceId = 0x0985;
    setup.classCode = 0x020000;
    setup.revision = 0x11;
    setup.memoryBase = kMemoryBase;
    setup.memorySize = kMemorySize;
    setup.ioBase = kIoBase;
    setup.ioSize = kIoSize;
    return setup;
}

class SimBusTest : public ::testing::Test {
protected:
    // The bus is handed the device, and card refers to what AddDevice returns, so tests can look
    // at the device while the bus runs it.
    SimBusTest() : card(bus.AddDevice(std::make_unique<sim::SimPciDevice>(CardSetup()))) {}

    SimResponse Write(SimSpace space, std::uint64_t address, Bytes data) {
        SimCycle cycle{space, address, true, std::move(data)};
        return bus.Cycle(cycle);
    }
    // The buffer starts as zeros, so the 0xFF bytes expected after a master abort must come from
    // the bus and not from this helper. Its size sets how many bytes the cycle asks for.
    Bytes Read(SimSpace space, std::uint64_t address, std::size_t count, SimResponse* response = nullptr) {
        SimCycle cycle{space, address, false, Bytes(count, 0x00)};
        const SimResponse r = bus.Cycle(cycle);
        if (response)
            *response = r;
        return cycle.data;
    }
    // The default device matches the slot in CardSetup; another number addresses a slot the
    // fixture leaves empty.
    static std::uint64_t Config(int offset, int device = 3) {
        return SimCycle::ConfigAddress(0, device, 0, offset);
    }
    std::uint32_t ConfigDword(int offset) {
        const Bytes b = Read(SimSpace::Config, Config(offset), 4);
        std::uint32_t value = 0;
        // Configuration data arrives lowest byte first, so the value is built from the last byte
        // down: 17 13 85 09 becomes 0x09851317.
        for (int i = 3; i >= 0; --i)
            value = value << 8 | b[static_cast<std::size_t>(i)];
        return value;
    }
    void ConfigWriteDword(int offset, std::uint32_t value) {
        Write(SimSpace::Config, Config(offset),
              {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)});
    }

    // bus must stay declared before card: members are initialized in declaration order, and card
    // is bound by a call on bus.
    sim::SimBus bus;
    sim::SimPciDevice& card;
};

// The two writes come first because the "written" rows read them back. Reading from offset 0x102
// starts two bytes into the data written at 0x100, hence 3, 4, 5, 6.
TEST_F(SimBusTest, ADeviceKeepsWhatWasWrittenAndNothingAnswersElsewhere) {
    EXPECT_EQ(Write(SimSpace::Memory, kMemoryBase + 0x100, {1, 2, 3, 4, 5, 6, 7, 8}), SimResponse::Completed);
    EXPECT_EQ(Write(SimSpace::Io, kIoBase + 4, {0xA5, 0x5A}), SimResponse::Completed);

    constexpr SimSpace kMem = SimSpace::Memory, kIo = SimSpace::Io, kCfg = SimSpace::Config;
    constexpr SimResponse kDone = SimResponse::Completed, kAbort = SimResponse::MasterAbort;
    // The first address past the window, 0x80001000. A 4-byte read at kEnd - 2 has only two bytes
    // inside, and the whole read aborts instead of returning those two.
    constexpr std::uint64_t kEnd = kMemoryBase + kMemorySize;
    struct Case {
        const char* name;
        SimSpace space;
        std::uint64_t address;
        std::size_t count;
        SimResponse response;
        Bytes data;
    } cases[] = {
        {"memory written", kMem, kMemoryBase + 0x102, 4, kDone, {3, 4, 5, 6}},
        {"memory never written", kMem, kEnd - 2, 2, kDone, {0, 0}},
        {"I/O written", kIo, kIoBase + 4, 2, kDone, {0xA5, 0x5A}},
        {"past the memory window", kMem, kEnd, 4, kAbort, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"across the window's end", kMem, kEnd - 2, 4, kAbort, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"the memory address in I/O space", kIo, kMemoryBase + 0x100, 1, kAbort, {0xFF}},
        {"an empty slot's vendor ID", kCfg, Config(0, 4), 2, kAbort, {0xFF, 0xFF}},
        {"the card's vendor ID", kCfg, Config(0), 2, kDone, {0x17, 0x13}},
        {"past the header", kCfg, Config(0x40), 2, kDone, {0, 0}},
    };
    for (const Case& c : cases) {
        SimResponse response{};
        EXPECT_EQ(Read(c.space, c.address, c.count, &response), c.data) << c.name;
        EXPECT_EQ(response, c.response) << c.name;
    }
    EXPECT_EQ(Write(SimSpace::Memory, 0x70000000, {1}), SimResponse::MasterAbort);
}

// The steps share one card and build on each other: the bases left by the sizing steps are the
// ones the command register step reads from at the end.
TEST_F(SimBusTest, TheConfigurationHeaderActsAsATypeZeroHeader) {
    EXPECT_EQ(ConfigDword(0x00), 0x09851317u);
    // Status: medium DEVSEL timing, fast back-to-back capable; command: I/O, memory, bus master.
    EXPECT_EQ(ConfigDword(0x04), 0x02800007u);
    EXPECT_EQ(ConfigDword(0x08), 0x02000011u);     // network controller, revision 0x11
    // The header type is the byte at offset 0x0E, so it sits in bits 16 to 23 of the dword at
    // 0x0C.
    EXPECT_EQ(ConfigDword(0x0C) >> 16 & 0xFF, 0u); // header type 0
    EXPECT_EQ(ConfigDword(0x10), kMemoryBase);
    // Bit 0 set marks a base register as I/O space; it is not part of the address.
    EXPECT_EQ(ConfigDword(0x14), kIoBase | 1u);
    EXPECT_EQ(ConfigDword(0x2C), 0x09851317u);

    // Identity and class are read-only.
    ConfigWriteDword(0x00, 0x12345678);
    ConfigWriteDword(0x08, 0xFFFFFFFF);
    EXPECT_EQ(ConfigDword(0x00), 0x09851317u);
    EXPECT_EQ(ConfigDword(0x08), 0x02000011u);

    // Sizing: all ones read back the size mask, then the base moves where it is written.
    ConfigWriteDword(0x10, 0xFFFFFFFF);
    EXPECT_EQ(ConfigDword(0x10), ~(kMemorySize - 1));
    ConfigWriteDword(0x14, 0xFFFFFFFF);
    // ~(0x40 - 1) | 1 is 0xFFFFFFC1: the I/O marker stays set in the size mask too.
    EXPECT_EQ(ConfigDword(0x14), ~(kIoSize - 1) | 1u);
    // Sizing overwrote the base, so it has to be put back; the I/O read at the end of the test
    // expects the card at kIoBase again.
    ConfigWriteDword(0x14, kIoBase);
    EXPECT_EQ(ConfigDword(0x14), kIoBase | 1u);
    ConfigWriteDword(0x10, 0xA0000000);
    EXPECT_EQ(card.MemoryBase(), 0xA0000000u);
    EXPECT_EQ(Write(SimSpace::Memory, 0xA0000010, {0x42}), SimResponse::Completed);
    EXPECT_EQ(Read(SimSpace::Memory, kMemoryBase + 0x10, 1), Bytes{0xFF}); // the old base answers no more
    EXPECT_EQ(Read(SimSpace::Memory, 0xA0000010, 1), Bytes{0x42});

    // The command register switches the windows; unimplemented command bits stay 0, and the status
    // register does not take writes.
    ConfigWriteDword(0x04, 0xFFFF0000 | 0x0005);
    // Command 0x0005 keeps bit 0 (I/O) and bit 2 (bus master) but clears bit 1 (memory). The
    // memory address that answered above therefore aborts, while the I/O window still completes.
    EXPECT_EQ(ConfigDword(0x04), 0x02800005u);
    SimResponse response{};
    Read(SimSpace::Memory, 0xA0000010, 1, &response);
    EXPECT_EQ(response, SimResponse::MasterAbort);
    Read(SimSpace::Io, kIoBase, 1, &response);
    EXPECT_EQ(response, SimResponse::Completed);
}

TEST(SimBus, ATapSeesEveryClockAndDrivenLinesHoldTheirLevels) {
    sim::SimBus bus;
    std::vector<sim::SimBus::Record> seen;
    const int tap = bus.AddTap([&](const std::uint8_t* record, bool) {
        sim::SimBus::Record r;
        std::memcpy(r.data(), record, r.size());
        seen.push_back(r);
    });
    // Set bits in mask choose the lines to drive, and levels gives the value each of them holds.
    sim::SimBus::Record mask{}, levels{};
    mask[17] = 0xFF; // the top byte of the record: no generator writes there
    levels[17] = 0x3C;
    std::vector<sim::SimBus::Record> run(500);
    for (int i = 0; i < 500; ++i) {
        // Drive and Release come before NextClock in the same pass, so the driven level shows on
        // clocks 200 to 299 and is gone from clock 300.
        if (i == 200)
            bus.Drive(mask, levels);
        if (i == 300)
            bus.Release();
        bus.NextClock(run[i].data());
    }
    // Equal sequences mean the tap got each clock once, in order, with the driven lines already in
    // the record.
    EXPECT_EQ(seen, run);
    EXPECT_EQ(bus.Clocks(), 500u);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(run[i][17], i >= 200 && i < 300 ? 0x3C : 0) << i;

    bus.RemoveTap(tap);
    std::uint8_t record[18];
    // The bus still runs this clock, but seen must stay at 500 because the tap is gone.
    bus.NextClock(record);
    EXPECT_EQ(seen.size(), 500u);
}

TEST(SimBus, AnInjectedCycleGoesOutWholeBetweenTheGeneratorsCycles) {
    // The same traffic twice, the second time with a cycle injected: it appears after a complete cycle
    // of the generator, every clock of it in order, and the generator goes on where it was.
    sim::SimBus plain, injected;
    // Each clock is filled with its own byte, E0, E1 or E2, so comparing a whole record tells
    // which one it is. Only the middle one is marked as a transfer, which lets the loop check that
    // the flag travels with its clock.
    std::vector<sim::SimBus::Clock> cycle(3);
    for (std::size_t k = 0; k < cycle.size(); ++k) {
        cycle[k].record.fill(static_cast<std::uint8_t>(0xE0 + k));
        cycle[k].transfer = k == 1;
    }
    std::uint8_t a[18], b[18];
    // Both buses advance by the same five clocks, so plain stays in step as the reference for what
    // injected would have produced.
    for (int i = 0; i < 5; ++i) {
        plain.NextClock(a);
        injected.NextClock(b);
    }
    injected.Inject(cycle);
    std::vector<sim::SimBus::Record> before, after;
    int at = -1;
    const auto is = [&](const sim::SimBus::Clock& clock) {
        return std::memcmp(b, clock.record.data(), 18) == 0;
    };
    for (int i = 0; i < 200; ++i) {
        const bool transfer = injected.NextClock(b);
        // On the first match the other two clocks are taken in this same pass, and continue keeps
        // all three out of before and after. The 200 passes thus leave 199 generator clocks.
        if (at < 0 && is(cycle[0])) {
            at = i;
            EXPECT_FALSE(transfer);
            EXPECT_TRUE(injected.NextClock(b));
            EXPECT_TRUE(is(cycle[1]));
            EXPECT_FALSE(injected.NextClock(b));
            EXPECT_TRUE(is(cycle[2]));
            continue;
        }
        sim::SimBus::Record r;
        std::memcpy(r.data(), b, 18);
        (at < 0 ? before : after).push_back(r);
    }
    // One record was stored per pass until the match, so at equals before.size(). It must exceed 0
    // because expected[at - 1] is read below, and it is still -1 if the cycle never appeared.
    ASSERT_GT(at, 0);
    std::vector<sim::SimBus::Record> expected;
    for (std::size_t i = 0; i < before.size() + after.size(); ++i) {
        plain.NextClock(a);
        sim::SimBus::Record r;
        std::memcpy(r.data(), a, 18);
        expected.push_back(r);
    }
    before.insert(before.end(), after.begin(), after.end());
    // Joined without the injected clocks, the stream must equal the plain one, so the injection
    // neither dropped, repeated nor changed a generator clock.
    EXPECT_EQ(before, expected);
    // The clocks before it end a cycle: the last of them releases FRAME and IRDY.
    EXPECT_EQ(records::GetSampleBits(expected[at - 1].data(), 72, 1), 1u);
    EXPECT_EQ(records::GetSampleBits(expected[at - 1].data(), 74, 1), 1u);
}

TEST(SimBus, TheStandardBoardHasItsCardsOnBusZero) {
    sim::SimBoard board;
    sim::EquipStandardBoard(board);
    std::vector<int> found;
    for (int device = 0; device < 32; ++device) {
        SimCycle cycle{SimSpace::Config, SimCycle::ConfigAddress(0, device, 0, 0), false, Bytes(4)};
        if (board.Bus().Cycle(cycle) == SimResponse::Completed)
            found.push_back(device);
    }
    // The host bridge, the network controller, the memory controller, the storage controller with its
    // planted fault, the PCI-to-PCI bridge and the ISA bridge; the display controller sits on bus 1.
    EXPECT_EQ(found, (std::vector<int>{0, 3, 5, 7, 30, 31}));
}

} // namespace
