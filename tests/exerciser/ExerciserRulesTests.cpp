// The rules a run follows before anything is sent: the range cut, the repeat count, the status lines,
// the data file tokens, the blocks' bytes and the capture limit.

#include "exerciser/CaptureBuffer.h"
#include "exerciser/DataFile.h"
#include "exerciser/ExerciserText.h"
#include "exerciser/MasterBlocks.h"
#include "exerciser/MasterCommand.h"
#include "exerciser/TargetSetup.h"
#include "exerciser/TransferRange.h"
#include "link/BoardModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace exerciser;
using Bytes = std::vector<std::uint8_t>;

analyzer::BoardCapabilities Pci() {
    return {2, false, 0, 32};
}

analyzer::BoardCapabilities VmeBoard() {
    return {1, true, 2, 32}; // demo mode on the VME bus
}

TEST(TransferCut, RangesCutIntoTransfersOfTheLimit) {
    struct Case {
        std::uint64_t start, end;
        std::uint32_t limit;
        int repeat;
        std::vector<Transfer> expected;
    };
    const Case cases[] = {
        {0x1000, 0x1000, 32, 1, {{0x1000, 1}}},
        {0, 0x40, 32, 1, {{0, 32}, {0x20, 32}, {0x40, 1}}},
        {0, 0x3F, 32, 3, {{0, 32}, {0x20, 32}, {0, 32}, {0x20, 32}, {0, 32}, {0x20, 32}}},
        {0, 0x1FF, 248, 1, {{0, 248}, {0xF8, 248}, {0x1F0, 16}}},
        {0x10, 0x0F, 32, 1, {}},
        // A range at the top of the address space ends when the address wraps, not never.
        {~0ull - 0x20, ~0ull, 32, 1, {{~0ull - 0x20, 32}, {~0ull, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutRange(c.start, c.end, c.limit, c.repeat), c.expected)
            << std::hex << c.start << ".." << c.end;
    EXPECT_EQ(NextTransferLength(0, ~0ull, 32), 32u);
}

TEST(TransferCut, RepeatTextReadsAsAtLeastOne) {
    const std::pair<const char*, int> cases[] = {
        {"3", 3},   {"1", 1}, {"0", 1},   {"-5", 1},
        {"abc", 1}, {"", 1},  {" 7x", 7}, {"99999999999", 2147483647}};
    for (const auto& [text, count] : cases)
        EXPECT_EQ(RepeatCount(text), count) << text;
}

TEST(TransferCut, FileLengthQuestionComparesTheWholeRange) {
    EXPECT_TRUE(RangeExceeds(0, 15, 10));
    EXPECT_FALSE(RangeExceeds(0, 15, 16));
    EXPECT_TRUE(RangeExceeds(0, ~0ull, 0xFFFFFFFF));
    EXPECT_EQ(RangeLengthLow(0, 15), 16u);
    EXPECT_EQ(FileLengthQuestion(10, 16),
              "Warning: File length of 10 is less than address length of 16. Zeros "
              "will be padded at the end of the file. Continue?");
}

TEST(MasterStatus, LinesInTheOrderOfTheTable) {
    struct Case {
        std::uint8_t status;
        bool final;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0x81, false, {"Pass"}},
        {0x71, true, {"No Device Select", "No Target Ack", "No Bus Grant", "Pass"}},
        {0x03, true, {}},
        {0x01, true, {"Pass"}},
        {0x42, true, {"No Device Select", "Fail"}},
        {0x09, true, {"Pass"}}, // bit 3 is not looked at
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MasterStatusFinal(c.status), c.final) << int(c.status);
        EXPECT_EQ(MasterStatusLines(c.status), c.lines) << int(c.status);
    }
}

TEST(DataFileRule, TokensGiveTheirLastTwoDigits) {
    const std::pair<std::string, Bytes> cases[] = {
        {"ab 5", {0xAB, 0x05}},
        {"1234", {0x34}},
        {"no digits here", {0x0D, 0x0E, 0x0E}}, // d, e and e are digits
        {"xyz ?? -- ghijk", {}},
        {"---\n+++\n", {}},
        {"ab 05 \r\nFF\n00 ", {0xAB, 0x05, 0xFF, 0x00}},
        {"x1y2z", {0x01, 0x02}},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(DataFile::Parse(text), bytes) << text;
}

TEST(MasterBlocks, SetupBlockCarriesTheChoicesAndTheFirstTransfer) {
    MasterCommand command;
    command.addressSpace = 1;
    command.addressSize = 3;
    command.start = 0x1122334455667788;
    command.dataSize = 1;
    command.dataCycle = 1;
    command.dataType = 2;
    command.addressModifier = 0x3D;
    command.busRequestLevel = 4;
    const Bytes pci = MasterSetupBlock(command, Pci(), 32, ValueData(0xA1A2A3A4A5A6A7A8));
    ASSERT_EQ(pci.size(), 48u);
    EXPECT_EQ(Bytes(pci.begin(), pci.begin() + 15),
              (Bytes{1, 3, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 32, 1, 1, 2, 0xA8}));
    EXPECT_EQ(pci[21], 0xA1);
    EXPECT_EQ(pci[22], 0);
    EXPECT_EQ(pci[46], 0);
    EXPECT_EQ(pci[47], 0);
    const Bytes vme = MasterSetupBlock(command, VmeBoard(), 1, {});
    EXPECT_EQ(vme[46], 0x3D);
    EXPECT_EQ(vme[47], 4);
    command.addressSpace = -1;
    EXPECT_EQ(MasterSetupBlock(command, Pci(), 1, {})[0], 0);
}

TEST(MasterBlocks, ControlCodesAndRecords) {
    const std::pair<int, int> codes[] = {{0, 1}, {1, 2}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {-1, 0}};
    for (const auto& [command, code] : codes)
        EXPECT_EQ(MasterControlCode(command), code) << command;
    EXPECT_EQ(MasterAddressRecord(0x0102, 17), (Bytes{2, 1, 0, 0, 0, 0, 0, 0, 17}));
    MasterCommand command;
    command.tag = 0x1F, command.busNumber = 0xAB, command.deviceNumber = 3, command.functionNumber = 7;
    EXPECT_EQ(MasterAttributeBlock(command), (Bytes{0x1F, 0xAB, 3, 7}));
}

TEST(MasterBlocks, FileDataAdvanceThirtyTwoBytesAtATime) {
    Bytes file(40);
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>(i + 1);
    std::uint32_t position = 0;
    const auto first = NextFileData(file, position);
    EXPECT_EQ(first[31], 32);
    EXPECT_EQ(position, 32u);
    const auto second = NextFileData(file, position);
    EXPECT_EQ(second[7], 40);
    EXPECT_EQ(second[8], 0);
    EXPECT_EQ(position, 40u);
    EXPECT_EQ(NextFileData(file, position)[0], 0);
}

TEST(TargetBlocks, SetupBytesFollowTheFields) {
    TargetSetup setup;
    setup.addressModifier = 0x3D;
    EXPECT_EQ(TargetSetupBlock(setup, VmeBoard())[9], 0xF4);
    setup.addressSpace = 2;
    EXPECT_EQ(TargetSetupBlock(setup, Pci())[9], 0x02);
    setup.waitStates = 15;
    setup.response = 2;
    setup.dataSize = 3;
    EXPECT_EQ(TargetSetupBlock(setup, Pci())[10], 0xFB);
    setup.enableTarget = true;
    setup.command = static_cast<int>(TargetCommand::Write);
    EXPECT_EQ(TargetSetupBlock(setup, Pci())[11], 0x82);
    setup.busStart = 0x0807060504030201;
    setup.windowLength = 13;
    const Bytes block = TargetSetupBlock(setup, Pci());
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 9), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 13}));
    setup.windowLength = -1, setup.dataSize = -1, setup.response = -1, setup.waitStates = -1,
    setup.command = -1;
    setup.enableTarget = false;
    const Bytes none = TargetSetupBlock(setup, Pci());
    EXPECT_EQ(none[8], 0);
    EXPECT_EQ(none[10], 0);
    EXPECT_EQ(none[11], 0);
}

