/*
 * Checks the byte blocks that a trace setup is turned into: three parameter bytes, 30 bytes per
 * event pattern and 20 bytes per trace level. The fixture builds the signal catalogs for one board
 * and resets a setup from them; tests then edit signals or levels and compare the resulting bytes.
 * Event patterns interleave value and mask, so sample byte n has its wanted bits at 2n and its
 * care bits at 2n + 1. The same pattern type is also tested directly against samples.
 */
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "signals/SignalCatalogs.h"
#include "trace/TraceBlocks.h"
#include "trace/TraceSetup.h"

#include <gtest/gtest.h>

namespace {

using namespace trace;
using Bytes = std::vector<std::uint8_t>;

class TraceSetupEncoding : public ::testing::Test {
protected:
    void SetUp() override {
        // The catalogs must be built first, because the reset takes them as its input.
        catalogs.BuildCatalogs(board);
        setup.Reset(catalogs, board);
    }

    signals::SignalDef& SignalAtBit(int bit) {
        for (auto& s : setup.Events())
            if (s->dataIndex == bit)
                return *s;
        // The failure is recorded but does not stop the test; the first signal is returned only so
        // that the reference refers to something.
        ADD_FAILURE() << "no event signal at sample bit " << bit;
        return setup.Events()[0];
    }

