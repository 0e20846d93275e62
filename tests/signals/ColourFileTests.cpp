/*
 * Exercises how signal colours are loaded from and saved to text files of "name hex" lines. Most
 * tests build a catalog against a throwaway folder, change a colour through the catalog, then
 * check both the colour in memory and the bytes on disk, often building again to prove that the
 * saved file reads back. The order matters: a build replaces the colours in memory, so what
 * survives it must have come from the file or the built-in defaults. The line parser is also
 * tested alone, without a folder.
 */
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/DataFolders.h"
#include "signals/ColourFile.h"
#include "signals/SignalCatalogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace signals;

namespace {

// A fresh folder standing in for the program's start-up working directory.
class ColourFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-colours-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and the
        // folder path is taken from that buffer only after the call succeeds.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path PathOf(const char* name) const { return folder / name; }

    void Write(const char* name, const std::string& text) const {
        // Binary mode keeps line endings and zero bytes exactly as the test spells them.
        std::ofstream file(PathOf(name), std::ios::binary);
        file << text;
    }

    // A file that does not exist reads as an empty string, so a failed lookup in the result can
    // also mean that nothing was written.
    std::string Read(const char* name) const {
        std::ifstream file(PathOf(name), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Counts direct entries only, and a subfolder counts as one, which is how a stray temporary
    // file would show up.
    std::size_t FileCount() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
            ++count;
        return count;
    }

    std::filesystem::path folder;
};

} // namespace

TEST(ColourLineTest, SplitsNameAndColour) {
    struct Case {
        const char* line;
        bool ok;
        const char* name;
        std::uint32_t colour;
    };
    // The last run of blanks separates name from colour, so names may contain blanks themselves.
    // Hex parsing stops at the first bad digit: "12zz" gives 0x12 and "zz" gives 0, yet both lines
    // are accepted. Nine digits keep the low 32 bits, so 123456789 becomes 0x23456789. A line is
    // refused when no separator is left once the outer blanks are trimmed, as with "   ff".
    const Case cases[] = {
        {"TIME ff00", true, "TIME", 0xff00},
        {" \t ad ff", true, "ad", 0xff},
        {"TIME\tff00\r", true, "TIME", 0xff00},
        {"BYTE CNT(PCI-X) 1234", true, "BYTE CNT(PCI-X)", 0x1234},
        {"BYTE CNT(PCI-X) \t 1234  \t", true, "BYTE CNT(PCI-X)", 0x1234},
        {"=<> FF00FF", true, "=<>", 0xff00ff},
        {"AD 0x10", true, "AD", 0x10},
        {"AD zz", true, "AD", 0},
        {"AD 12zz", true, "AD", 0x12},
        {"AD 123456789", true, "AD", 0x23456789},
        {"ADff", false, "", 0},
        {"   ff", false, "", 0},
        {"", false, "", 0},
        {" \t \r", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string name;
        // Starts at a value no case expects, so "AD zz" passes only if the parser really stores 0.
        std::uint32_t colour = 0xDEAD;
        ASSERT_EQ(ParseColourLine(c.line, name, colour), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(name, c.name) << c.line;
            EXPECT_EQ(colour, c.colour) << c.line;
        }
    }
}

TEST_F(ColourFileTest, BuildAppliesBothFilesWithoutRegardToCase) {
    // Unknown names, lines without a separator and empty lines must be skipped without disturbing
    // the valid entries.
    Write(kBusSignalColourFile, "ad ff\nFrame 00ff00\nNOSUCH 123\nno separator\n\n");
    Write(kDecodedSignalColourFile, "byte cnt(pci-x) abcdef\r\nTime 1\r\n");
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci, folder.string());
    EXPECT_EQ(catalogs.FindBusSignal("AD")->colour, 0xFFu);
    EXPECT_EQ(catalogs.FindBusSignal("FRAME")->colour, 0x00FF00u);
    EXPECT_EQ(catalogs.FindBusSignal("C/BE")->colour, 0u);
    // The bus TIME keeps its built-in green although the decoded file sets a TIME, because each
    // file applies to its own catalog.
    EXPECT_EQ(catalogs.FindBusSignal("TIME")->colour, 0x00FF00u);
    EXPECT_EQ(catalogs.FindDecodedSignal("BYTE CNT(PCI-X)")->colour, 0xABCDEFu);
    EXPECT_EQ(catalogs.FindDecodedSignal("TIME")->colour, 1u);
    EXPECT_EQ(catalogs.ColourFolder(), folder.string());
}

