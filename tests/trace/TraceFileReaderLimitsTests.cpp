// The trace data file reader at its limits: lines longer than its read buffer, every refill boundary
// of the streaming path, sample numbers at and beyond the ends of 32 bits, and paths that are not
// regular files.

#include "TraceDocFixture.h"

#include "support/TempFolder.h"
#include "trace/StateListing.h"
#include "trace/TraceDataFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

using trace::CVantorDoc;
using trace::TraceDataFile;
using tracedoc::TraceDocTest;

const std::string kHeader = "\"FileType\",\"Trace Data File\"\r\n\"Version\",\"1.0\"\r\n";

std::string SampleLine(long long number, int byte0) {
    std::string line = std::to_string(number) + "," + std::to_string(byte0);
    for (int k = 1; k < 18; ++k)
        line += ",0";
    return line + "\r\n";
}

// A small trace: a description, samples -2 .. 2 whose byte 0 is 10 + index, one of them in the quoted
// record form, and the power zoom section.
std::string SmallTrace(const std::string& description = "two\r\nlines") {
    std::string text = kHeader + "\"Description\",\"" + description + "\"\r\n\r\n\"Trace Data\",-2,2\r\n";
    for (int i = 0; i < 5; ++i)
        text += i == 3 ? "\"1\",13,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n" : SampleLine(i - 2, 10 + i);
    text += "\"End of Trace Data\"\r\n\r\n\"Power Zoom Data\",255,256\r\n" + SampleLine(0, 99) +
            "\"End of Power Zoom Data\"\r\n";
    return text;
}

class TraceFileLimitsTest : public TraceDocTest {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string Listing(CVantorDoc& doc) {
        std::string all;
        trace::StateListing::Write(
            doc, [&](const std::string& line) { all += line + "\n"; }, trace::StateListing::kAll,
            trace::StateListing::kAll);
        return all;
    }

    testsupport::TempFolder folder{"tracefile-limits"};
};

// A line of 1 MiB or more is longer than the reader's buffer, which then grows while it holds the
// unread rest of the line.
TEST_F(TraceFileLimitsTest, LinesLongerThanTheReadBufferReadWhole) {
    const std::size_t buffer = TraceDataFile::kReadBufferBytes;
    for (const std::size_t length : {buffer - 40, buffer, buffer + 1, 3 * buffer + 7}) {
        const std::string description(length, 'd');
        auto doc = FileDoc();
        ASSERT_TRUE(TraceDataFile::Read(*doc, Write("long.tra", SmallTrace(description)), messages))
            << length << ::testing::PrintToString(messages.Messages());
        EXPECT_EQ(doc->Description(), description) << length;
        ASSERT_EQ(doc->SampleCount(), 5) << length;
        EXPECT_EQ(doc->Sample(4)[0], 14) << length;
    }
    // One endless line with no line end at all, as far as the file goes.
    auto doc = FileDoc();
    EXPECT_FALSE(
        TraceDataFile::Read(*doc, Write("one-line.tra", std::string(2 * buffer + 3, 'x')), messages));
    EXPECT_EQ(messages.Messages().back(), "Error: File type of 'Trace Data File' not found.");
}

// The streaming path with pieces of a few bytes gives what the whole bytes give, wherever a piece ends:
// inside a number, between CR and LF, inside a quoted line break.
TEST_F(TraceFileLimitsTest, EveryRefillBoundaryReadsAsTheWholeBytes) {
    const std::string text = SmallTrace();
    auto whole = FileDoc();
    ASSERT_TRUE(TraceDataFile::ReadBytes(*whole, text, messages));
    const std::string expected = Listing(*whole);
    ASSERT_EQ(whole->SampleCount(), 5);
    for (const std::size_t piece : {1, 2, 3, 5, 17, 64}) {
        std::FILE* stream = ::fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
        ASSERT_NE(stream, nullptr);
        auto doc = FileDoc();
        EXPECT_TRUE(TraceDataFile::ReadStream(*doc, stream, "piece.tra", messages, nullptr, piece)) << piece;
        std::fclose(stream);
        EXPECT_EQ(doc->Description(), "two\r\nlines") << piece;
        EXPECT_EQ(Listing(*doc), expected) << piece;
        ASSERT_NE(doc->PowerZoomRecords(), nullptr) << piece;
        EXPECT_EQ(doc->PowerZoomRecords()[trace::kPowerZoomTrigger * 18], 99) << piece;
    }
}

