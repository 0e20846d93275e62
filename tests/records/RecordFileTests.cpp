/*
 * Checks the text record files from single lines up to whole saves. A line is split into quoted or
 * bare fields, and a quoted field may run on over several lines. The reader builds records from
 * such lines, sets the FileType and Version records aside and compares them with the expected kind
 * of file. The writer does the reverse into a temporary file, which takes the target's place only
 * at Commit. The file tests share a folder made afresh for each one and a sink that records
 * messages, so they can check both what is left on disk and what the user is told.
 */
#include "platform/RecordingMessageSink.h"
#include "records/RecordFile.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace records;

namespace fs = std::filesystem;
using Fields = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string line;
    Fields expected;
    int result;
};

TEST(SplitRecordLine, FollowsTheFieldRules) {
    // Blanks before a field are dropped, but those after a bare field stay, as in "c d ". Bare
    // commas make no empty field; only a pair of quotes does. Result 1 means that a quoted field
    // is still open, and the line break is then already added to it.
    const SplitCase cases[] = {
        {"quoted header", R"("FileType","Trace Setup File")", {"FileType", "Trace Setup File"}, 0},
        {"blanks and tabs", "  \"a\" ,\t\"b\",c d ,,", {"a", "b", "c d "}, 0},
        {"quote ends unquoted field", R"(ab"cd")", {"ab", "cd"}, 0},
        {"empty quoted field", R"("")", {""}, 0},
        {"commas only", ",,,", {}, 0},
        {"empty line", "", {}, 0},
        {"quoted comma", R"("x,y")", {"x,y"}, 0},
        {"repeated commas give no empty field", "a,,b", {"a", "b"}, 0},
        {"bare numbers", "Color,-12,0042", {"Color", "-12", "0042"}, 0},
        {"tab inside unquoted field kept", "a\tb,c", {"a\tb", "c"}, 0},
        {"open quoted field", R"("Description","first)", {"Description", "first\r\n"}, 1},
        {"quote right after field end", R"("a""b")", {"a", "b"}, 0},
        {"NUL byte kept", std::string("a\0b,c", 5), {std::string("a\0b", 3), "c"}, 0},
    };
    for (const auto& c : cases) {
        // A new list for each row, since the splitter goes on with an open field that it finds in
        // the list it is given.
        Fields fields;
        EXPECT_EQ(SplitRecordLine(c.line, fields), c.result) << c.name;
        EXPECT_EQ(fields, c.expected) << c.name;
    }
}

