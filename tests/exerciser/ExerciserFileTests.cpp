// The master and target files: what is written per board, and how a file read on another board keeps
// or drops its fields.

#include "exerciser/CMasterDoc.h"
#include "exerciser/CTargetDoc.h"
#include "exerciser/MasterFile.h"
#include "exerciser/TargetFile.h"
#include "platform/RecordingMessageSink.h"
#include "records/RecordFileReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace exerciser;
using analyzer::BoardCapabilities;

const BoardCapabilities kPci{2, false, 0, 32};
const BoardCapabilities kPciX{2, false, 1, 64};
const BoardCapabilities kVme{5, false, 2, 32}; // Falcon

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ExerciserFileTest : public ::testing::Test {
protected:
    // Reads a master file made of `lines` (after the header) on `board`, starting from `command`.
    bool ReadMaster(const std::string& lines, const BoardCapabilities& board, MasterCommand& command,
                    const std::string& header = "\"FileType\",\"Master File\"\r\n\"Version\",\"1.0\"\r\n") {
        records::RecordFileReader reader(records::kMasterFile);
        reader.OpenBytes(header + lines);
        return MasterFile::Read(reader, board, command, messages);
    }
    std::filesystem::path Path(const char* name) const { return folder.Path() / name; }

    testsupport::TempFolder folder;
    platform::RecordingMessageSink messages;
};

TEST_F(ExerciserFileTest, MasterFileOfAPciBoardHoldsTheRecordsInOrder) {
    MasterCommand command;
    command.end = 0xFF;
    command.dataFile = "/tmp/data.dat";
    ASSERT_TRUE(MasterFile::Write(command, kPci, Path("a.mst"), messages));
    EXPECT_EQ(Slurp(Path("a.mst")),
              "\"FileType\",\"Master File\"\r\n\"Version\",\"1.0\"\r\n"
              "\"AddressSpace\",\"Memory\"\r\n\"AddressSize\",\"32 bit\"\r\n"
              "\"AddressStart\",0000000000000000\r\n\"AddressEnd\",\"00000000000000ff\"\r\n"
              "\"DataSize\",\"32 bit\"\r\n\"DataCycle\",\"Single\"\r\n"
              "\"DataType\",\"Value\"\r\n\"DataValue\",0000000000000000\r\n"
              "\"DataFilename\",\"/tmp/data.dat\"\r\n\"Command\",\"Read\"\r\n"
              "\"Repeat\",1\r\n");
}

