/*
 * Checks the trace setup on its own, without a board connection: event expressions and level
 * actions as text, the code tables behind the clock and trigger position names, and the TraceSetup
 * object with its model rules. Text and packed form are tested in both directions, so what a user
 * types has to survive storage. TraceSetup tests build the signal catalogs for a board first and
 * then call Reset with the same board, because the event list and its size come from both. Rules
 * that change a setting report through a recording message sink, which lets the tests count the
 * messages.
 */
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/RecordingMessageSink.h"
#include "signals/SignalCatalogs.h"
#include "trace/TraceSetup.h"

#include <gtest/gtest.h>

namespace {

using namespace trace;
using Bytes = std::array<std::uint8_t, 8>;

analyzer::BoardCapabilities PciBoard() {
    return {analyzer::kOsprey, false, analyzer::kPci, 0};
}
// The board with four events and no choice of power zoom clock, as opposed to the Osprey above
// with eight events and that choice.
analyzer::BoardCapabilities KestrelBoard() {
    return {analyzer::kKestrel, false, analyzer::kVme, 0};
}

TEST(EventExpressionText, SpecialValuesAndTokenOrder) {
    EXPECT_EQ(ExpressionText(EventExpression::All()), "All");
    EXPECT_EQ(ExpressionText(EventExpression::None()), "None");

    EventExpression e;
    const int tokens[] = {1, kTokenAnd, 2, kTokenOr, kTokenNot, 3, kTokenXor, kTokenOpen, 8, kTokenClose};
    int slot = 15;
    // Text order runs from slot 15 downwards, so these ten tokens fill slots 15 to 6 and leave 5
    // to 0 at zero, which adds nothing to the text.
    for (int t : tokens)
        e.SetToken(slot--, t);
    EXPECT_EQ(ExpressionText(e), "E1.E2+~E3x(E8)");
    // Slot 15 is the high half of byte 7, slot 14 its low half.
    EXPECT_EQ(e.bytes[7], 0x19);
    // Two tokens share a byte, the earlier one in the high half: event 2 followed by kTokenOr (10)
    // gives 0x2A, just as event 1 followed by kTokenAnd (9) gives 0x19 above.
    EXPECT_EQ(e.bytes[6], 0x2A);

    // A partly filled All value is not All: 15s add nothing to the text.
    EventExpression partial = EventExpression::All();
    // All is the value with 15 in all sixteen slots. Clearing one slot leaves fifteen 15s, which
    // produce no text, and an expression without text reads as None.
    partial.SetToken(0, 0);
    EXPECT_EQ(ExpressionText(partial), "None");
}

struct ParseCase {
    const char* text;
    Bytes bytes;
};

TEST(ParseExpression, ReadsTokensFromSlot15Down) {
    const ParseCase cases[] = {
        {"E1.E2", {0, 0, 0, 0, 0, 0, 0x20, 0x19}},
        {"E1 . E2", {0, 0, 0, 0, 0, 0, 0x20, 0x19}}, // blanks skipped
        {"e1", {}},                                  // lower case is no event
        {"E9", {}},                                  // nor an event number past 8
        {"E12", {0, 0, 0, 0, 0, 0, 0, 0x10}},        // the digit after E1 adds nothing
        {"EE3", {0, 0, 0, 0, 0, 0, 0, 0x30}},        // the first E is skipped
        {"None", {}},
        {"none", {}},
        {"All", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"all", {}}, // case-sensitive: no tokens in it
        {"(E1+E2)x~E3", {0, 0, 0, 0, 0xB3, 0xEC, 0xA2, 0xD1}},
    };
    // In the last case the tokens ( E1 + E2 ) x ~ E3 are 13, 1, 10, 2, 14, 12, 11, 3. Packed from
    // byte 7 down they give D1, A2, EC, B3. Input that holds no token ends as all zeros, the same
    // value as None, and no error is raised.
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseExpression(c.text).bytes, c.bytes) << c.text;
}

TEST(ParseExpression, KeepsTheFirstSixteenTokensAndRoundTrips) {
    // Seventeen tokens: E1.E2.E3.E4.E5.E6.E7.E8.E1
    const std::string text = "E1.E2.E3.E4.E5.E6.E7.E8.E1";
    // Eight events and eight operators take all sixteen slots, so the final E1 is dropped and the
    // text ends with the operator in slot 0.
    const EventExpression e = ParseExpression(text);
    EXPECT_EQ(ExpressionText(e), "E1.E2.E3.E4.E5.E6.E7.E8.");
    EXPECT_EQ(e.Token(0), kTokenAnd);

    for (const char* t : {"E1.E2+~E3", "(E4xE5)", "All", "None", "~(E1+E8)"})
        EXPECT_EQ(ExpressionText(ParseExpression(t)), t);
}

