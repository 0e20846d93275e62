#include "stimulus/StimulusText.h"

#include <gtest/gtest.h>

namespace {

using stimulus::StimulusAction;

TEST(StimulusText, ActionTexts) {
    struct Case {
        StimulusAction action;
        const char* text;
    };
    const Case cases[] = {
        {{15, 1, 1}, "STOP"},           {{0, 2, 3}, "Goto SL1, Dur 2, Wait 3"},
        {{2, 5, 1}, "Goto SL3, Dur 5"}, {{14, 1, 7}, "Goto SL15, Wait 7"},
        {{15, 9, 1}, "STOP, Dur 9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stimulus::StimulusActionText(c.action), c.text) << c.text;
}

TEST(StimulusText, ParsingActions) {
    struct Case {
        const char* text;
        StimulusAction action;
    };
    const Case cases[] = {
        {"STOP, Dur 9", {15, 9, 1}},
        {"Goto SL16", {0, 1, 1}},
        {"Goto SL0", {0, 1, 1}},
        {"Goto SL15, Dur 255, Wait 255", {14, 255, 255}},
        {"Goto SL3x, Wait 4", {2, 1, 4}},
        {"", {0, 1, 1}},
        // No range check on the numbers: the file keeps what it holds.
        {"Goto SL2, Dur 0, Wait 900", {1, 0, 900}},
        // A run of digits too long for the field saturates instead of wrapping.
        {"Goto SL2, Dur 99999999999999999999", {1, 2147483647, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stimulus::ParseStimulusAction(c.text), c.action) << c.text;
}

TEST(StimulusText, EveryWrittenActionReadsBack) {
    for (int level = 0; level <= 15; ++level)
        for (int duration : {1, 2, 255})
            for (int wait : {1, 3, 255}) {
                const StimulusAction action{level, duration, wait};
                EXPECT_EQ(stimulus::ParseStimulusAction(stimulus::StimulusActionText(action)), action);
            }
}

TEST(StimulusText, StimulusNumbers) {
    EXPECT_EQ(stimulus::StimulusNumberText(0), "None");
    EXPECT_EQ(stimulus::StimulusNumberText(1), "S1");
    EXPECT_EQ(stimulus::StimulusNumberText(15), "S15");
    EXPECT_EQ(stimulus::StimulusNumberText(16), "None");
    EXPECT_EQ(stimulus::ParseStimulusNumber("S7"), 7);
    EXPECT_EQ(stimulus::ParseStimulusNumber("None"), 0);
    EXPECT_EQ(stimulus::ParseStimulusNumber("S None"), 0);
    EXPECT_EQ(stimulus::ParseStimulusNumber("7"), 0);
    EXPECT_EQ(stimulus::ParseStimulusNumber(""), 0);
    // A number beyond the patterns would reach into the level entry's If half.
    EXPECT_EQ(stimulus::ParseStimulusNumber("S16"), 0);
}

TEST(StimulusText, ConditionDialogRanges) {
    EXPECT_EQ(stimulus::StimulusActionError(1, 1), "");
    EXPECT_EQ(stimulus::StimulusActionError(255, 255), "");
    EXPECT_EQ(stimulus::StimulusActionError(0, 1), "Duration must be between 1 and 255");
    EXPECT_EQ(stimulus::StimulusActionError(256, 0), "Duration must be between 1 and 255");
    EXPECT_EQ(stimulus::StimulusActionError(5, 256), "Wait must be between 1 and 255.");
}

} // namespace