TEST(TargetBlocks, WriteBlocksRepeatTheValueOrTakeTheFile) {
    std::uint32_t position = 0;
    const Bytes value = TargetWriteBlock({}, position, 0x1122334455667788);
    ASSERT_EQ(value.size(), 248u);
    for (std::size_t i = 0; i < value.size(); i += 8)
        ASSERT_EQ(Bytes(value.begin() + i, value.begin() + i + 8),
                  (Bytes{0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
    const Bytes file(300, 0x5A);
    const Bytes first = TargetWriteBlock(file, position, 0);
    EXPECT_EQ(position, 248u);
    const Bytes second = TargetWriteBlock(file, position, 0);
    EXPECT_EQ(position, 300u);
    EXPECT_EQ(second[51], 0x5A);
    EXPECT_EQ(second[52], 0);
    const Bytes header = TargetDataHeader([] {
        TargetSetup s;
        s.dataValue = 0x0102;
        s.dataType = 1;
        return s;
    }());
    EXPECT_EQ(header, (Bytes{2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(Capture, KeepsWholeTransfersUpToTheLimit) {
    CaptureBuffer capture;
    const Bytes transfer(32, 0xEE);
    EXPECT_FALSE(capture.Append(transfer.data(), 32)); // not started
    capture.Start();
    int kept = 0;
    for (int i = 0; i < 6300; ++i)
        kept += capture.Append(transfer.data(), 32);
    EXPECT_EQ(kept, 6250);
    EXPECT_EQ(capture.Length(), CaptureBuffer::kCapacity);
    CaptureBuffer uneven;
    uneven.Start();
    for (int i = 0; i < 6700; ++i)
        uneven.Append(transfer.data(), 30);
    EXPECT_EQ(uneven.Length(), 6666u * 30);
    EXPECT_FALSE(uneven.Append(transfer.data(), 21));
    EXPECT_TRUE(uneven.Append(transfer.data(), 20));
}

TEST(ValueFields, TextsAndChoices) {
    EXPECT_EQ(ValueFieldText(0x1122334455667788, 64), "11223344 55667788");
    EXPECT_EQ(ValueFieldText(0x0D, 6), "0D");
    EXPECT_EQ(ValueFieldText(5, 3), "5");
    EXPECT_EQ(ValueFieldText(0x123456789, 36), "1 23456789");
    EXPECT_EQ(MasterChoices::Commands(Pci()).size(), 5u);
    EXPECT_EQ(MasterChoices::Commands({2, false, 1, 64}).back(), "Split Completion");
    EXPECT_EQ(MasterChoices::AddressSpaces({13, false, 9, 32})[2], "Alt");
    EXPECT_EQ(BusRequestSelection(0x08), 3);
    EXPECT_EQ(BusRequestSelection(0x0A), 1);
    EXPECT_EQ(BusRequestSelection(0x00), -1);
    EXPECT_EQ(BusRequestSelection(0x10), -1);
    EXPECT_EQ(BusRequestMask(-1, 0x10), 0x10u);
    EXPECT_EQ(BusRequestMask(2, 1), 4u);
    EXPECT_EQ(TargetChoices::WindowBytes(0), 0u);
    EXPECT_EQ(TargetChoices::WindowBytes(1), 1u);
    EXPECT_EQ(TargetChoices::WindowBytes(24), 8u * 1024 * 1024);
}

} // namespace
