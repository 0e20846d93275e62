// The board's range comparators: an event pattern's selector bits make the sequencer compare the
// address or data bits for equal, greater or less, and never compare the time stamp they share their
// sample bits with.

#include "records/SampleRecord.h"
#include "sequencer/EventMatcher.h"
#include "sequencer/Sequencer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Pattern = std::array<std::uint8_t, 30>;
using Record = std::array<std::uint8_t, records::kSampleBytes>;

constexpr int kEqual = 0, kGreater = 1, kLess = 2;

// Cares for `count` sample bits from `first` on and wants `value` there.
void Want(Pattern& pattern, int first, int count, std::uint64_t value) {
    for (int i = 0; i < count; ++i) {
        const int bit = first + i;
        const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
        pattern[2 * (bit / 8) + 1] |= mask;
        if ((value >> i) & 1)
            pattern[2 * (bit / 8)] |= mask;
        else
            pattern[2 * (bit / 8)] &= static_cast<std::uint8_t>(~mask);
    }
}

// A sample with `ad` on bits 0..63 and the time stamp field (bits 110..127) filled with `time`.
Record Sample(std::uint64_t ad, std::uint32_t time = 0) {
    Record record{};
    records::PutSampleBits(record.data(), 0, 32, static_cast<std::uint32_t>(ad));
    records::PutSampleBits(record.data(), 32, 32, static_cast<std::uint32_t>(ad >> 32));
    records::PutSampleBits(record.data(), 110, 18, time);
    return record;
}

// The wizard's "100 to 200" on a PCI board: E1 = AD > 100, E2 = AD < 200 (all 64 bits cared for).
sequencer::SequencerProgram RangeProgram() {
    sequencer::SequencerProgram program;
    Want(program.events[0], 0, 64, 0x100);
    Want(program.events[0], 110, 2, kGreater);
    Want(program.events[1], 0, 64, 0x200);
    Want(program.events[1], 110, 2, kLess);
    Want(program.events[2], 0, 64, 0x150);
    Want(program.events[2], 110, 2, kEqual);
    // L1: If E1.E2 -> Goto L1 with trigger; store every sample.
    program.levels[0].ifCondition = {0, 0, 0, 0, 0, 0, 0x20, 0x19};
    program.levels[0].storeCondition.fill(0xFF);
    program.levels[0].thenTrigger = true;
    return program;
}

TEST(SequencerComparator, ARangeMatchesExactlyTheSamplesInsideItWhateverTheTimeStamp) {
    const sequencer::Sequencer board(RangeProgram(), 8, sequencer::ComparatorsOf(signals::BusKind::Pci));
    struct Case {
        std::uint64_t ad;
        const char* events; // E1, E2, E3
    };
    const Case cases[] = {
        {0x0FF, "010"}, {0x100, "010"},       {0x101, "110"},
        {0x150, "111"}, {0x1FF, "110"},       {0x200, "100"},
        {0x201, "100"}, {0x100000150, "100"}, {0xFFFFFFFF00000150ull, "100"},
    };
    // Time stamps with every unit code: the selector bits lie in the unit code and compare nothing.
    for (std::uint32_t time : {0u, 1u, 2u, 3u, 0x3FFFFu}) {
        for (const Case& c : cases) {
            const std::uint8_t bits = board.Events(Sample(c.ad, time).data());
            std::string got;
            for (int e = 0; e < 3; ++e)
                got += (bits >> e) & 1 ? '1' : '0';
            EXPECT_EQ(got, c.events) << std::hex << c.ad << " time " << time;
        }
    }
}

TEST(SequencerComparator, TheRangeTriggersOnTheFirstSampleInsideIt) {
    sequencer::Sequencer board(RangeProgram(), 8, sequencer::ComparatorsOf(signals::BusKind::Pci));
    const std::uint64_t stream[] = {0x50, 0x100, 0x200, 0x300, 0x180, 0x190};
    std::string triggers;
    for (std::uint64_t ad : stream)
        triggers += board.Next(Sample(ad, 2).data()).trigger ? 'T' : '.';
    EXPECT_EQ(triggers, "....TT");
}

TEST(SequencerComparator, DontCareBitsStayOutOfTheComparison) {
    // "1x00 to ...": the low bound 1000 with its third nibble a don't care.
    sequencer::SequencerProgram program;
    Want(program.events[0], 0, 32, 0x1000);
    program.events[0][3] &= 0xF0; // bits 8..11: don't care
    Want(program.events[0], 110, 2, kGreater);
    const sequencer::Sequencer board(program, 8, sequencer::ComparatorsOf(signals::BusKind::Pci));
    EXPECT_FALSE(board.Events(Sample(0x1F00).data()) & 1); // 1000 once bits 8..11 are left out
    EXPECT_TRUE(board.Events(Sample(0x1F01).data()) & 1);
    EXPECT_TRUE(board.Events(Sample(0x2000).data()) & 1);
}

TEST(SequencerComparator, VmeBoardsCompareTheAddressAndTheDataEachOnItsOwn) {
    // E1: address > 1000 and data < 20; E2: address = 1234 (data "Any").
    sequencer::SequencerProgram program;
    Want(program.events[0], 0, 32, 0x1000);
    Want(program.events[0], 110, 2, kGreater);
    Want(program.events[0], 32, 32, 0x20);
    Want(program.events[0], 118, 2, kLess);
    Want(program.events[1], 0, 32, 0x1234);
    Want(program.events[1], 110, 2, kEqual);
    for (signals::BusKind kind : {signals::BusKind::Vme, signals::BusKind::Kestrel}) {
        const sequencer::Sequencer board(program, 4, sequencer::ComparatorsOf(kind));
        struct Case {
            std::uint32_t address, data;
            int events;
        };
        const Case cases[] = {
            {0x1234, 0x10, 3}, {0x1234, 0x20, 2}, {0x1000, 0x10, 0}, {0x1001, 0x1F, 1}, {0x0FFF, 0, 0},
        };
        for (const Case& c : cases)
            EXPECT_EQ(board.Events(Sample(std::uint64_t{c.data} << 32 | c.address, 0x3FFFF).data()) & 3,
                      c.events)
                << static_cast<int>(kind) << " " << std::hex << c.address << " " << c.data;
    }
}

TEST(SequencerComparator, PatternsWithoutSelectorBitsMatchAsBefore) {
    // No comparator selected: the bits compare as they stand, the time stamp bits included when cared.
    sequencer::SequencerProgram program;
    Want(program.events[0], 0, 8, 0x5A);
    Want(program.events[1], 112, 4, 0x9); // time stamp count bits, outside any selector
    const sequencer::Sequencer board(program, 8, sequencer::ComparatorsOf(signals::BusKind::Pci));
    EXPECT_EQ(board.Events(Sample(0x5A, 0x9 << 2).data()) & 3, 3);
    EXPECT_EQ(board.Events(Sample(0x5B, 0x8 << 2).data()) & 3, 0);
}

} // namespace