TEST(ActionText, WritesAndParsesGotoAndTrigger) {
    // Levels are stored from 0 but shown from 1, so stored level 2 reads as L3.
    EXPECT_EQ(ActionText(2, 1), "Goto L3, Trigger");
    EXPECT_EQ(ActionText(0, 0), "Goto L1");
    EXPECT_EQ(ActionText(7, 0), "Goto L8");

    // The calls below share these two variables, so each starts from what the one before left. A
    // level that is absent or unreadable keeps its old value, while the trigger flag is rewritten
    // by each call, to 0 when the word is missing.
    std::int32_t level = 5, trigger = 0;
    ParseAction("Trigger", level, trigger);
    EXPECT_EQ(level, 5); // kept
    EXPECT_EQ(trigger, 1);

    ParseAction("Goto L8", level, trigger);
    EXPECT_EQ(level, 7);
    EXPECT_EQ(trigger, 0);

    ParseAction("Goto L9, Trigger", level, trigger); // no level 9: level kept
    EXPECT_EQ(level, 7);
    EXPECT_EQ(trigger, 1);

    ParseAction("Goto L", level, trigger); // text ends after the keyword
    EXPECT_EQ(level, 7);
    EXPECT_EQ(trigger, 0);
}

TEST(TraceSetupCodes, NamesAndLookups) {
    EXPECT_EQ(ClockName(2), "Sync");
    EXPECT_EQ(ClockName(4), "7.5 ns");
    EXPECT_EQ(ClockName(16), "30.72 us");
    EXPECT_EQ(PowerZoomClockName(1), "1.875 ns");
    EXPECT_EQ(TriggerPositionName(5), "100%");
    // Codes outside the tables never index past them.
    EXPECT_EQ(ClockName(17), "Unknown");
    EXPECT_EQ(ClockName(-1), "Unknown");
    EXPECT_EQ(TriggerPositionName(6), "Unknown");

    // Code 0 is itself named Unknown, so that name maps back to 0. A name that is not in the
    // table, including one in the wrong case, gives nullopt instead.
    EXPECT_EQ(ClockCode("Unknown"), 0);
    EXPECT_EQ(ClockCode("1.92 us"), 12);
    EXPECT_EQ(ClockCode("sync"), std::nullopt);
    EXPECT_EQ(PowerZoomClockCode("240 ns"), 8);
    EXPECT_EQ(PowerZoomClockCode("480 ns"), std::nullopt);
    EXPECT_EQ(TriggerPositionCode("0%"), 1);
    for (int code = 0; code < kClockCodeCount; ++code)
        EXPECT_EQ(ClockCode(ClockName(code)), code);
}

TEST(TraceSetup, ResetStoresEverySampleAndTriggersAtOnce) {
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(PciBoard());
    TraceSetup setup;
    setup.SetName("old");
    // Dirties a name and a later level first, so the checks show that Reset clears old values and
    // not merely that a new object starts empty.
    setup.Level(3).occurs = 99;
    setup.Reset(catalogs, PciBoard());

    EXPECT_EQ(setup.Name(), "");
    EXPECT_EQ(setup.Clock(), 2);
    EXPECT_EQ(setup.PowerZoomClock(), 2);
    EXPECT_EQ(setup.TriggerPosition(), 3);
    const TraceLevel& l1 = setup.Level(0);
    EXPECT_TRUE(l1.ifCondition.IsAll());
    EXPECT_TRUE(l1.storeCondition.IsAll());
    EXPECT_EQ(l1.thenTrigger, 1);
    EXPECT_EQ(l1.stimulusNumber, 1);
    EXPECT_EQ(l1.occurs, 1u);
    // Only the first level is set up to act; the others must equal a default level, including the
    // one given 99 above.
    for (int i = 1; i < TraceSetup::kLevelSlots; ++i)
        EXPECT_EQ(setup.Level(i), TraceLevel{}) << i;

    EXPECT_EQ(setup.EventCount(), 8);
    EXPECT_EQ(setup.Events().Kind(), signals::ListKind::TracePattern);
    ASSERT_FALSE(setup.Events().Empty());
    for (const auto& s : setup.Events()) {
        EXPECT_TRUE(s->HasMask()) << s->name;
        // Mask bits 0 to 7 stand for the eight events. After Reset no signal takes part in any of
        // them.
        for (std::uint32_t e = 0; e < 8; ++e)
            EXPECT_FALSE(s->MaskBit(e)) << s->name;
    }
}

