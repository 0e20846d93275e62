#include "link/BoardModel.h"
#include "link/BusConfig.h"
#include "link/CommandSet.h"
#include "link/CommandStateTable.h"

#include <gtest/gtest.h>

using analyzer::CommandSet;
using analyzer::CommandStateTable;
using analyzer::LinkCommand;

namespace {

TEST(CommandStateTable, HasOneRowPerStepOfEveryCommandAndEndsWithAZeroRow) {
    const auto& rows = CommandStateTable::Instance().Rows();
    // 303 steps of the 52 commands, then the all-zero terminator.
    ASSERT_EQ(rows.size(), 304u);
    EXPECT_EQ(rows.back().command, 0u);
    EXPECT_EQ(rows.back().state, 0u);
    EXPECT_EQ(rows.back().next, 0u);
    for (std::uint32_t command = 1; command <= 52; ++command)
        EXPECT_NE(CommandStateTable::Instance().Next(command, 0), 0u) << command;
    EXPECT_EQ(CommandStateTable::Instance().Next(53, 0), 0u);
    EXPECT_EQ(CommandStateTable::Instance().Next(0, 0), 0u);
}

TEST(CommandStateTable, SequencesOfEachCommandShape) {
    using Seq = std::vector<std::uint32_t>;
    const auto& table = CommandStateTable::Instance();
    EXPECT_EQ(table.Sequence(1), (Seq{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(table.Sequence(2), (Seq{1, 2, 3, 4, 5, 8, 9, 10}));
    EXPECT_EQ(table.Sequence(3), (Seq{1, 2, 3, 4, 5, 11}));
    EXPECT_EQ(table.Sequence(4), (Seq{1, 2, 3, 4, 5, 12}));
    EXPECT_EQ(table.Sequence(5), (Seq{1, 2, 3, 4, 5, 13}));
    EXPECT_EQ(table.Sequence(6), (Seq{1, 2, 3, 4, 5, 14, 15}));
    EXPECT_EQ(table.Sequence(9), (Seq{18}));
    EXPECT_EQ(table.Sequence(14), (Seq{20}));
    EXPECT_EQ(table.Sequence(35), (Seq{32}));
    EXPECT_EQ(table.Sequence(39), (Seq{1, 2, 3, 4, 5, 33}));
    EXPECT_EQ(table.Sequence(40), (Seq{1, 2, 3, 4, 5, 34}));
    EXPECT_EQ(table.Sequence(46), (Seq{1, 2, 3, 4, 5, 35}));
    EXPECT_EQ(table.Sequence(47), (Seq{1, 2, 3, 4, 5, 36, 15}));
    EXPECT_EQ(table.Sequence(48), (Seq{37}));
    EXPECT_EQ(table.Sequence(49), (Seq{38}));
    EXPECT_EQ(table.Sequence(52), (Seq{1}));
}

TEST(CommandSet, BaudCodes) {
    const std::pair<std::uint32_t, int> cases[] = {{9600, 0},  {19200, 1},  {28800, 2},  {38400, 3},
                                                   {57600, 4}, {115200, 5}, {750000, 6}, {12345, 0}};
    for (auto [rate, code] : cases)
        EXPECT_EQ(CommandSet::BaudCode(rate), code) << rate;
    EXPECT_EQ(CommandSet::RateOfBaudCode(4), 57600u);
    EXPECT_EQ(CommandSet::RateOfBaudCode(0), 9600u);
}

LinkCommand Prepared(std::uint32_t number, std::uint32_t p0, std::uint32_t p1, void* data = nullptr) {
    LinkCommand command;
    command.command = number;
    command.param[0] = p0;
    command.param[1] = p1;
    command.data = data;
    return command;
}

TEST(CommandSet, FixedAddressesLengthsAndBlocks) {
    CommandSet set;
    LinkCommand search = Prepared(11, 513, 1);
    set.SetUp(search);
    EXPECT_EQ(search.block, (std::vector<std::uint8_t>{2, 1, 2, 0}));
    EXPECT_EQ(search.param[0], 441u);
    EXPECT_EQ(search.param[1], 4u);

    LinkCommand baud = Prepared(2, 57600, 0);
    set.SetUp(baud);
    EXPECT_EQ(baud.param[0], 15u);
    EXPECT_EQ(baud.param[1], 1u);
    EXPECT_EQ(baud.param[2], 4u);

    LinkCommand control = Prepared(30, 0x1FF, 0);
    set.SetUp(control);
    EXPECT_EQ(control.block, (std::vector<std::uint8_t>{0xFF}));
    EXPECT_EQ(control.param[0], 800u);

    std::uint8_t source[48];
    for (int i = 0; i < 48; ++i)
        source[i] = static_cast<std::uint8_t>(i + 1);
    LinkCommand master = Prepared(28, 0, 0, source);
    set.SetUp(master);
    EXPECT_EQ(master.block, std::vector<std::uint8_t>(source, source + 48));
    EXPECT_EQ(master.param[0], 802u);
    EXPECT_EQ(master.param[1], 48u);

    LinkCommand target = Prepared(47, 0x123, 3, source);
    set.SetUp(target);
    EXPECT_EQ(target.block, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(target.param[0], 0x123u);

    analyzer::BusConfig bus{analyzer::k2eSst, 1, 1, 300, 1};
    LinkCommand busWrite = Prepared(41, 0, 0, &bus);
    set.SetUp(busWrite);
    EXPECT_EQ(busWrite.block, (std::vector<std::uint8_t>{0x96, 300 % 256}));
    EXPECT_EQ(busWrite.param[0], 18u);
}

TEST(CommandSet, BuildersGetTheCallersParametersAndBlocksKeepTheCommandsLength) {
    CommandSet set;
    LinkCommand unregistered = Prepared(37, 0, 0);
    set.SetUp(unregistered);
    EXPECT_EQ(unregistered.block, std::vector<std::uint8_t>(480, 0));

    std::uint32_t seenP0 = 0;
    set.RegisterBuilder(37, [&](const LinkCommand& c) {
        seenP0 = c.param[0];
        return std::vector<std::uint8_t>(450, 0xAA);
    });
    LinkCommand stimulus = Prepared(37, 77, 0);
    set.SetUp(stimulus);
    EXPECT_EQ(seenP0, 77u);
    ASSERT_EQ(stimulus.block.size(), 480u);
    EXPECT_EQ(stimulus.block[449], 0xAA);
    EXPECT_EQ(stimulus.block[450], 0);
    EXPECT_EQ(stimulus.block[479], 0);
    EXPECT_EQ(stimulus.param[0], 930u);
    EXPECT_EQ(stimulus.param[1], 480u);
}

} // namespace