TEST_F(ColourFileTest, FilesComeFromTheFirstDataFolderHoldingThemAndRecolouringWritesTheWorkingDirectory) {
    // The program's data folder has both files; the working directory only the decoded one.
    const std::filesystem::path data = folder / "data";
    // Acts as the working directory, which is searched before the data folder: the decoded TIME is
    // therefore 3 rather than 2, while the bus file is found only in the data folder.
    const std::filesystem::path start = folder / "start";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(start);
    std::ofstream(data / kBusSignalColourFile) << "AD ff\n";
    std::ofstream(data / kDecodedSignalColourFile) << "TIME 2\n";
    std::ofstream(start / kDecodedSignalColourFile) << "TIME 3\n";
    const platform::DataFolders folders(start, {data}, {});
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(analyzer::BoardCapabilities(analyzer::kOsprey, false, analyzer::kPci, 0), folders);
    EXPECT_EQ(catalogs.FindBusSignal("AD")->colour, 0xFFu);
    EXPECT_EQ(catalogs.FindDecodedSignal("TIME")->colour, 3u);
    ASSERT_TRUE(catalogs.SetBusSignalColour("PAR", 0x123));
    EXPECT_TRUE(std::filesystem::exists(start / kBusSignalColourFile));
    std::ifstream shipped(data / kBusSignalColourFile);
    std::string line;
    std::getline(shipped, line);
    EXPECT_EQ(line, "AD ff"); // the program's own copy is left alone
}

TEST_F(ColourFileTest, MissingOrGarbledFilesLeaveTheBuiltInColours) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Vme, folder.string());
    EXPECT_EQ(catalogs.FindBusSignal("VIGILOR")->colour, 0x0000FFu);

    std::string garbage;
    // Since 131 is odd, 4096 steps produce every byte value 16 times, line breaks and zeros
    // included.
    for (int i = 0; i < 4096; ++i)
        garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
    // The explicit length keeps the two leading zero bytes, which would otherwise end the string
    // at once. The last garbage byte is 132, not a line break, so this text continues a garbage
    // line and its name must not match AS.
    garbage += std::string("\0\0AS", 4) + " 12\n";
    Write(kBusSignalColourFile, garbage);
    catalogs.BuildCatalogs(BusKind::Vme, folder.string());
    EXPECT_EQ(catalogs.FindBusSignal("TIME")->colour, 0x00FF00u);
    EXPECT_EQ(catalogs.FindBusSignal("AS")->colour, 0u);
}

TEST_F(ColourFileTest, RecolouringRewritesTheFileWithOnlyTheCurrentCatalog) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci, folder.string());
    ASSERT_TRUE(catalogs.SetBusSignalColour("PAR", 0x123));
    EXPECT_NE(Read(kBusSignalColourFile).find("PAR 123\n"), std::string::npos);

    catalogs.BuildCatalogs(BusKind::Vme, folder.string());
    ASSERT_TRUE(catalogs.SetBusSignalColour("AS", 0xABC));
    std::string expected;
    // The file holds one line per catalog entry in catalog order, uncoloured ones included, with
    // lower-case hex and no padding: 0x00FF00 is written as "ff00".
    for (const BusSignal& signal : catalogs.BusSignals())
        expected += signal.name + " " +
                    (signal.name == "AS"        ? "abc"
                     : signal.name == "TIME"    ? "ff00"
                     : signal.name == "VIGILOR" ? "ff"
                                                : "0") +
                    "\n";
    EXPECT_EQ(Read(kBusSignalColourFile), expected);
    EXPECT_EQ(Read(kBusSignalColourFile).find("PAR"), std::string::npos);
    EXPECT_EQ(FileCount(), 1u); // no temporary file left behind

    // The next build restores the recoloured signal.
    catalogs.BuildCatalogs(BusKind::Vme, folder.string());
    // A build replaces the colours in memory, so this value can only have come from the file.
    EXPECT_EQ(catalogs.FindBusSignal("AS")->colour, 0xABCu);
}

