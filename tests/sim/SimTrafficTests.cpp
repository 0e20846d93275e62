// The bus traffic of the simulated board, checked against the bit maps of the bus signal tables: what
// it generates must decode as plausible bus cycles.

#include "records/SampleRecord.h"
#include "sim/SimPciTraffic.h"
#include "sim/SimTraffic.h"
#include "sim/SimVmeTraffic.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <set>
#include <vector>

namespace {

using Record = std::array<std::uint8_t, 18>;

// One generator makes the whole run, so bus cycles carry on from one record to the next. The
// records start zeroed, and a bit the generator does not set reads as 0.
std::vector<Record> Generate(const sim::TrafficOptions& options, int clocks) {
    auto traffic = sim::MakeTraffic(options);
    std::vector<Record> records(static_cast<std::size_t>(clocks));
    for (Record& r : records)
        traffic->NextClock(r.data());
    return records;
}

std::uint64_t Bits(const Record& r, int bit, int count) {
    return records::GetSampleBits(r.data(), bit, count);
}

TEST(SimTraffic, PciAddressPhasesCarryCommandsAndDataPhasesByteEnables) {
    sim::TrafficOptions options;
    const auto records = Generate(options, 40000);
    const std::set<std::uint64_t> commands{0x2, 0x3, 0x6, 0x7, 0xA, 0xB, 0xC, 0xE, 0xF};
    std::set<std::uint64_t> seen;
    std::set<std::uint64_t> checks;
    int transfers = 0, waits = 0, doorbells = 0, partial = 0;
    for (const Record& r : records) {
        // These PCI control lines are active low, so true means released. Below, !irdy && !trdy is
        // therefore a data transfer, and !irdy && trdy is a clock on which the target makes the
        // initiator wait.
        const bool frame = Bits(r, 72, 1), trdy = Bits(r, 73, 1), irdy = Bits(r, 74, 1);
        const std::uint64_t cbe = Bits(r, 64, 4);
        if (Bits(r, 95, 1)) {
            EXPECT_FALSE(frame);
            EXPECT_TRUE(irdy);
            EXPECT_TRUE(commands.count(cbe)) << cbe;
            seen.insert(cbe);
            doorbells += cbe == 0x7 && Bits(r, 0, 32) == sim::SimPciTraffic::kDoorbellAddress;
        } else if (!irdy && !trdy) {
            ++transfers;
            EXPECT_FALSE(Bits(r, 76, 1)); // DEVSEL asserted
            // Byte enables are active low too: 0 moves all four bytes, and any other value leaves
            // at least one out.
            partial += cbe != 0;
        } else if (!irdy && trdy) {
            ++waits;
        }
        // Even parity over AD[31:0], C/BE[3:0] and PAR.
        EXPECT_EQ((std::popcount(Bits(r, 0, 32)) + std::popcount(cbe) + Bits(r, 86, 1)) % 2, 0u);
        EXPECT_EQ(Bits(r, 110, 18), 0u); // the time stamp is left to the sampler
        // A code of 0 adds nothing to the set. The others are gathered over the whole run, as a
        // retry or a disconnect need only turn up once.
        if (const std::uint64_t code = Bits(r, 128, 8))
            checks.insert(code);
    }
    // Equality works both ways: every listed command must turn up during the run, and no other
    // may.
    EXPECT_EQ(seen, commands);
    EXPECT_GT(transfers, 1000);
    EXPECT_GT(waits, 100);
    EXPECT_GT(partial, 10);
    EXPECT_GT(doorbells, 10);
    EXPECT_TRUE(checks.count(112)); // target retry
    EXPECT_TRUE(checks.count(113)); // target disconnect
}

TEST(SimTraffic, PciXFollowsEveryAddressPhaseWithItsAttributePhase) {
    sim::TrafficOptions options;
    options.pciX = true;
    options.wide = true;
    const auto records = Generate(options, 40000);
    int splits = 0, wideData = 0;
    // The loop stops one record short because each address phase is judged together with the
    // record after it.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        const Record& r = records[i];
        if (Bits(r, 95, 1)) {
            const Record& next = records[i + 1];
            EXPECT_EQ(Bits(next, 93, 1), 1u);
            EXPECT_EQ(Bits(next, 95, 1), 0u);
            EXPECT_EQ(Bits(r, 93, 1), 0u);
            // In PCI-X command 0xC is a Split Completion, where plain PCI uses it for Memory Read
            // Multiple.
            splits += Bits(r, 64, 4) == 0xC;
        }
        // A transfer whose upper 32 data bits happen to be 0 is left out, so this count is a lower
        // bound.
        wideData += !Bits(r, 74, 1) && !Bits(r, 73, 1) && Bits(r, 32, 32) != 0 && !Bits(r, 85, 1);
    }
    EXPECT_GT(splits, 10);
    EXPECT_GT(wideData, 100);
}