TEST_F(ExerciserFileTest, MasterFileRoundTripsOnEachBoardKind) {
    for (const BoardCapabilities& board : {kPci, kPciX, kVme}) {
        MasterCommand command;
        command.command = board.IsPciXMode() ? 5 : 2;
        command.repeat = "12";
        command.addressSpace = 1;
        command.addressSize = 3;
        command.start = 0x0123456789ABCDEF;
        command.end = 0xFEDCBA9876543210;
        command.dataSize = 0;
        command.dataCycle = 1;
        command.dataType = 1;
        command.dataValue = 0x55AA;
        command.dataFile = "with, comma.dat";
        if (board.IsPciXMode())
            command.tag = 0x1F, command.busNumber = 0x80, command.deviceNumber = 9,
            command.functionNumber = 7;
        if (board.IsVmeFamily())
            command.addressModifier = 0x3D, command.busRequestLevel = 4;
        ASSERT_TRUE(MasterFile::Write(command, board, Path("r.mst"), messages));
        MasterCommand read;
        read.repeat = "x";
        ASSERT_TRUE(MasterFile::Read(Path("r.mst"), board, read, messages));
        EXPECT_EQ(read, command) << board.BusMode();
    }
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ExerciserFileTest, HiddenRecordsStayWithTheirBoard) {
    MasterCommand pciX;
    pciX.tag = 3, pciX.busNumber = 4, pciX.deviceNumber = 5, pciX.functionNumber = 6;
    ASSERT_TRUE(MasterFile::Write(pciX, kPciX, Path("x.mst"), messages));
    // On a PCI board the attribute records are not used: the fields keep what they held.
    MasterCommand onPci;
    onPci.tag = 9;
    ASSERT_TRUE(MasterFile::Read(Path("x.mst"), kPci, onPci, messages));
    EXPECT_EQ(onPci.tag, 9u);
    EXPECT_EQ(onPci.busNumber, 0u);

    // A PCI file in PCI-X mode sets the four attributes to 0.
    ASSERT_TRUE(MasterFile::Write(MasterCommand{}, kPci, Path("p.mst"), messages));
    MasterCommand onPciX = pciX;
    ASSERT_TRUE(MasterFile::Read(Path("p.mst"), kPciX, onPciX, messages));
    EXPECT_EQ(onPciX.tag + onPciX.busNumber + onPciX.deviceNumber + onPciX.functionNumber, 0u);

    // A VME file on PCI keeps the space record and ignores AM and bus request level.
    MasterCommand vme;
    vme.addressSpace = 2;
    vme.addressModifier = 0x39;
    vme.busRequestLevel = 8;
    ASSERT_TRUE(MasterFile::Write(vme, kVme, Path("v.mst"), messages));
    MasterCommand vmeOnPci;
    ASSERT_TRUE(MasterFile::Read(Path("v.mst"), kPci, vmeOnPci, messages));
    EXPECT_EQ(vmeOnPci.addressSpace, 2);
    EXPECT_EQ(vmeOnPci.addressModifier, 0x0Du);
    EXPECT_EQ(vmeOnPci.busRequestLevel, 1u);

    // Split Completion outside PCI-X mode selects no command.
    MasterCommand split;
    split.command = 5;
    ASSERT_TRUE(MasterFile::Write(split, kPciX, Path("s.mst"), messages));
    MasterCommand splitOnPci;
    ASSERT_TRUE(MasterFile::Read(Path("s.mst"), kPci, splitOnPci, messages));
    EXPECT_EQ(splitOnPci.command, -1);
}

TEST_F(ExerciserFileTest, MasterValuesAndChoicesFromOddTexts) {
    MasterCommand command;
    ASSERT_TRUE(
        ReadMaster("AddressStart,12\r\nAddressSize,128 bit\r\nAddressEnd,\"  0x\"\r\nDataValue,zz11\r\n"
                   "Command,write\r\nRepeat,\"\"\r\n",
                   kPci, command));
    EXPECT_EQ(command.start, 0x1200000000000000u);
    EXPECT_EQ(command.addressSize, 0); // 8 bit
    EXPECT_EQ(command.end, 0u);
    EXPECT_EQ(command.dataValue, 0x0011000000000000u);
    EXPECT_EQ(command.command, 0); // an unknown text selects the first entry
    EXPECT_EQ(command.repeat, "");
    EXPECT_EQ(command.dataSize, 0); // no record: the first entry

    const std::pair<const char*, std::uint32_t> levels[] = {
        {"08", 8}, {"00", 0}, {"-1", 0xFFFFFFFF}, {"x", 0}};
    for (const auto& [text, mask] : levels) {
        MasterCommand vme;
        ASSERT_TRUE(ReadMaster(std::string("BusRequestLevel,\"") + text + "\"\r\nAddressModifier,\"13d\"\r\n",
                               kVme, vme));
        EXPECT_EQ(vme.busRequestLevel, mask) << text;
        EXPECT_EQ(vme.addressModifier, 0x3Du);
    }
}

TEST_F(ExerciserFileTest, WrongHeaderLeavesTheCommandAsItWas) {
    MasterCommand command;
    command.start = 77;
    EXPECT_FALSE(
        ReadMaster("AddressStart,12\r\n", kPci, command, "FileType,\"Target File\"\r\nVersion,\"1.0\"\r\n"));
    EXPECT_FALSE(
        ReadMaster("AddressStart,12\r\n", kPci, command, "FileType,\"Master File\"\r\nVersion,\"2.0\"\r\n"));
    EXPECT_EQ(command.start, 77u);
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Invalid master file type of 'Target File'.",
                                                             "Invalid master file version of '2.0'."}));
}

