// The simulated board's sequencer: how it reads the condition tokens and runs the levels.

#include "sim/SimSequencer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// The 8 condition bytes of a token list, the first token in slot 15 (the high half of byte 7).
std::array<std::uint8_t, 8> Tokens(std::initializer_list<int> tokens) {
    // Two tokens share a byte and the slots run downwards: {E1, AND, E2} gives byte 7 = 0x19 and
    // byte 6 = 0x20, and slots left over stay 0. A list may hold at most 16 tokens, since a longer
    // one would run below slot 0.
    std::array<std::uint8_t, 8> bytes{};
    int slot = 15;
    for (int token : tokens) {
        std::uint8_t& byte = bytes[static_cast<std::size_t>(slot / 2)];
        byte = static_cast<std::uint8_t>(slot % 2 ? (byte & 0x0F) | token << 4 : (byte & 0xF0) | token);
        --slot;
    }
    return bytes;
}

constexpr int E1 = 1, E2 = 2, E3 = 3, AND = 9, OR = 10, NOT = 11, XOR = 12, OPEN = 13, CLOSE = 14;

struct Case {
    const char* text;
    std::array<std::uint8_t, 8> bytes;
    // Expected result for the events E1..E3 given as bits 0..2 of the index.
    const char* truth; // 8 characters, index 0..7
};

TEST(SimExpression, PrecedenceNotThenAndThenXorThenOr) {
    // For E1+E2xE3, index 5 (E1 and E3 set) must give 1, where (E1+E2)xE3 would give 0. The
    // malformed lists pin down the fallbacks: events side by side are ANDed, a missing operand
    // counts as false and an open bracket closes at the end of the list.
    const Case cases[] = {
        {"E1.E2+~E3", Tokens({E1, AND, E2, OR, NOT, E3}), "11110001"},
        {"E1+E2.E3", Tokens({E1, OR, E2, AND, E3}), "01010111"},
        {"(E1+E2).E3", Tokens({OPEN, E1, OR, E2, CLOSE, AND, E3}), "00000111"},
        {"E1xE2+E3", Tokens({E1, XOR, E2, OR, E3}), "01101111"},
        {"E1+E2xE3", Tokens({E1, OR, E2, XOR, E3}), "01111101"},
        {"~~E1", Tokens({NOT, NOT, E1}), "01010101"},
        {"E1E2 (side by side)", Tokens({E1, E2}), "00010001"},
        {"E1. (missing operand)", Tokens({E1, AND}), "00000000"},
        {"E1+ (missing operand)", Tokens({E1, OR}), "01010101"},
        {"(E1+E2 (unclosed)", Tokens({OPEN, E1, OR, E2}), "01110111"},
        {"None", std::array<std::uint8_t, 8>{}, "00000000"},
        {"All", std::array<std::uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "11111111"},
    };
    for (const Case& c : cases) {
        const sim::SimExpression expression(c.bytes);
        // The whole row is built before it is compared, so a failure shows all eight results at
        // once.
        std::string got;
        for (int events = 0; events < 8; ++events)
            got += expression.Evaluate(static_cast<std::uint8_t>(events)) ? '1' : '0';
        EXPECT_EQ(got, c.truth) << c.text;
    }
}

// A setup whose event E1 matches sample byte 0 = 0x01 and E2 byte 0 = 0x02.
sim::SimTraceSetup TwoEvents() {
    // A sample whose byte 0 is 0 matches neither event, which gives the tests a sample that misses
    // both. The store condition of 0xFF bytes means All, so samples are stored unless a test sets
    // a condition of its own.
    sim::SimTraceSetup setup;
    setup.events[0][0] = 0x01;
    setup.events[0][1] = 0xFF;
    setup.events[1][0] = 0x02;
    setup.events[1][1] = 0xFF;
    for (auto& level : setup.levels)
        level.storeCondition.fill(0xFF);
    return setup;
}

