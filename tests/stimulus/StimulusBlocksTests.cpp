#include "StimulusFixture.h"

#include "stimulus/StimulusBlocks.h"
#include "trace/EventPattern.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using stimulus::StimulusBlocks;

class StimulusBlocksTest : public ::testing::Test {
protected:
    void SetUp() override { catalogs.BuildCatalogs(stimulustest::OspreyPci()); }
    signals::SignalCatalogs catalogs;
};

TEST_F(StimulusBlocksTest, LevelEntries) {
    stimulus::CStimulusDoc doc(catalogs, stimulustest::OspreyPci());
    doc.SetIfCondition(1, trace::ParseExpression("E5"));
    doc.SetOccurs(1, 256);
    doc.SetThenAction(1, {3, 10, 2});
    doc.SetElseAction(1, {15, 7, 7}); // the Else duration and wait are not sent
    doc.SetStimulusNumber(1, 3);
    doc.SetIfCondition(2, trace::EventExpression::All());
    doc.SetIfCondition(3, trace::EventExpression::None());
    // Only the first token of a longer condition counts.
    doc.SetIfCondition(4, trace::ParseExpression("E2.E3"));

    const Bytes block = StimulusBlocks::LevelBlock(doc.Sequencer());
    ASSERT_EQ(block.size(), 80u);
    EXPECT_EQ(Bytes(block.begin() + 5, block.begin() + 10), (Bytes{0x35, 0xF3, 0x00, 0x0A, 0x02}));
    EXPECT_EQ(block[10] & 0x0F, 15);
    EXPECT_EQ(block[15] & 0x0F, 0);
    EXPECT_EQ(block[20] & 0x0F, 2);
    // SL1 as reset: S1, If All, Then and Else Goto SL1, Occurs 1.
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 5), (Bytes{0x1F, 0x00, 0x01, 0x01, 0x01}));
    EXPECT_EQ(Bytes(block.begin() + 75, block.end()), Bytes(5, 0));
}

TEST_F(StimulusBlocksTest, PatternSlotsCarryLevelsAndDrivenBits) {
    stimulus::CStimulusDoc doc(catalogs, stimulustest::OspreyPci());
    stimulustest::Want(doc.Patterns(), 0, "AD", 0, 8, 0xA5); // S1 drives AD[7:0]
    stimulustest::Want(doc.Patterns(), 14, "AD", 8, 4, 0x3); // S15 drives AD[11:8]
    const Bytes block = StimulusBlocks::PatternBlock(doc.Patterns());
    ASSERT_EQ(block.size(), 480u);
    EXPECT_EQ(block[0], 0xA5);
    EXPECT_EQ(block[1], 0xFF);
    EXPECT_EQ(Bytes(block.begin() + 2, block.begin() + 30), Bytes(28, 0));
    EXPECT_EQ(block[14 * 30 + 2], 0x03);
    EXPECT_EQ(block[14 * 30 + 3], 0x0F);
    EXPECT_EQ(Bytes(block.begin() + 450, block.end()), Bytes(30, 0)); // slot 15
    EXPECT_EQ(Bytes(block.begin() + 30, block.begin() + 420), Bytes(390, 0));
}

TEST_F(StimulusBlocksTest, KestrelsEventsBeyondTheFourthAreZero) {
    const analyzer::BoardCapabilities kestrel{analyzer::kKestrel, false, analyzer::kVme, 0};
    catalogs.BuildCatalogs(kestrel);
    stimulus::CStimulusDoc doc(catalogs, kestrel);
    // Every event bit of every signal cared for, even those past the fourth event.
    for (auto& signal : doc.Events())
        for (std::uint32_t e = 0; e < 32; ++e)
            signal->SetMaskBit(e, true);
    const Bytes block = StimulusBlocks::EventBlock(doc.Events(), doc.EventCount());
    ASSERT_EQ(block.size(), 240u);
    EXPECT_EQ(Bytes(block.begin() + 120, block.end()), Bytes(120, 0));
    EXPECT_NE(Bytes(block.begin(), block.begin() + 30), Bytes(30, 0));
}

TEST_F(StimulusBlocksTest, BuildersKeepTheirCopy) {
    stimulus::CStimulusDoc doc(catalogs, stimulustest::OspreyPci());
    const auto builder = StimulusBlocks::LevelBuilder(doc.Sequencer());
    const Bytes before = StimulusBlocks::LevelBlock(doc.Sequencer());
    doc.SetStimulusNumber(0, 7);
    analyzer::LinkCommand command;
    EXPECT_EQ(builder(command), before);
}

} // namespace