    analyzer::BoardCapabilities board{analyzer::kOsprey, false, analyzer::kPci, 1};
    signals::SignalCatalogs catalogs;
    TraceSetup setup;
};

// Eight levels of 20 bytes: 16 condition bytes, two for occurs, then the Then and Else actions.
// Only L1 starts with its condition bytes all ones.
Bytes ResetLevelBlock() {
    Bytes expected(160, 0);
    for (int i = 0; i < 16; ++i)
        expected[i] = 0xFF;
    for (int level = 0; level < 8; ++level)
        expected[level * 20 + 16] = 1; // occurs 1
    expected[18] = 0x08;               // L1: goto L1 with trigger
    return expected;
}

TEST_F(TraceSetupEncoding, ResetSetupGivesItsThreeBlocks) {
    // The reset trigger code is 3, which maps to 0, and the last byte 1 belongs to power zoom code
    // 2, since that value is code - 1.
    EXPECT_EQ(TraceBlocks::ParameterBlock(setup.Clock(), setup.TriggerPosition(), setup.PowerZoomClock()),
              (Bytes{0, 0, 1}));
    EXPECT_EQ(TraceBlocks::EventBlock(setup.Events(), setup.EventCount()), Bytes(240, 0));
    EXPECT_EQ(TraceBlocks::LevelBlock(setup), ResetLevelBlock());
}

TEST(TraceParameterValues, MapEveryCode) {
    // Clock: Clk 2, Sync 0, Transfer 1, fixed periods code - 1, others 0.
    const int clockValues[] = {0, 2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int code = 0; code < 17; ++code)
        EXPECT_EQ(TraceBlocks::ClockValue(code), clockValues[code]) << code;
    // Codes past either end give 0, the same value as Sync, so the result alone does not show that
    // a code was invalid.
    EXPECT_EQ(TraceBlocks::ClockValue(17), 0);
    EXPECT_EQ(TraceBlocks::ClockValue(-3), 0);
    // Codes 3, 4, 5 give 0, 1, 2 while codes 1 and 2 give 3 and 4; code 6 is already outside the
    // range.
    const int triggerValues[] = {0, 3, 4, 0, 1, 2, 0};
    for (int code = 0; code < 7; ++code)
        EXPECT_EQ(TraceBlocks::TriggerPositionValue(code), triggerValues[code]) << code;
    for (int code = 1; code <= 8; ++code)
        EXPECT_EQ(TraceBlocks::PowerZoomClockValue(code), code - 1);
    EXPECT_EQ(TraceBlocks::PowerZoomClockValue(0), 0);
    EXPECT_EQ(TraceBlocks::PowerZoomClockValue(9), 0);
}

TEST_F(TraceSetupEncoding, LevelEntriesCarryOccursAndActions) {
    TraceLevel& l2 = setup.Level(1);
    // The largest count that fits the two occurs bytes.
    l2.occurs = 65535;
    l2.thenGoto = 7;
    l2.thenTrigger = 0;
    l2.elseGoto = 7;
    l2.elseTrigger = 1;
    l2.ifCondition = ParseExpression("E1.E2");
    l2.storeCondition = ParseExpression("~E3");
    TraceLevel& l8 = setup.Level(7);
    // Two different bytes make the order visible: the low byte 0x34 goes first, at offset 16, and
    // 0x12 follows.
    l8.occurs = 0x1234;
    l8.thenGoto = 2;
    l8.thenTrigger = 1;
    setup.Level(8).occurs = 500; // slot 8 is not a trace level: not sent

    const Bytes block = TraceBlocks::LevelBlock(setup);
    ASSERT_EQ(block.size(), 160u);
    const Bytes l2Entry(block.begin() + 20, block.begin() + 40);
    // An action byte holds the goto index in its low three bits and the trigger flag in bit 3:
    // goto 7 without trigger is 0x07, with trigger 0x0F. L8 below gives 2 + 8 = 0x0A.
    EXPECT_EQ(l2Entry,
              (Bytes{0, 0, 0, 0, 0, 0, 0x20, 0x19, 0, 0, 0, 0, 0, 0, 0, 0xB3, 0xFF, 0xFF, 0x07, 0x0F}));
    EXPECT_EQ(block[140 + 16], 0x34);
    EXPECT_EQ(block[140 + 17], 0x12);
    EXPECT_EQ(block[140 + 18], 0x0A);
    EXPECT_EQ(block[140 + 19], 0x00);
}

TEST_F(TraceSetupEncoding, EventBitsGoToTheirEventsPatterns) {
    signals::SignalDef& s = SignalAtBit(9);
    // Bit e of a signal's Data and Mask belongs to event e. Sample bit 9 is bit 1 of sample byte
    // 1, hence 0x02 at pattern bytes 2 and 3. E2 is cared for but has no data bit, so it asks for
    // a 0.
    s.SetDataBit(0, true);
    s.SetDataBit(2, true); // Data 0b101
    for (std::uint32_t e = 0; e < 3; ++e)
        s.SetMaskBit(e, true); // Mask 0b111

    const Bytes block = TraceBlocks::EventBlock(setup.Events(), 8);
    ASSERT_EQ(block.size(), 240u);
    for (int e = 0; e < 8; ++e) {
        const std::uint8_t* pattern = block.data() + 30 * e;
        EXPECT_EQ(pattern[2], (e == 0 || e == 2) ? 0x02 : 0x00) << "E" << e + 1;
        EXPECT_EQ(pattern[3], e <= 2 ? 0x02 : 0x00) << "E" << e + 1;
        for (int k = 0; k < 30; ++k) {
            if (k != 2 && k != 3) {
                EXPECT_EQ(pattern[k], 0) << "E" << e + 1 << " byte " << k;
            }
        }
    }
}

TEST_F(TraceSetupEncoding, KestrelPacksFourEventsAndHighBitsStayOut) {
    for (auto& s : setup.Events()) {
        for (std::uint32_t e = 0; e < 8; ++e) {
            s->SetDataBit(e, true);
            s->SetMaskBit(e, true);
        }
    }
    // Four events fill 4 * 30 = 120 bytes. The block keeps its full 240 bytes, and the rest must
    // stay zero although bits 4 to 7 are set in every signal.
    const Bytes block = TraceBlocks::EventBlock(setup.Events(), TraceSetup::kKestrelEvents);
    for (int i = 120; i < 240; ++i)
        EXPECT_EQ(block[i], 0) << "byte " << i;
    // E1 cares for every pattern bit that an event signal feeds.
    const EventPattern e1 = EventPattern::FromList(setup.Events(), 0);
    EXPECT_TRUE(e1.HasCareBits());
    EXPECT_EQ(e1.bytes[0], 0xFF); // AD[7:0]
    EXPECT_EQ(e1.bytes[1], 0xFF);
}

TEST(EventPatternMatch, ComparesCaredBitsOfTheFirstFifteenBytes) {
    EventPattern p;
    std::uint8_t sample[18] = {};
    EXPECT_TRUE(p.Matches(sample)); // no care bits: every sample
    EXPECT_FALSE(p.HasCareBits());
    p.bytes[2 * 3] = 0x50;     // sample byte 3 wants 0101 in its high half
    p.bytes[2 * 3 + 1] = 0xF0; // ... and does not care about the low half
    EXPECT_FALSE(p.Matches(sample));
    // 0x5A masked with 0xF0 is 0x50 and matches; 0x4A further down gives 0x40 and does not.
    sample[3] = 0x5A;
    EXPECT_TRUE(p.Matches(sample));
    sample[15] = 0xFF; // bytes 15..17 are never compared
    sample[17] = 0xFF;
    EXPECT_TRUE(p.Matches(sample));
    sample[3] = 0x4A;
    EXPECT_FALSE(p.Matches(sample));
}

TEST_F(TraceSetupEncoding, SearchConditionIsEventZeroOfItsList) {
    signals::SignalDef& s = SignalAtBit(9);
    s.SetDataBit(0, true);
    s.SetMaskBit(0, true);
    s.SetMaskBit(1, true); // event 1 does not reach the search condition
    // The block is a single 30-byte pattern, built from bit 0 of each signal's Data and Mask.
    const Bytes block = TraceBlocks::SearchConditionBlock(setup.Events());
    Bytes expected(30, 0);
    expected[2] = 0x02;
    expected[3] = 0x02;
    EXPECT_EQ(block, expected);
}

} // namespace
