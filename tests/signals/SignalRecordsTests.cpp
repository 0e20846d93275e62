/*
 * Checks that a signal list written as text records reads back equal, with and without sample
 * data, and that short or malformed records still give defined values. A list passes through
 * ListRecords and Lines, or through a file writer, into ReadAll, and ExpectSameSignals compares
 * fields, bits, packed values and decoded texts. Edited bits have to be packed by an update before
 * the comparison, since it covers values derived from them.
 */
#include "SignalListFixtures.h"

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "records/RecordFile.h"
#include "records/RecordFileKind.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalListEditing.h"
#include "signals/SignalRecords.h"
#include "signals/SignalUpdate.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace signals {
namespace {

using namespace signals::testing;

const analyzer::BoardCapabilities kPci32(analyzer::kOsprey, false, 0, 0);

// Every record ends in CRLF, the last one included, so the text can be parsed like the content of
// a file.
std::string Lines(const std::vector<std::vector<std::string>>& records) {
    std::string text;
    for (const auto& r : records)
        text += records::RecordLine(r) + "\r\n";
    return text;
}

// Reads every Signal record of `text` into a list of `kind`, as a document reader does.
SignalList ReadAll(const std::string& text, ListKind kind, const SignalCatalogs& catalogs) {
    records::RecordFileReader reader(records::kStimulusFile);
    reader.OpenBytes(text);
    SignalList list(kind);
    std::vector<std::string> fields;
    // ReadSignal gets the reader as well as the fields because it also consumes the Data and Mask
    // lines behind a Signal record. The loop then goes on with whatever record follows.
    while (reader.NextRecord(fields)) {
        if (fields[0] == "Signal" && fields.size() >= 2 && fields[1] != "Name")
            ReadSignal(fields, reader, list, catalogs);
    }
    // Runs once, after the last signal has been read. Group values and decoded texts must be ready
    // when the list is returned, as ExpectSameSignals reads them without another update.
    FinishReadList(list);
    return list;
}

void ExpectSameSignals(const SignalList& a, const SignalList& b) {
    // Returns from the helper when the sizes differ, because the loop indexes both lists up to the
    // size of `a`.
    ASSERT_EQ(a.Size(), b.Size());
    for (std::size_t i = 0; i < a.Size(); ++i) {
        const SignalDef& x = a[i];
        const SignalDef& y = b[i];
        SCOPED_TRACE(x.name);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.baseName, y.baseName);
        EXPECT_EQ(x.groupName, y.groupName);
        EXPECT_EQ(x.grouped, y.grouped);
        EXPECT_EQ(x.groupAttribute, y.groupAttribute);
        EXPECT_EQ(x.bitIndex, y.bitIndex);
        EXPECT_EQ(x.dataIndex, y.dataIndex);
        EXPECT_EQ(x.NumSamples(), y.NumSamples());
        EXPECT_EQ(x.height, y.height);
        EXPECT_EQ(x.width, y.width);
        EXPECT_EQ(x.color, y.color);
        EXPECT_EQ(x.showValue, y.showValue);
        EXPECT_EQ(x.radix, y.radix);
        EXPECT_EQ(x.HasMask(), y.HasMask());
        // Entries are compared by name, with an empty text for a signal that is not decoded, so a
        // null pointer is not followed.
        EXPECT_EQ(x.Decoded() ? x.Decoded()->name : "", y.Decoded() ? y.Decoded()->name : "");
        EXPECT_EQ(x.hidden, y.hidden);
        EXPECT_EQ(x.permanent, y.permanent);
        EXPECT_EQ(x.bitReverse, y.bitReverse);
        EXPECT_EQ(x.DataWords(), y.DataWords());
        for (std::uint32_t s = 0; s < x.NumSamples(); ++s) {
            EXPECT_EQ(x.MaskBit(s), y.MaskBit(s)) << s;
            const std::string* dx = x.DecodedValue(s);
            const std::string* dy = y.DecodedValue(s);
            EXPECT_EQ(dx ? *dx : "-", dy ? *dy : "-") << s;
        }
        if (x.IsStart()) {
            std::vector<std::uint8_t> gx(x.GroupBytes()), gy(y.GroupBytes());
            for (std::uint32_t s = 0; s < x.NumSamples(); ++s) {
                x.GroupValue(s, gx.data());
                y.GroupValue(s, gy.data());
                EXPECT_EQ(gx, gy) << s;
            }
        }
    }
}