TEST(TraceSetup, KestrelHasFourEvents) {
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(KestrelBoard());
    TraceSetup setup;
    setup.Reset(catalogs, KestrelBoard());
    EXPECT_EQ(setup.EventCount(), 4);
    EXPECT_EQ(TraceSetup::EventCountFor(PciBoard()), 8);
}

TEST(TraceSetup, CopyIsDeepAndIndependent) {
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(PciBoard());
    TraceSetup source;
    source.Reset(catalogs, PciBoard());
    source.SetDescription("a description");
    source.Level(2).occurs = 12;
    // Changes a signal inside the event list, because a copy that shared its signals would still
    // pass a comparison of the plain fields.
    source.Events()[0].SetMaskBit(1, true);

    TraceSetup copy;
    copy.CopyFrom(source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.Description(), "a description");
    copy.Events()[0].SetMaskBit(1, false);
    EXPECT_TRUE(source.Events()[0].MaskBit(1));
    EXPECT_FALSE(copy == source);
}

TEST(TraceSetup, OutOfRangeSlotsTouchNoLevel) {
    TraceSetup setup;
    // An index outside the slots still yields a writable level, so callers need no check, but what
    // is written there must not reach a real slot. The const read below must give the default
    // count of 1, not the 7 written here.
    setup.Level(-1).occurs = 7;
    setup.Level(16).occurs = 7;
    for (int i = 0; i < TraceSetup::kLevelSlots; ++i)
        EXPECT_NE(setup.Level(i).occurs, 7u);
    EXPECT_EQ(std::as_const(setup).Level(99).occurs, 1u);
}

TEST(TraceSetupRules, ClockAndPowerZoomByModel) {
    platform::RecordingMessageSink messages;
    // These four models cannot sample at 7.5 ns, which is 133 MHz. The rule moves the setup to 15
    // ns, returns true and shows one message, so four models leave four messages.
    for (int model : {analyzer::kMerlin, analyzer::kFalcon, analyzer::kPetrel, analyzer::kPlover}) {
        const analyzer::BoardCapabilities board(model, false, analyzer::kPci, 0);
        TraceSetup setup;
        setup.SetClock(kClock7_5ns);
        EXPECT_TRUE(setup.ApplyClockRule(board, analyzer::ModelName(model), messages));
        EXPECT_EQ(setup.Clock(), kClock15ns);
        EXPECT_FALSE(TraceSetup::CanChoosePowerZoomClock(board));
    }
    EXPECT_TRUE(messages.Contains("Merlin model does not support 133 MHz sample clock."));
    EXPECT_EQ(messages.Messages().size(), 4u);

    messages.Clear();
    TraceSetup setup;
    setup.SetClock(kClock7_5ns);
    // On a model that supports the clock the rule returns false, leaves the setting alone and
    // stays silent.
    EXPECT_FALSE(setup.ApplyClockRule(PciBoard(), "Osprey", messages));
    EXPECT_EQ(setup.Clock(), kClock7_5ns);
    EXPECT_TRUE(messages.Messages().empty());

    EXPECT_FALSE(TraceSetup::CanChoosePowerZoomClock(KestrelBoard()));
    EXPECT_TRUE(TraceSetup::CanChoosePowerZoomClock(PciBoard()));
}

TEST(TraceSetupRules, OccursRangeAndChangeRefusals) {
    // Both ends of the range are valid. The upper one, 65535, is the largest count that fits in
    // two bytes.
    EXPECT_FALSE(IsValidOccurs(0));
    EXPECT_TRUE(IsValidOccurs(1));
    EXPECT_TRUE(IsValidOccurs(65535));
    EXPECT_FALSE(IsValidOccurs(65536));
    EXPECT_EQ(OccursRangeMessage(), "Occurence value must be between 1 and 65535.");

    // An empty text means the change is allowed. The first argument is false for a saved trace,
    // the second is true while a trace is running.
    EXPECT_EQ(SetupChangeRefusal(true, false), "");
    EXPECT_EQ(SetupChangeRefusal(true, true), "Setup cannot be modified while trace is in progress.");
    EXPECT_EQ(SetupChangeRefusal(false, false), "Setup of saved trace cannot be modified.");
}

} // namespace