std::array<std::uint8_t, 18> SampleOf(std::uint8_t byte0) {
    std::array<std::uint8_t, 18> record{};
    record[0] = byte0;
    return record;
}

TEST(SimSequencer, OccursCountsTheIfConditionBeforeTheThenAction) {
    sim::SimTraceSetup setup = TwoEvents();
    setup.levels[0].ifCondition = Tokens({E1});
    setup.levels[0].occurs = 3;
    setup.levels[0].thenTrigger = true;
    sim::SimSequencer sequencer(setup, 8);
    // Samples that miss E1 run the Else action, a goto to the same level, which keeps the count.
    const std::uint8_t stream[] = {1, 0, 1, 0, 0, 1};
    // E1 matches at the first, third and sixth samples, so the third match, and with it the
    // trigger, comes at the sixth. A count cleared by each miss would never get to 3 in this
    // stream.
    std::string triggers;
    for (std::uint8_t b : stream)
        triggers += sequencer.Next(SampleOf(b).data()).trigger ? 'T' : '.';
    EXPECT_EQ(triggers, ".....T");
}

TEST(SimSequencer, ThenGotoMovesToTheNextLevelAndElseGoesBack) {
    // Level numbers count from 0, so the L1 of the comment below is levels[0].
    sim::SimTraceSetup setup = TwoEvents();
    setup.levels[0].ifCondition = Tokens({E1});
    setup.levels[0].thenGoto = 1;
    setup.levels[1].ifCondition = Tokens({E2});
    setup.levels[1].thenGoto = 1;
    setup.levels[1].thenTrigger = true;
    setup.levels[1].elseGoto = 0;
    sim::SimSequencer sequencer(setup, 8);
    EXPECT_FALSE(sequencer.Next(SampleOf(1).data()).trigger);
    EXPECT_EQ(sequencer.Level(), 1);
    EXPECT_FALSE(sequencer.Next(SampleOf(0).data()).trigger); // Else: back to L1
    EXPECT_EQ(sequencer.Level(), 0);
    // E2 triggers only in level 1, so E1 has to lead there again before the next sample can
    // trigger.
    sequencer.Next(SampleOf(1).data());
    EXPECT_TRUE(sequencer.Next(SampleOf(2).data()).trigger);
}

TEST(SimSequencer, TheStoreConditionAndTheElseTrigger) {
    sim::SimTraceSetup setup = TwoEvents();
    setup.levels[0].storeCondition = Tokens({E2});
    setup.levels[0].ifCondition = Tokens({E1});
    setup.levels[0].elseTrigger = true;
    sim::SimSequencer sequencer(setup, 8);
    // The store and If conditions are judged separately on the same sample. Sample 1 meets the If
    // condition but not the store condition; sample 2 does the opposite, so it is stored and also
    // runs the Else action with its trigger.
    const auto hit = sequencer.Next(SampleOf(1).data());
    EXPECT_FALSE(hit.store);
    EXPECT_FALSE(hit.trigger);
    const auto miss = sequencer.Next(SampleOf(2).data());
    EXPECT_TRUE(miss.store);
    EXPECT_TRUE(miss.trigger);
}

TEST(SimSequencer, OnlyTheBoardsEventsTakePart) {
    sim::SimTraceSetup setup;
    // All eight events match the same sample, so only the count given to the constructor decides
    // how many bits can be set: 4 gives 0x0F and 8 gives 0xFF.
    for (int e = 0; e < 8; ++e) {
        setup.events[e][0] = 0x01;
        setup.events[e][1] = 0x01;
    }
    sim::SimSequencer four(setup, 4);
    EXPECT_EQ(four.Events(SampleOf(1).data()), 0x0F);
    sim::SimSequencer eight(setup, 8);
    EXPECT_EQ(eight.Events(SampleOf(1).data()), 0xFF);
    EXPECT_EQ(eight.Events(SampleOf(0).data()), 0x00);
}

} // namespace