TEST_F(ColourFileTest, DecodedNamesWithBlanksRoundTrip) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci, folder.string());
    ASSERT_TRUE(catalogs.SetDecodedSignalColour("BYTE CNT(PCI-X)", 0xC0FFEE));
    EXPECT_NE(Read(kDecodedSignalColourFile).find("BYTE CNT(PCI-X) c0ffee\n"), std::string::npos);
    catalogs.BuildCatalogs(BusKind::Pci, folder.string());
    EXPECT_EQ(catalogs.FindDecodedSignal("BYTE CNT(PCI-X)")->colour, 0xC0FFEEu);
}

TEST_F(ColourFileTest, RecolouringMatchesTheNameExactly) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci, folder.string());
    // Succeeds and writes the file even though no entry is called "ad". Loading ignores case, but
    // recolouring does not, so AD stays 0.
    ASSERT_TRUE(catalogs.SetBusSignalColour("ad", 0xFF));
    EXPECT_EQ(catalogs.FindBusSignal("AD")->colour, 0u);
    EXPECT_NE(Read(kBusSignalColourFile).find("AD 0\n"), std::string::npos);
}

TEST_F(ColourFileTest, EntriesSharingANameEachKeepTheirColour) {
    // The VME catalog has two range comparators named "=<>"; recolouring the first must survive a rebuild
    // although the file also lists the second with its own colour.
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Vme, folder.string());
    ASSERT_TRUE(catalogs.SetDecodedSignalColour("=<>", 0x4455));
    catalogs.BuildCatalogs(BusKind::Vme, folder.string());
    // Gathers both entries in catalog order, since a lookup by name yields a single entry. The
    // saved lines are "=<> 4455" and "=<> 0"; applying both to the first entry would reset it to
    // 0.
    std::vector<std::uint32_t> colours;
    for (const DecodedSignal& entry : catalogs.DecodedSignals()) {
        if (entry.name == "=<>")
            colours.push_back(entry.colour);
    }
    EXPECT_EQ(colours, (std::vector<std::uint32_t>{0x4455, 0}));

    // A hand-written file that repeats a unique name: the later line wins.
    Write(kBusSignalColourFile, "AS 1\nAS 2\n");
    catalogs.BuildCatalogs(BusKind::Vme, folder.string());
    EXPECT_EQ(catalogs.FindBusSignal("AS")->colour, 2u);
}

TEST_F(ColourFileTest, AFileThatCannotBeWrittenKeepsTheColourForTheRun) {
    SignalCatalogs catalogs;
    // This subfolder is never created, so saving fails; the call reports false but the new colour
    // stays in memory.
    catalogs.BuildCatalogs(BusKind::Pci, (folder / "missing").string());
    EXPECT_FALSE(catalogs.SetBusSignalColour("AD", 0x77));
    EXPECT_EQ(catalogs.FindBusSignal("AD")->colour, 0x77u);

    // A folder in the file's place cannot be replaced: the write fails and leaves no temporary file.
    std::filesystem::create_directory(PathOf(kDecodedSignalColourFile));
    catalogs.BuildCatalogs(BusKind::Pci, folder.string());
    EXPECT_FALSE(catalogs.SetDecodedSignalColour("TIME", 0x88));
    EXPECT_EQ(catalogs.FindDecodedSignal("TIME")->colour, 0x88u);
    // The one entry is the folder made above.
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(ColourFileTest, WithoutAColourFolderNothingIsReadOrWritten) {
    Write(kBusSignalColourFile, "AD ff\n");
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci);
    EXPECT_EQ(catalogs.FindBusSignal("AD")->colour, 0u);
    // With no folder there is nothing to save, which counts as success, unlike a failed write.
    EXPECT_TRUE(catalogs.SetBusSignalColour("AD", 0x10));
    EXPECT_EQ(catalogs.FindBusSignal("AD")->colour, 0x10u);
    EXPECT_EQ(Read(kBusSignalColourFile), "AD ff\n");
}