TEST(SignalRecords, PatternListWithDataReadsBackEqual) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 40, ListKind::StimulusPattern);
    for (std::size_t k = 0; k < list.Size(); ++k) {
        // The step varies from 1 to 5 with the signal, which gives neighbours different bits. For
        // k = 1 it is 2: sample 2 gets data 1, as 3 is divisible by 3, but mask 0, as 3 is odd.
        // Data under a cleared mask bit must survive too.
        for (std::uint32_t s = 0; s < list[k].NumSamples(); s += 1 + k % 5) {
            list[k].SetDataBit(s, (s + k) % 3 == 0);
            list[k].SetMaskBit(s, (s + k) % 2 == 0);
        }
    }
    list[3].bitReverse = true;
    list[3].height = 44;
    list[4].radix = kOctal;
    list[4].color = 0xABCDEF;
    InsertBlank(list, nullptr);
    // Records of zeros set no bits: this only packs and decodes the edited bits again.
    auto records = Records(64);
    UpdateFromSamples(list, 0, 64, records.data());

    // Reading uses the catalogs the list was built from, since a record holds just the name of its
    // decoded entry and that name has to be looked up.
    const SignalList read = ReadAll(Lines(ListRecords(list, true)), ListKind::StimulusPattern, catalogs);
    ExpectSameSignals(list, read);
}

TEST(SignalRecords, LinesFieldByField) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 33, ListKind::TracePattern);
    list[0].SetDataBit(0, true);
    list[0].SetDataBit(2, true);
    list[0].SetMaskBit(63, true);
    const auto records = ListRecords(list, true);
    ASSERT_GE(records.size(), 6u);
    EXPECT_EQ(
        records::RecordLine(records[0]),
        "\"Signal\",\"Name\",\"BaseName\",\"Grouped\",\"GroupName\",\"GroupAttribute\",\"BitIndex\","
        "\"DataIndex\",\"NumSamples\",\"Height\",\"Width\",\"Color\",\"ShowValue\",\"Radix\",\"Masked\","
        "\"Decoded\",\"Hidden\",\"Permanent\",\"BitReverse\"");
    // The colour is written in decimal: 0x123456 is 1193046. The 33 samples asked for appear as
    // 64, two whole words.
    EXPECT_EQ(records::RecordLine(records[1]),
              "\"Signal\",\"C/BE[0]\",\"C/BE\",\"Grouped\",\"COMMAND\",\"Start+NoUngroup\",0,64,64,20,30,"
              "1193046,\"Show\",\"Hex\",\"Masked\",\"COMMAND\",\"\",\"\",\"\"");
    // Two Data lines of 32 values for 64 samples, then two Mask lines.
    ASSERT_EQ(records[2].size(), 33u);
    EXPECT_EQ(records[2][0], "Data");
    // Field 0 is the name of the line, so value v of a line is field v + 1.
    EXPECT_EQ(records[2][1], "1");
    EXPECT_EQ(records[2][2], "0");
    EXPECT_EQ(records[2][3], "1");
    EXPECT_EQ(records[3][0], "Data");
    EXPECT_EQ(records[4][0], "Mask");
    EXPECT_EQ(records[5][0], "Mask");
    // Sample 63 is value 31 of the second Mask line, hence field 32.
    EXPECT_EQ(records[5][32], "1");
    EXPECT_EQ(records[6][0], "Signal");

    // Without data: NumSamples 0 and no bit lines.
    const auto bare = ListRecords(list, false);
    EXPECT_EQ(bare.size(), list.Size() + 1);
    // Counted from "Signal" as field 0, the sample count is field 8.
    EXPECT_EQ(bare[1][8], "0");
}

