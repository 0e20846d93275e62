/*
 * Checks the two halves of running a link command: CommandSet turns the caller's parameters into
 * an address, a length and a data block, and CommandStateTable gives the protocol states the
 * command passes through. FunctionOf then ties a sending state to the function code in its frame.
 * SetUp reads the caller's parameters before it overwrites them, so the same fields mean different
 * things before and after the call.
 */
#include "link/BoardModel.h"
#include "link/BusConfig.h"
#include "link/CommandSet.h"
#include "link/CommandStateTable.h"
#include "link/ProtocolState.h"

#include <gtest/gtest.h>

using analyzer::CommandSet;
using analyzer::CommandStateTable;
using analyzer::LinkCommand;
using Id = analyzer::LinkCommandId;
using S = analyzer::ProtocolState;

namespace {

TEST(CommandStateTable, HasOneRowPerStepOfEveryCommandAndEndsWithAZeroRow) {
    const auto& rows = CommandStateTable::Instance().Rows();
    // 303 steps of the 52 commands, then the all-zero terminator.
    ASSERT_EQ(rows.size(), 304u);
    EXPECT_EQ(analyzer::Number(rows.back().command), 0u);
    EXPECT_EQ(rows.back().state, S::Start);
    EXPECT_EQ(rows.back().next, S::Start);
    // Each command number needs a row that leads out of Start, or the command would have no first
    // step.
    for (std::uint32_t command = 1; command <= 52; ++command)
        EXPECT_NE(CommandStateTable::Instance().Next(static_cast<Id>(command), S::Start), S::Start)
            << command;
    // Start as the answer means that no step was found: 53 lies past the last command, and Id{}
    // has the number of the terminator row.
    EXPECT_EQ(CommandStateTable::Instance().Next(static_cast<Id>(53), S::Start), S::Start);
    EXPECT_EQ(CommandStateTable::Instance().Next(Id{}, S::Start), S::Start);
}

TEST(CommandStateTable, SequencesOfEachCommandShape) {
    // The states by their numbers, as the command table lists them.
    auto numbers = [](Id command) {
        std::vector<std::uint32_t> states;
        for (S state : CommandStateTable::Instance().Sequence(command))
            states.push_back(analyzer::Number(state));
        return states;
    };
    using Seq = std::vector<std::uint32_t>;
    // States 1 to 5 are a lead-in shared by the commands that move a block. State 5 then goes on
    // to 6, 8, 11 or others depending on the command, which is why Next needs the command as well
    // as the state.
    EXPECT_EQ(numbers(Id::LoadFirmwareRecord), (Seq{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(numbers(Id::ChangeBaudRate), (Seq{1, 2, 3, 4, 5, 8, 9, 10}));
    EXPECT_EQ(numbers(Id::ReadBlock), (Seq{1, 2, 3, 4, 5, 11}));
    EXPECT_EQ(numbers(Id::ReadSamplesBeforeTrigger), (Seq{1, 2, 3, 4, 5, 12}));
    EXPECT_EQ(numbers(Id::ReadSamplesFromTrigger), (Seq{1, 2, 3, 4, 5, 13}));
    EXPECT_EQ(numbers(Id::WriteTraceLevels), (Seq{1, 2, 3, 4, 5, 14, 15}));
    // Commands without a block skip the lead-in and go straight to their one sending state, here
    // 18, which carries function code 11.
    EXPECT_EQ(numbers(Id::StartCapture), (Seq{18}));
    EXPECT_EQ(numbers(Id::StartSearch), (Seq{20}));
    EXPECT_EQ(numbers(Id::StopStimulus), (Seq{32}));
    EXPECT_EQ(numbers(Id::WriteStimulusLevels), (Seq{1, 2, 3, 4, 5, 16, 17}));
    EXPECT_EQ(numbers(Id::ReadPowerZoomFirst), (Seq{1, 2, 3, 4, 5, 33}));
    EXPECT_EQ(numbers(Id::ReadPowerZoomSecond), (Seq{1, 2, 3, 4, 5, 34}));
    EXPECT_EQ(numbers(Id::ReadTargetMemory), (Seq{1, 2, 3, 4, 5, 35}));
    EXPECT_EQ(numbers(Id::WriteTargetMemory), (Seq{1, 2, 3, 4, 5, 36, 15}));
    EXPECT_EQ(numbers(Id::StartBackplaneTest), (Seq{37}));
    EXPECT_EQ(numbers(Id::StopBackplaneTest), (Seq{38}));
    EXPECT_EQ(numbers(Id::KeepAlive), (Seq{1}));
}

// The function code each state's Execute frame carries, as the wire format lists them; the address,
// count and data states carry none.
TEST(ProtocolState, FunctionCodesOfTheSendingStates) {
    // Codes neither follow the state numbers nor identify a state: 8, 14 and 16 all carry 2, so a
    // state cannot be recovered from its code.
    const std::pair<std::uint32_t, int> codes[] = {
        {6, 30},  {8, 2},   {10, 29}, {11, 1},  {12, 3},  {13, 5},  {14, 2},  {16, 2},  {18, 11}, {19, 12},
        {20, 13}, {21, 15}, {22, 16}, {23, 17}, {24, 18}, {25, 21}, {26, 22}, {27, 19}, {28, 20}, {29, 23},
        {30, 24}, {31, 25}, {32, 26}, {33, 35}, {34, 36}, {35, 9},  {36, 10}, {37, 39}, {38, 40}};
    for (auto [state, code] : codes) {
        const auto function = analyzer::FunctionOf(static_cast<S>(state));
        // The result is empty for states without a code, so it has to be checked before it is
        // dereferenced.
        ASSERT_TRUE(function) << state;
        EXPECT_EQ(analyzer::Code(*function), code) << state;
    }
    for (std::uint32_t state : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 9u, 15u, 17u, 39u})
        EXPECT_FALSE(analyzer::FunctionOf(static_cast<S>(state))) << state;
}

// Builds a command as a caller hands it to SetUp: the parameters hold the caller's values and the
// block is not yet made.
LinkCommand Prepared(Id id, std::uint32_t p0, std::uint32_t p1, std::vector<std::uint8_t> bytes = {}) {
    LinkCommand command;
    command.command = id;
    command.param[0] = p0;
    command.param[1] = p1;
    command.bytes = std::move(bytes);
    return command;
}

TEST(CommandSet, FixedAddressesLengthsAndBlocks) {
    CommandSet set;
    LinkCommand search = Prepared(Id::WriteSearchSample, 513, 1);
    set.SetUp(search);
    EXPECT_EQ(search.block, (std::vector<std::uint8_t>{2, 1, 2, 0}));
    EXPECT_EQ(search.param[0], 441u);
    EXPECT_EQ(search.param[1], 4u);

    // The rate goes in as param[0] and is replaced there by the address 15; SetUp fills param[2]
    // as well.
    LinkCommand baud = Prepared(Id::ChangeBaudRate, 57600, 0);
    set.SetUp(baud);
    EXPECT_EQ(baud.param[0], 15u);
    EXPECT_EQ(baud.param[1], 1u);
    EXPECT_EQ(baud.param[2], 4u);

    // The block is one byte long, so 0x1FF is cut to its low byte 0xFF.
    LinkCommand control = Prepared(Id::WriteMasterControl, 0x1FF, 0);
    set.SetUp(control);
    EXPECT_EQ(control.block, (std::vector<std::uint8_t>{0xFF}));
    EXPECT_EQ(control.param[0], 800u);

    // The values run from 1 to 48, so a copied byte can never be mistaken for zero padding.
    std::vector<std::uint8_t> source(48);
    for (int i = 0; i < 48; ++i)
        source[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    LinkCommand master = Prepared(Id::WriteMasterSetup, 0, 0, source);
    set.SetUp(master);
    EXPECT_EQ(master.block, source);
    EXPECT_EQ(master.param[0], 802u);
    EXPECT_EQ(master.param[1], 48u);
    // Fewer bytes than the fixed length are padded with zeros, more are cut.
    LinkCommand shortId = Prepared(Id::WriteComplianceTestId, 0, 0, {7, 8});
    set.SetUp(shortId);
    EXPECT_EQ(shortId.block, (std::vector<std::uint8_t>{7, 8, 0, 0}));
    LinkCommand longId = Prepared(Id::WriteComplianceTestId, 0, 0, source);
    set.SetUp(longId);
    EXPECT_EQ(longId.block, (std::vector<std::uint8_t>{1, 2, 3, 4}));

    // Here the caller chooses both address and length: 0x123 stays in param[0], and the count 3
    // cuts the 48 source bytes to three.
    LinkCommand target = Prepared(Id::WriteTargetMemory, 0x123, 3, source);
    set.SetUp(target);
    EXPECT_EQ(target.block, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(target.param[0], 0x123u);

    // Code 2 for k2eSst plus 0x04, 0x10 and 0x80 for the three flags gives 0x96; the frequency 300
    // wraps to 44.
    analyzer::BusConfig bus{analyzer::k2eSst, 1, 1, 300, 1};
    LinkCommand busWrite = Prepared(Id::WriteBusConfig, 0, 0);
    busWrite.buildBlock = analyzer::BusConfigBuilder(bus);
    set.SetUp(busWrite);
    EXPECT_EQ(busWrite.block, (std::vector<std::uint8_t>{0x96, 300 % 256}));
    EXPECT_EQ(busWrite.param[0], 18u);
}

TEST(CommandSet, BuildersGetTheCallersParametersAndBlocksKeepTheCommandsLength) {
    CommandSet set;
    // With neither bytes nor a builder the block still gets its full length, filled with zeros.
    LinkCommand unregistered = Prepared(Id::WriteStimulusPatterns, 0, 0);
    set.SetUp(unregistered);
    EXPECT_EQ(unregistered.block, std::vector<std::uint8_t>(480, 0));

    std::uint32_t seenP0 = 0;
    LinkCommand stimulus = Prepared(Id::WriteStimulusPatterns, 77, 0);
    // The builder must run before SetUp stores the address, since it needs the caller's 77 and not
    // the 930 that replaces it.
    stimulus.buildBlock = [&](const LinkCommand& c) {
        seenP0 = c.param[0];
        return std::vector<std::uint8_t>(450, 0xAA);
    };
    set.SetUp(stimulus);
    EXPECT_EQ(seenP0, 77u);
    // The builder's 450 bytes end at index 449 and zeros fill 450 to 479. The size is asserted
    // first because the checks below index up to the last byte.
    ASSERT_EQ(stimulus.block.size(), 480u);
    EXPECT_EQ(stimulus.block[449], 0xAA);
    EXPECT_EQ(stimulus.block[450], 0);
    EXPECT_EQ(stimulus.block[479], 0);
    EXPECT_EQ(stimulus.param[0], 930u);
    EXPECT_EQ(stimulus.param[1], 480u);
}

} // namespace