TEST_F(ExerciserFileTest, TargetFileRoundTripAndItsReadingRules) {
    TargetSetup setup;
    setup.windowLength = 13;
    setup.targetStart = 0x100;
    setup.targetEnd = 0x1FF;
    setup.dataSize = 3;
    setup.dataType = 1;
    setup.dataValue = 0xCAFE;
    setup.addressModifier = 0x2D;
    ASSERT_TRUE(TargetFile::Write(setup, kVme, Path("t.tgt"), messages));
    const std::string text = Slurp(Path("t.tgt"));
    EXPECT_NE(text.find("\"AddressSize\",\"4 KB\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"AddressModifier\",\"2d\"\r\n\"DataSize\",\"64 bit\"\r\n\"DataCycle\",\"\"\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\"DataFilename\",\"\"\r\n"), std::string::npos);
    TargetSetup read;
    read.busStart = 0x99;
    ASSERT_TRUE(TargetFile::Read(Path("t.tgt"), kVme, read, messages));
    TargetSetup expected = setup;
    expected.busStart = 0x99;
    EXPECT_EQ(read, expected);

    TargetSetup io;
    io.addressSpace = 1;
    ASSERT_TRUE(TargetFile::Write(io, kPci, Path("io.tgt"), messages));
    TargetSetup ioRead;
    ASSERT_TRUE(TargetFile::Read(Path("io.tgt"), kPci, ioRead, messages));
    EXPECT_EQ(ioRead, io);

    const std::pair<const char*, int> lengths[] = {{"3 MB", 0}, {"8 MB", 24}, {"1", 1}, {"", 0}};
    for (const auto& [length, index] : lengths) {
        records::RecordFileReader reader(records::kTargetFile);
        reader.OpenBytes(std::string("FileType,\"Target File\"\nVersion,\"1.0\"\nAddressSize,\"") + length +
                         "\"\nAddressSpace,\"Alt\"\nDataType,\"file\"\nDataSize,\"9 bit\"\n");
        TargetSetup odd;
        ASSERT_TRUE(TargetFile::Read(reader, kPci, odd, messages));
        EXPECT_EQ(odd.windowLength, index) << length;
        EXPECT_EQ(odd.addressSpace, 0);
        EXPECT_EQ(odd.dataType, 0);
        EXPECT_EQ(odd.dataSize, 0);
    }
    records::RecordFileReader wrong(records::kTargetFile);
    wrong.OpenBytes("FileType,\"Master File\"\nVersion,\"1.0\"\nAddressSize,\"1\"\n");
    EXPECT_FALSE(TargetFile::Read(wrong, kPci, read, messages));
    EXPECT_TRUE(messages.Contains("Invalid target file type of 'Master File'."));
    EXPECT_EQ(read, expected);
}

TEST_F(ExerciserFileTest, DocumentsReadAndWriteTheirFiles) {
    CMasterDoc master([] { return kPci; });
    MasterCommand command;
    command.end = 0x40;
    master.SetCommand(command);
    ASSERT_TRUE(master.Write(Path("d.mst").string(), messages));
    auto reopened = CMasterDoc::Read(
        Path("d.mst").string(), [] { return kPci; }, messages);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->Command(), command);
    EXPECT_EQ(reopened->Title(), "d");
    EXPECT_FALSE(CMasterDoc::Read(
        Path("missing.mst").string(), [] { return kPci; }, messages));
    CTargetDoc target([] { return kPci; });
    ASSERT_TRUE(target.Write(Path("d.tgt").string(), messages));
    EXPECT_TRUE(CTargetDoc::Read(
        Path("d.tgt").string(), [] { return kPci; }, messages));
    EXPECT_FALSE(CTargetDoc::Read(
        Path("d.mst").string(), [] { return kPci; }, messages));
}

} // namespace
