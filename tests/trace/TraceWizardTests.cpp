// The setup wizard without its window: the value fields, and the events and levels it builds on PCI
// and VME boards.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/RecordingMessageSink.h"
#include "signals/SignalCatalogs.h"
#include "trace/EventPattern.h"
#include "trace/TraceSetup.h"
#include "trace/TraceWizard.h"

#include <gtest/gtest.h>

namespace {

using trace::WizardAnswers;
using trace::WizardCycle;
using trace::WizardValue;

const analyzer::BoardCapabilities kPci{analyzer::kOsprey, false, analyzer::kPci, 0};
const analyzer::BoardCapabilities kVme{analyzer::kHarrier, false, analyzer::kVme, 0};

class TraceWizardTest : public ::testing::Test {
protected:
    void Board(const analyzer::BoardCapabilities& caps) {
        board = caps;
        catalogs.BuildCatalogs(caps);
        setup.Reset(catalogs, caps);
        answers = trace::DefaultWizardAnswers(caps);
    }
    bool Build() { return trace::BuildWizardSetup(setup, answers, catalogs, board, messages); }

    trace::EventPattern Event(int e) const { return trace::EventPattern::FromList(setup.Events(), e - 1); }
    // Whether event `e` wants the catalog pattern `pattern` of the `nth` decoded signal `name`: every bit
    // the pattern fixes is cared for with its value, every don't-care bit is not cared for.
    ::testing::AssertionResult Wants(int e, const std::string& name, const std::string& pattern,
                                     int nth = 0) const {
        const trace::EventPattern event = Event(e);
        for (const auto& entry : catalogs.DecodedSignals()) {
            if (entry.name != name || nth-- > 0)
                continue;
            for (const auto& p : entry.patterns) {
                if (p.name != pattern)
                    continue;
                for (int bit = 0; bit < trace::EventPattern::kPatternBits; ++bit) {
                    const int b = p.bits[static_cast<std::size_t>(bit)];
                    if (b == signals::kNotInPattern)
                        continue;
                    const bool care = (event.bytes[2 * (bit / 8) + 1] >> (bit % 8)) & 1;
                    const bool value = (event.bytes[2 * (bit / 8)] >> (bit % 8)) & 1;
                    if (care != (b != signals::kDontCare) || (care && value != (b == signals::kBitOne)))
                        return ::testing::AssertionFailure() << "E" << e << " bit " << bit;
                }
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "no pattern " << name << " " << pattern;
    }
    // The value and care bits of AD[first+31 : first] in event `e`.
    std::pair<std::uint32_t, std::uint32_t> Ad(int e, int first = 0) const {
        const trace::EventPattern event = Event(e);
        std::uint32_t value = 0, care = 0;
        for (int k = 0; k < 32; ++k) {
            const int bit = first + k;
            value |= static_cast<std::uint32_t>((event.bytes[2 * (bit / 8)] >> (bit % 8)) & 1) << k;
            care |= static_cast<std::uint32_t>((event.bytes[2 * (bit / 8) + 1] >> (bit % 8)) & 1) << k;
        }
        return {value, care};
    }
    std::string If(int level) const { return trace::ExpressionText(setup.Level(level).ifCondition); }
    std::string Store(int level) const { return trace::ExpressionText(setup.Level(level).storeCondition); }

    analyzer::BoardCapabilities board;
    signals::SignalCatalogs catalogs;
    trace::TraceSetup setup;
    WizardAnswers answers;
    platform::RecordingMessageSink messages;
};

TEST(WizardValueParsing, FieldsAndPatterns) {
    platform::RecordingMessageSink messages;
    struct Case {
        const char* text;
        WizardValue value;
    };
    const std::uint64_t all = ~std::uint64_t{0};
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"1000", {true, false, 0x1000, all, 0, 0}},
        {" 12345678 ", {true, false, 0x12345678, all, 0, 0}},
        {"1x00", {true, false, 0x1000, ~std::uint64_t{0xF00}, 0, 0}},
        {"ABcd", {true, false, 0xABCD, all, 0, 0}},
        {"100 to 200", {false, true, 0x100, all, 0x200, all}},
        {"100To200", {false, true, 0x100, all, 0x200, all}},
        {"ffffffffffffffff", {true, false, all, all, 0, 0}},
        {"xx", {true, false, 0, ~std::uint64_t{0xFF}, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto parsed = trace::ParseWizardValue(c.text, messages);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.value) << c.text;
    }
    EXPECT_TRUE(messages.Messages().empty());
    for (const char* bad : {"10 0", "1g to 20", "100 to 2g0", "1g", "12345678123456781", "-5"}) {
        messages.Clear();
        EXPECT_FALSE(trace::ParseWizardValue(bad, messages).has_value()) << bad;
        EXPECT_EQ(messages.Messages(),
                  std::vector<std::string>{"Invalid value string '" + std::string(bad) + "'."});
    }
}

TEST_F(TraceWizardTest, PciMemoryWriteWithAddressAndData) {
    Board(kPci);
    answers.trigger = {WizardCycle::Memory, trace::kWrite, "1000", "12345678"};
    ASSERT_TRUE(Build());
    EXPECT_TRUE(messages.Messages().empty());

    EXPECT_EQ(If(0), "E1");
    EXPECT_EQ(setup.Level(0).thenGoto, 1);
    EXPECT_EQ(setup.Level(0).thenTrigger, 0);
    EXPECT_EQ(If(1), "E3");
    EXPECT_EQ(setup.Level(1).thenGoto, 1);
    EXPECT_EQ(setup.Level(1).thenTrigger, 1);
    EXPECT_EQ(setup.Level(1).elseGoto, 1);
    EXPECT_EQ(Store(0), "E5");
    EXPECT_EQ(Store(1), "E5");
    EXPECT_TRUE(setup.Level(2).storeCondition.IsNone());

    EXPECT_TRUE(Wants(1, "COMMAND", "Mem Wr"));
    EXPECT_TRUE(Wants(1, "ADR/DATA", "Address"));
    EXPECT_TRUE(Wants(1, "=<>", "="));
    EXPECT_EQ(Ad(1), std::make_pair(0x1000u, 0xFFFFFFFFu));
    EXPECT_TRUE(Wants(3, "COMMAND", "Mem Wr"));
    EXPECT_TRUE(Wants(3, "ADR/DATA", "Data"));
    EXPECT_TRUE(Wants(3, "=<>", "="));
    EXPECT_EQ(Ad(3), std::make_pair(0x12345678u, 0xFFFFFFFFu));
    // E2 and E4 are not used; the store event E5 (All, no address) matches every sample.
    EXPECT_FALSE(Event(2).HasCareBits());
    EXPECT_FALSE(Event(4).HasCareBits());
    EXPECT_FALSE(Event(5).HasCareBits());
}

TEST_F(TraceWizardTest, DontCareNibblesAndRanges) {
    Board(kPci);
    answers.trigger = {WizardCycle::Memory, trace::kRead, "1x00", ""};
    ASSERT_TRUE(Build());
    EXPECT_EQ(If(0), "E1");
    EXPECT_EQ(setup.Level(0).thenTrigger, 1);
    EXPECT_EQ(Ad(1), std::make_pair(0x1000u, 0xFFFFF0FFu));
    EXPECT_TRUE(Wants(1, "COMMAND", "Mem Rd"));

    answers.trigger = {WizardCycle::Io, trace::kBoth, "100 to 200", ""};
    ASSERT_TRUE(Build());
    EXPECT_EQ(If(0), "E1.E2");
    EXPECT_TRUE(Wants(1, "=<>", ">"));
    EXPECT_TRUE(Wants(2, "=<>", "<"));
    EXPECT_TRUE(Wants(1, "COMMAND", "I/O"));
    EXPECT_TRUE(Wants(2, "ADR/DATA", "Address"));
    EXPECT_EQ(Ad(1).first, 0x100u);
    EXPECT_EQ(Ad(2).first, 0x200u);
}

TEST_F(TraceWizardTest, AnInvalidFieldChangesNothing) {
    Board(kPci);
    setup.SetName("kept");
    setup.Level(3).occurs = 77;
    const trace::TraceSetup before = setup;
    for (auto field : {&trace::WizardAnswer::address, &trace::WizardAnswer::data}) {
        for (const char* bad : {"10 0", "1g to 20"}) {
            answers = trace::DefaultWizardAnswers(board);
            answers.store.*field = bad;
            messages.Clear();
            EXPECT_FALSE(Build());
            EXPECT_EQ(messages.Messages(),
                      std::vector<std::string>{"Invalid value string '" + std::string(bad) + "'."});
            EXPECT_TRUE(setup == before);
        }
    }
    // The first failure stops the wizard: the later fields are not looked at.
    answers.trigger.address = "zz";
    answers.store.data = "yy";
    messages.Clear();
    EXPECT_FALSE(Build());
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Invalid value string 'zz'."});
}

TEST_F(TraceWizardTest, PciProgramsAndStoreConditions) {
    Board(kPci);
    struct Case {
        const char* address;
        const char* data;
        const char* l1;
        const char* l2; // empty: one level
        const char* store;
    };
    const Case cases[] = {
        {"", "", "E1", "", "E5"},
        {"10", "", "E1", "", "E5"},
        {"10 to 20", "", "E1.E2", "", "E5.E6"},
        {"", "5", "E3", "", "E7"},
        {"", "5 to 6", "E3.E4", "", "E7.E8"},
        {"10", "5", "E1", "E3", "E5+E7"},
        {"10", "5 to 6", "E1", "E3.E4", "E7.E8+E5"},
        {"10 to 20", "5", "E1.E2", "E3", "E5.E6+E7"},
        {"10 to 20", "5 to 6", "E1.E2", "E3.E4", "E5.E6+E7.E8"},
    };
    for (const Case& c : cases) {
        answers.trigger = {WizardCycle::Configuration, trace::kRead, c.address, c.data};
        answers.store = {WizardCycle::Memory, trace::kBoth, c.address, c.data};
        ASSERT_TRUE(Build()) << c.address << "/" << c.data;
        EXPECT_EQ(If(0), c.l1) << c.address << "/" << c.data;
        const bool two = std::string(c.l2).size() > 0;
        EXPECT_EQ(setup.Level(0).thenGoto, two ? 1 : 0);
        EXPECT_EQ(setup.Level(0).thenTrigger, two ? 0 : 1);
        if (two) {
            EXPECT_EQ(If(1), c.l2);
        }
        EXPECT_EQ(Store(0), c.store);
        EXPECT_EQ(Store(1), two ? c.store : "None");
        // The store events follow the store answers.
        if (std::string(c.data).empty())
            EXPECT_TRUE(Wants(5, "COMMAND", "Mem"));
        else
            EXPECT_TRUE(Wants(7, "ADR/DATA", "Data"));
    }
}

TEST_F(TraceWizardTest, PciCycleCodes) {
    const int codes[3][3] = {{7, 8, 6}, {4, 5, 3}, {10, 11, 9}};
    for (int cycle = 0; cycle < 3; ++cycle)
        for (int direction = 0; direction < 3; ++direction)
            EXPECT_EQ(trace::WizardCycleCode({static_cast<WizardCycle>(cycle), direction, "", ""}, false),
                      codes[cycle][direction]);
    EXPECT_EQ(trace::WizardCycleCode({WizardCycle::All, trace::kWrite, "", ""}, false), 0);
    EXPECT_EQ(trace::WizardCycleCode({WizardCycle::Memory, trace::kVmeInterrupt, "", ""}, true), 2);
}

TEST_F(TraceWizardTest, VmeWithEmptyFieldsAndAll) {
    Board(kVme);
    EXPECT_EQ(answers.trigger.cycle, WizardCycle::Memory);
    EXPECT_EQ(answers.trigger.direction, trace::kVmeAll);
    ASSERT_TRUE(Build());
    EXPECT_EQ(If(0), "E1");
    EXPECT_EQ(setup.Level(0).thenGoto, 0);
    EXPECT_EQ(setup.Level(0).thenTrigger, 1);
    EXPECT_EQ(Store(0), "E3");
    EXPECT_TRUE(Wants(1, "COMMAND", "All"));
    EXPECT_TRUE(Wants(1, "=<>", "Any", 0));
    EXPECT_TRUE(Wants(1, "=<>", "Any", 1));
}

TEST_F(TraceWizardTest, KestrelTakesTheDirectionByName) {
    // Kestrel's command patterns are Read, Write, All: no Interrupt, and All in the third place.
    Board({analyzer::kKestrel, false, analyzer::kVme, 0});
    ASSERT_TRUE(Build());
    EXPECT_TRUE(Wants(1, "COMMAND", "All"));
    answers.trigger.direction = trace::kWrite;
    ASSERT_TRUE(Build());
    EXPECT_TRUE(Wants(1, "COMMAND", "Write"));
    answers.trigger.direction = trace::kVmeInterrupt;
    ASSERT_TRUE(Build());
    EXPECT_TRUE(Wants(1, "COMMAND", "All")); // nothing asked of the command
}

TEST_F(TraceWizardTest, VmeAddressAndDataShareTheEvents) {
    Board(kVme);
    answers.trigger = {WizardCycle::Memory, trace::kWrite, "1234", "10 to 20"};
    answers.store = {WizardCycle::Memory, trace::kRead, "8000", ""};
    ASSERT_TRUE(Build());
    EXPECT_EQ(If(0), "E1.E2");
    EXPECT_EQ(Store(0), "E3");
    for (int e : {1, 2}) {
        EXPECT_TRUE(Wants(e, "COMMAND", "Write"));
        EXPECT_TRUE(Wants(e, "=<>", "=", 0));
        EXPECT_EQ(Ad(e, 0), std::make_pair(0x1234u, 0xFFFFFFFFu));
    }
    EXPECT_TRUE(Wants(1, "=<>", ">", 1));
    EXPECT_TRUE(Wants(2, "=<>", "<", 1));
    EXPECT_EQ(Ad(1, 32).first, 0x10u);
    EXPECT_EQ(Ad(2, 32).first, 0x20u);
    EXPECT_TRUE(Wants(3, "COMMAND", "Read"));
    EXPECT_EQ(Ad(3, 0).first, 0x8000u);
    EXPECT_FALSE(Event(4).HasCareBits());
}

} // namespace