// Bit positions in the sample record, listed by the two tests below in this order. am is the first
// of six bits and ds the first of two; the rest are single lines.
struct VmeBits {
    int am, as, ds, dtack, berr, write, iack;
};

void CheckVme(signals::BusKind kind, const VmeBits& b) {
    sim::TrafficOptions options;
    options.kind = kind;
    const auto records = Generate(options, 40000);
    // These count clocks, not bus cycles, so a cycle that lasts several clocks can add to them
    // several times.
    int a16 = 0, a24 = 0, a32 = 0, interrupts = 0, acknowledged = 0, mailbox = 0, errors = 0;
    for (const Record& r : records) {
        if (Bits(r, b.as, 1))
            continue;
        const std::uint64_t am = Bits(r, b.am, 6);
        const std::uint64_t address = Bits(r, 0, 32);
        // The address modifier tells the address width: 0x29 and 0x2D are A16, 0x38 to 0x3F are
        // A24, and whatever is left counts as A32. An A16 address must fit in 0xFFFF and an A24
        // one in 0xFFFFFF, with the unused upper lines at 0.
        if (am == 0x29 || am == 0x2D) {
            ++a16;
            EXPECT_LE(address, 0xFFFFu);
        } else if (am >= 0x38) {
            ++a24;
            EXPECT_LE(address, 0xFFFFFFu);
        } else {
            ++a32;
        }
        // The slave acknowledges while the data strobes are low, and releases DTACK after them.
        acknowledged += !Bits(r, b.dtack, 1) && Bits(r, b.ds, 2) == 0;
        errors += !Bits(r, b.berr, 1);
        interrupts += !Bits(r, b.iack, 1);
        mailbox += !Bits(r, b.write, 1) && address == sim::SimVmeTraffic::kMailboxAddress;
    }
    EXPECT_GT(a16, 100);
    EXPECT_GT(a24, 100);
    EXPECT_GT(a32, 100);
    EXPECT_GT(acknowledged, 1000);
    EXPECT_GT(interrupts, 10);
    EXPECT_GT(errors, 0);
    EXPECT_GT(mailbox, 10);
}

TEST(SimTraffic, VmeCyclesFollowTheVmeBitMap) {
    CheckVme(signals::BusKind::Vme, {64, 72, 73, 75, 76, 78, 95});
}

TEST(SimTraffic, KestrelCyclesFollowItsOwnBitMap) {
    CheckVme(signals::BusKind::Kestrel, {88, 96, 85, 71, 70, 97, 79});
}

TEST(SimTraffic, VsbAddressPhasesCarryTheSpaceAndDataFollows) {
    sim::TrafficOptions options;
    options.kind = signals::BusKind::Vsb;
    const auto records = Generate(options, 20000);
    std::set<std::uint64_t> spaces;
    int data = 0;
    for (const Record& r : records) {
        if (Bits(r, 95, 1)) {
            EXPECT_EQ(Bits(r, 72, 1), 0u); // PAS asserted
            spaces.insert(Bits(r, 64, 2));
        }
        data += !Bits(r, 75, 1) && !Bits(r, 79, 1); // ACK with DS
    }
    // The space codes 1, 2 and 3 must each turn up in an address phase, and 0 never may.
    EXPECT_EQ(spaces, (std::set<std::uint64_t>{1, 2, 3}));
    EXPECT_GT(data, 1000);
}

TEST(SimTraffic, ConnectorPinsMove) {
    for (signals::BusKind kind : {signals::BusKind::Kite, signals::BusKind::Shrike}) {
        sim::TrafficOptions options;
        options.kind = kind;
        const auto records = Generate(options, 400);
        std::set<std::uint64_t> words;
        for (const Record& r : records)
            words.insert(Bits(r, 0, 64));
        // Traffic that repeated after 50 clocks or fewer would fail here, as would lines that
        // stand still.
        EXPECT_GT(words.size(), 50u);
    }
}

TEST(SimTraffic, OneSeedGivesTheSameTraffic) {
    sim::TrafficOptions options;
    options.seed = 7;
    // Each call builds a fresh generator, so the runs agree through their options and not through
    // state carried over. The comparison with seed 8 shows that the seed really changes the
    // traffic.
    EXPECT_EQ(Generate(options, 5000), Generate(options, 5000));
    sim::TrafficOptions other = options;
    other.seed = 8;
    EXPECT_NE(Generate(options, 5000), Generate(other, 5000));
}

} // namespace