TEST(SignalRecords, DisplayListWrittenWithoutDataReadsBack) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 0, ListKind::State);
    const SignalList read = ReadAll(Lines(ListRecords(list, false)), ListKind::State, catalogs);
    ExpectSameSignals(list, read);

    // Sized and filled afterwards, as the trace data reader does.
    SignalList filled = read;
    auto records = Records(32);
    SetSampleBits(records, 7, 64, 4, 0x7);
    for (auto& s : filled)
        Resize(*s, 32);
    UpdateFromSamples(filled, 0, 32, records.data());
    EXPECT_EQ(*filled[0].DecodedValue(7), "Mem Wr");
}

TEST(SignalRecords, FileRoundTripThroughTheWriter) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 8, ListKind::TracePattern);
    list[5].SetDataBit(3, true);
    list[5].SetMaskBit(3, true);
    auto records = Records(32);
    UpdateFromSamples(list, 0, 32, records.data());
    const testsupport::TempFolder folder("signal-records");
    const auto path = folder / "list.stm";
    {
        // The inner block destroys the writer before the file is opened for reading, and Commit
        // has to succeed before that.
        records::RecordFileWriter writer;
        ASSERT_TRUE(writer.Create(path));
        writer.WriteHeader(records::kStimulusFile);
        WriteList(list, writer, true);
        ASSERT_TRUE(writer.Commit());
    }
    // Binary mode keeps the CRLF line ends as they were written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ExpectSameSignals(list, ReadAll(bytes.str(), ListKind::TracePattern, catalogs));
}

TEST(SignalRecords, ShortAndDamagedRecords) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    const std::string text =
        "\"Signal\",\"Name\",\"BaseName\"\r\n" // title: skipped
        "\"Signal\",\"PAR\",\"PAR\"\r\n"       // short: defaults
        "\"Signal\",\"X\",\"X\",\"\",\"\",\"\",\"zz\",5,40,7,8,9,\"\",\"Weird\",\"Masked\",\"NOPE\","
        "\"Hidden\"\r\n"
        "\"Data\",1,0,1\r\n"
        "\"Other\",1\r\n" // ends the data of X; used up
        "\"Mask\",1,1\r\n"
        "\"Mask\",0,0,0,1\r\n"
        "\"Signal\",\"Big\",\"B\",\"\",\"\",\"\",0,1,999999999,20,30,0,\"\",\"Binary\"\r\n";
    const SignalList list = ReadAll(text, ListKind::TracePattern, catalogs);
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list[0].name, "PAR");
    EXPECT_EQ(list[0].dataIndex, -1);
    EXPECT_EQ(list[0].radix, kHex);
    EXPECT_EQ(list[0].height, 20);

    const SignalDef& x = list[1];
    EXPECT_EQ(x.bitIndex, -1); // not a number: the default stays
    EXPECT_EQ(x.dataIndex, 5);
    // Unlike BuildDefault, reading keeps the count of 40 as written; the bits still take two
    // words.
    EXPECT_EQ(x.NumSamples(), 40u);
    EXPECT_EQ(x.radix, kHex);
    EXPECT_EQ(x.Decoded(), nullptr);
    EXPECT_TRUE(x.hidden);
    EXPECT_TRUE(x.HasMask());
    // Values 1,0,1 set samples 0 and 2, which is 0x5. The record "Other" stands where the second
    // Data line was due, so samples 32 to 39 stay 0.
    EXPECT_EQ(x.DataWords(), (std::vector<std::uint32_t>{0x5, 0}));
    EXPECT_TRUE(x.MaskBit(0));
    EXPECT_TRUE(x.MaskBit(1));
    // A short line leaves its remaining values 0, and the next line still starts at the next
    // multiple of 32: the fourth value of the second Mask line is sample 35.
    EXPECT_TRUE(x.MaskBit(32 + 3));

    // A sample count far beyond any list is cut, and the missing lines leave zeros.
    EXPECT_EQ(list[2].NumSamples(), kMaxRecordSamples);
    EXPECT_EQ(list[2].radix, kBinary);
    EXPECT_FALSE(list[2].DataBit(100));
}

} // namespace
} // namespace signals