// Sample numbers are 32-bit. The smallest one has no negation; numbers beyond 32 bits are no sample
// numbers and are refused, never wrapped onto others or moved to the range's end.
TEST_F(TraceFileLimitsTest, SampleNumbersAtAndBeyondThe32BitEnds) {
    const struct {
        const char* name;
        std::string body;
        int samples;           // -1: no trace data section was taken
        long long firstNumber; // of the samples read
        int trigger;
        int byte0OfFirst;
    } cases[] = {
        {"smallest range",
         "\"Trace Data\",-2147483648,-2147483646\r\n" + SampleLine(-2147483648LL, 1) +
             SampleLine(-2147483647LL, 2) + SampleLine(-2147483646LL, 3),
         3, INT_MIN, 2, 1},
        {"largest range",
         "\"Trace Data\",2147483645,2147483647\r\n" + SampleLine(2147483645LL, 4) +
             SampleLine(2147483647LL, 6),
         3, 2147483645, 0, 4},
        {"first beyond 32 bits", "\"Trace Data\",-2147483650,-2147483648\r\n" + SampleLine(-2147483648LL, 1),
         -1, 0, 0, 0},
        {"last beyond 32 bits", "\"Trace Data\",0,4294967296\r\n" + SampleLine(0, 1), -1, 0, 0, 0},
        // A sample line beyond 32 bits would have wrapped onto sample 2147483646 or been held at an end.
        {"sample beyond 32 bits",
         "\"Trace Data\",2147483646,2147483647\r\n" + SampleLine(-2147483650LL, 7) +
             SampleLine(2147483648LL, 8) + SampleLine(6442450942LL, 9) +
             "\"2147483649\",5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n",
         2, 2147483646, 0, -1},
    };
    for (const auto& c : cases) {
        auto doc = FileDoc();
        ASSERT_TRUE(TraceDataFile::ReadBytes(*doc, kHeader + c.body + "\"End of Trace Data\"\r\n", messages))
            << c.name;
        if (c.samples < 0) {
            EXPECT_EQ(doc->SampleCount(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(doc->SampleCount(), c.samples) << c.name;
        EXPECT_EQ(doc->FirstSampleNumber(), c.firstNumber) << c.name;
        EXPECT_EQ(doc->Marker(0), c.trigger) << c.name;
        if (c.byte0OfFirst < 0) {
            EXPECT_EQ(doc->LineCount(), 0) << c.name; // nothing landed: every sample stays absent
        } else {
            EXPECT_EQ(doc->Sample(0)[0], c.byte0OfFirst) << c.name;
        }
        // The listing numbers the samples as the file does.
        const std::string listing = Listing(*doc);
        if (c.byte0OfFirst >= 0) {
            EXPECT_NE(listing.find("\n" + std::to_string(c.firstNumber) + "\t"), std::string::npos) << c.name;
        }
    }
}

// Byte fields are taken modulo 256 however many digits they have, in both line forms.
TEST_F(TraceFileLimitsTest, ByteFieldsAreTakenModulo256Exactly) {
    auto doc = FileDoc();
    ASSERT_TRUE(
        TraceDataFile::ReadBytes(*doc,
                                 kHeader + "\"Trace Data\",0,1\r\n" +
                                     "0,4294967297,-1,1099511627776257,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"
                                     "\"1\",4294967298,-257,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"
                                     "\"End of Trace Data\"\r\n",
                                 messages));
    ASSERT_EQ(doc->SampleCount(), 2);
    EXPECT_EQ(doc->Sample(0)[0], 1);
    EXPECT_EQ(doc->Sample(0)[1], 255);
    EXPECT_EQ(doc->Sample(0)[2], 1); // 1099511627776257 = 2^40 * 1000 + 257
    EXPECT_EQ(doc->Sample(1)[0], 2);
    EXPECT_EQ(doc->Sample(1)[1], 255);
}

// A pipe named like a trace would block the open for ever; a device such as /dev/zero would never end.
TEST_F(TraceFileLimitsTest, OnlyRegularFilesAreRead) {
    const std::filesystem::path fifo = folder / "x.tra";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero"), folder.Path()}) {
        messages.Clear();
        auto doc = FileDoc();
        EXPECT_FALSE(TraceDataFile::Read(*doc, path, messages)) << path;
        EXPECT_EQ(messages.Messages(),
                  (std::vector<std::string>{"Error opening file " + path.string() + "."}));
    }
    // A symbolic link to a trace is read as the trace.
    const std::filesystem::path link = folder / "link.tra";
    std::filesystem::create_symlink(Write("real.tra", SmallTrace()), link);
    auto doc = FileDoc();
    EXPECT_TRUE(TraceDataFile::Read(*doc, link, messages));
    EXPECT_EQ(doc->SampleCount(), 5);
}

} // namespace