TEST(SplitRecordLine, ContinuesAnOpenQuotedFieldInPlace) {
    Fields fields;
    EXPECT_EQ(SplitRecordLine(R"("Description","first)", fields), 1);
    // While the field is open, a comma is plain text and the whole line belongs to it.
    EXPECT_EQ(SplitRecordLine("middle, with comma", fields), 1);
    EXPECT_EQ(fields, (Fields{"Description", "first\r\nmiddle, with comma\r\n"}));
    // The first quote closes the long field, next is an ordinary field, and the last quote opens
    // another one, so the result is 1 again.
    EXPECT_EQ(SplitRecordLine(R"(second",next,"x)", fields), 1);
    EXPECT_EQ(fields, (Fields{"Description", "first\r\nmiddle, with comma\r\nsecond", "next", "x\r\n"}));
    // A lone quote closes the field and adds nothing, but the line break added when x was left
    // open remains part of it.
    EXPECT_EQ(SplitRecordLine(R"(")", fields), 0);
    EXPECT_EQ(fields, (Fields{"Description", "first\r\nmiddle, with comma\r\nsecond", "next", "x\r\n"}));
}

TEST(QuoteField, WritesOnlyDecimalIntegersBare) {
    // Bare means an optional minus followed by nothing but digits. A minus alone passes too, and
    // leading zeros are kept as written.
    for (const char* bare : {"-", "-12", "007", "12", "0"}) {
        EXPECT_EQ(QuoteField(bare), bare);
    }
    // Quotes protect what the splitter would lose or change: an empty field would vanish, and a,b
    // would come back as two.
    for (const char* quoted : {"1-2", "1.0", "", "0x1F", "FileType", "12 ", "--1", "a,b"}) {
        EXPECT_EQ(QuoteField(quoted), std::string("\"") + quoted + "\"") << quoted;
    }
    EXPECT_EQ(RecordLine({"Version", "1.0"}), R"("Version","1.0")");
    EXPECT_EQ(RecordLine({"Data", "1", "0", ""}), R"("Data",1,0,"")");
    EXPECT_EQ(RecordLine({}), "");
}

TEST(QuoteField, RecordLinesSplitBackIntoTheirFields) {
    // Each awkward field has to survive the round trip: written bare, the empty one would be lost,
    // " lead" would lose its blank and "a, b" would be cut in two.
    const Fields fields{"Signal", "AD[5]", "", "-1", "a, b", " lead", "tab\tin", "12-3", "0042"};
    Fields back;
    EXPECT_EQ(SplitRecordLine(RecordLine(fields), back), 0);
    EXPECT_EQ(back, fields);
}

// Every reader and writer test works in a folder of its own.
class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        folder =
            fs::temp_directory_path() / ("quillon-records-" + std::to_string(getpid()) + "-" + info->name());
        // Clears what an interrupted earlier run with the same process id may have left.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Put(const std::string& name, const std::string& bytes) {
        fs::path path = folder / name;
        // The stream is a temporary that is destroyed at the end of this statement, so the bytes
        // are flushed and the file closed before a test opens it. Binary mode keeps the line ends
        // as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    size_t FilesInFolder() const {
        // Counts the entries at the top level only, so a folder counts as one whatever it holds.
        // The writer tests use it to spot a leftover temporary file.
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    // Reads to the end of the file. The tests call it before CheckHeader, so that header records
    // standing late in the file have been met as well.
    static std::vector<Fields> AllRecords(RecordFileReader& reader) {
        std::vector<Fields> records;
        Fields fields;
        while (reader.NextRecord(fields)) {
            records.push_back(fields);
        }
        return records;
    }

    fs::path folder;
    platform::RecordingMessageSink sink;
};

TEST_F(RecordFileTest, ReaderWalksAnyLineEndsAndTakesTheHeaderRecords) {
    using namespace std::string_literals;
    // The s suffix makes a std::string of the full length; as a plain C string the text would end
    // at the NUL inside "a\0b".
    const std::string bytes = "\"FileType\",\"Trace Setup File\"\r\n"
                              "\"Version\",\"1.0\"\n"
                              "\r\n"
                              " ,\t,\r\n"
                              "\"Name\",\"a\0b\"\r\n"
                              "\"Description\",\"first\r\n"
                              "second\"\r\n"
                              "\"Last\",7"s;
    RecordFileReader reader(kTraceSetupFile);
    ASSERT_TRUE(reader.Open(Put("setup.tsp", bytes), sink));
    // The two header records, the empty line and the line of bare commas give no record, and the
    // two lines of the description are joined into one field.
    EXPECT_EQ(AllRecords(reader),
              (std::vector<Fields>{
                  {"Name", std::string("a\0b", 3)}, {"Description", "first\r\nsecond"}, {"Last", "7"}}));
    // Counts lines, not records: two header lines, two without fields, one for the name, two for
    // the description and the last one, which has no line end.
    EXPECT_EQ(reader.LineCount(), 8u);
    EXPECT_TRUE(reader.CheckHeader(sink));
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(RecordFileTest, FileEndingInsideAQuotedFieldEndsTheRecordThere) {
    RecordFileReader reader(kMasterFile);
    reader.OpenBytes("\"FileType\",\"Master File\"\r\n\"Version\",\"1.0\"\r\n\"Note\",\"one\r\ntwo");
    // The text ends with a line break that is not in the file: the splitter adds one to every line
    // that leaves a field open, and the end of the file then closes the record.
    EXPECT_EQ(AllRecords(reader), (std::vector<Fields>{{"Note", "one\r\ntwo\r\n"}}));
    EXPECT_TRUE(reader.CheckHeader(sink));
}

TEST_F(RecordFileTest, ReadRecordHandsOverEmptyLinesForFixedLineCounts) {
    RecordFileReader reader(kStimulusFile);
    reader.OpenBytes("\"Data\",1,0\r\n\r\n\"Data\",1\r\n");
    Fields fields;
    ASSERT_TRUE(reader.ReadRecord(fields));
    EXPECT_EQ(fields, (Fields{"Data", "1", "0"}));
    ASSERT_TRUE(reader.ReadRecord(fields));
    // An empty line counts as a record here, whereas NextRecord would skip it. Code that expects a
    // fixed number of lines would otherwise get out of step.
    EXPECT_TRUE(fields.empty());
    ASSERT_TRUE(reader.ReadRecord(fields));
    // Past the end both calls return false, also when repeated.
    EXPECT_FALSE(reader.ReadRecord(fields));
    EXPECT_FALSE(reader.NextRecord(fields));
}

TEST_F(RecordFileTest, ReaderCopesWithLongLinesAndEveryByteValue) {
    // 1 << 20 is 1,048,576 characters in a single line.
    std::string bytes(1 << 20, 'x');
    bytes += "\n";
    for (int round = 0; round < 4; ++round) {
        for (int b = 0; b < 256; ++b) {
            // As 7 is odd, b * 7 modulo 256 takes each byte value once per round, line ends,
            // quotes and NUL included; round only shifts the sequence.
            bytes += static_cast<char>((b * 7 + round) & 0xFF);
        }
    }
    RecordFileReader reader(kTraceDataFile);
    reader.OpenBytes(bytes);
    auto records = AllRecords(reader);
    ASSERT_FALSE(records.empty());
    // Only the long line has a fixed result. The mixed bytes after it just have to be read through
    // to the end.
    EXPECT_EQ(records[0], (Fields{std::string(1 << 20, 'x')}));
    EXPECT_EQ(reader.HeaderError(), "Error: File type of 'Trace Data File' not found.");
}

struct HeaderCase {
    const RecordFileKind* kind;
    std::string header;
    std::string message; // empty when the header matches
};

TEST_F(RecordFileTest, HeaderChecksShowOneMessageInEitherStyle) {
    // Setup, data and stimulus files name the value they wanted; the other kinds name the value
    // they found. The type is checked before the version, so a file wrong in both gives one
    // message, about its type. Versions are compared as text: 1.00 is not 1.0. An anomaly file
    // carries the type of a compliance file.
    const HeaderCase cases[] = {
        {&kTraceSetupFile, "\"FileType\",\"Trace Setup File\"\r\n\"Version\",\"1.0\"\r\n", ""},
        {&kTraceSetupFile, "\"FileType\",\"Trace Data File\"\r\n\"Version\",\"2.0\"\r\n",
         "Error: File type of 'Trace Setup File' not found."},
        {&kTraceDataFile, "", "Error: File type of 'Trace Data File' not found."},
        {&kStimulusFile, "\"FileType\",\"Stimulus File\"\r\n", "Error: File version of 1.0 not found."},
        {&kStimulusFile, "\"FileType\",\"Stimulus File\"\r\n\"Version\",\"1.1\"\r\n",
         "Error: File version of 1.0 not found."},
        // A later header record overrides an earlier one, wherever it stands.
        {&kStimulusFile,
         "\"FileType\",\"x\"\r\n\"Version\",\"1.0\"\r\n\"A\",1\r\n\"FileType\",\"Stimulus File\"\r\n", ""},
        // A header record without a value leaves the found value as it was.
        {&kTraceSetupFile, "\"FileType\",\"Trace Setup File\"\r\n\"Version\",\"1.0\"\r\n\"FileType\"\r\n",
         ""},
        {&kMasterFile, "\"FileType\",\"Master File\"\r\n\"Version\",\"1.0\"\r\n", ""},
        {&kMasterFile, "", "Invalid master file type of ''."},
        {&kTargetFile, "\"FileType\",\"Master File\"\r\n\"Version\",\"9\"\r\n",
         "Invalid target file type of 'Master File'."},
        {&kPerformanceFile, "\"FileType\",\"Performance File\"\r\n",
         "Invalid performance file version of ''."},
        {&kBackplaneFile, "\"FileType\",\"Backplane Test File\"\r\n\"Version\",\"1.00\"\r\n",
         "Invalid backplane file version of '1.00'."},
        {&kComplianceFile, "\"FileType\",\"Compliance File\"\r\n\"Version\",\"1.0\"\r\n", ""},
        {&kAnomalyFile, "\"FileType\",\"Compliance File\"\r\n\"Version\",\"1.0\"\r\n", ""},
        {&kAnomalyFile, "\"FileType\",\"Anomaly File\"\r\n", "Invalid anomaly file type of 'Anomaly File'."},
    };
    for (const auto& c : cases) {
        sink.Clear();
        RecordFileReader reader(*c.kind);
        // The extra record makes sure that ordinary records do not disturb the header values.
        reader.OpenBytes(c.header + "\"Other\",\"record\"\r\n");
        AllRecords(reader);
        EXPECT_EQ(reader.CheckHeader(sink), c.message.empty()) << c.header;
        EXPECT_EQ(sink.Messages(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.header;
    }
}

TEST_F(RecordFileTest, MissingFileGivesTheOpeningMessage) {
    RecordFileReader reader(kTraceSetupFile);
    fs::path path = folder / "missing.tsp";
    EXPECT_FALSE(reader.Open(path, sink));
    // A folder exists but is no readable file, so it must be refused with the same message.
    EXPECT_FALSE(reader.Open(folder, sink));
    EXPECT_EQ(sink.Messages(), (std::vector<std::string>{"Error opening file " + path.string() + ".",
                                                         "Error opening file " + folder.string() + "."}));
    Fields fields;
    // A reader whose Open failed acts like one at the end of its file.
    EXPECT_FALSE(reader.NextRecord(fields));
}

TEST_F(RecordFileTest, CommitReplacesTheTargetWithCrLfLinesAndKeepsItsPermissions) {
    fs::path path = Put("setup.tsp", "old contents\r\n");
    // Sets a definite mode, so that the check after Commit shows it carried over from the old file
    // to the new one.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    {
        RecordFileWriter writer;
        ASSERT_TRUE(writer.Create(path, sink));
        // The temporary file sits beside the target because a rename cannot cross from one file
        // system to another.
        EXPECT_EQ(writer.TemporaryPath().parent_path(), folder);
        writer.WriteHeader(kTraceSetupFile);
        writer.WriteRecord({"Name", "Setup 1", "-5", ""});
        // WriteLine adds only the line end; quoting is left to the caller, which allows a field
        // with a line break in it.
        writer.WriteLine("\"Description\",\"two\r\nlines\"");
        // The old contents stay readable until Commit, however much has been written.
        EXPECT_EQ(Bytes(path), "old contents\r\n");
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(Bytes(path), "\"FileType\",\"Trace Setup File\"\r\n\"Version\",\"1.0\"\r\n"
                           "\"Name\",\"Setup 1\",-5,\"\"\r\n\"Description\",\"two\r\nlines\"\r\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The temporary file has become the target, so one file remains.
    EXPECT_EQ(FilesInFolder(), 1u);
    EXPECT_TRUE(sink.Messages().empty());

    RecordFileReader reader(kTraceSetupFile);
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(AllRecords(reader),
              (std::vector<Fields>{{"Name", "Setup 1", "-5", ""}, {"Description", "two\r\nlines"}}));
    EXPECT_TRUE(reader.CheckHeader(sink));
}

TEST_F(RecordFileTest, UnfinishedSaveLeavesTheOldFileAndNoTemporaryFile) {
    fs::path path = Put("master.mst", "old contents\r\n");
    {
        RecordFileWriter writer;
        ASSERT_TRUE(writer.Create(path, sink));
        writer.WriteHeader(kMasterFile);
        writer.WriteRecord({"Command", "1"});
        // The target and the temporary file beside it.
        EXPECT_EQ(FilesInFolder(), 2u);
    } // destroyed without Commit
    EXPECT_EQ(Bytes(path), "old contents\r\n");
    EXPECT_EQ(FilesInFolder(), 1u);

    RecordFileWriter writer;
    ASSERT_TRUE(writer.Create(path, sink));
    writer.WriteRecord({"Command", "1"});
    writer.Abandon();
    // After Abandon there is nothing left to put in place, so Commit has to report failure and
    // must not touch the target.
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(Bytes(path), "old contents\r\n");
    EXPECT_EQ(FilesInFolder(), 1u);
    // One message for two unfinished saves: destroying a writer without Commit is silent, and only
    // the failed Commit speaks up.
    EXPECT_EQ(sink.Messages(), (std::vector<std::string>{"Error writing file " + path.string() + "."}));
}

TEST_F(RecordFileTest, TargetThatCannotBeCreatedGivesTheCreatingMessage) {
    fs::path plainFile = Put("plain", "x");
    // Three ways to fail: the parent folder is missing, the parent is a plain file, and the target
    // is itself a folder.
    const fs::path targets[] = {folder / "no such folder" / "a.tsp", plainFile / "a.tsp", folder};
    for (const auto& target : targets) {
        sink.Clear();
        RecordFileWriter writer;
        EXPECT_FALSE(writer.Create(target, sink)) << target;
        EXPECT_EQ(sink.Messages(),
                  (std::vector<std::string>{"Error creating file " + target.string() + "."}));
        // A writer without a file drops the line, and Commit still returns false, so a caller that
        // overlooked the failed Create learns of it at the end.
        writer.WriteLine("ignored");
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_EQ(Bytes(plainFile), "x");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(RecordFileTest, RenameThatFailsKeepsWhatStandsAtTheTarget) {
    fs::path path = folder / "trace.tra";
    RecordFileWriter writer;
    // Create has to succeed before the folder appears at the target, so that the failure comes
    // from the rename in Commit.
    ASSERT_TRUE(writer.Create(path, sink));
    writer.WriteHeader(kTraceDataFile);
    // Something that a file cannot replace appears at the target while the save runs.
    fs::create_directory(path);
    // With a file inside, the folder can be checked for its contents as well as its presence.
    Put("trace.tra/inside", "kept");
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(Bytes(path / "inside"), "kept");
    // The one entry is the folder itself, so the temporary file was removed after the failed
    // rename.
    EXPECT_EQ(FilesInFolder(), 1u);
    EXPECT_EQ(sink.Messages(), (std::vector<std::string>{"Error writing file " + path.string() + "."}));
}

} // namespace
