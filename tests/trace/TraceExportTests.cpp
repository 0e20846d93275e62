// The CSV and VCD exports: what they write read back with parsers of their own, the samples a filter
// or a range leaves, power zoom times, cancelling and unwritable targets.

#include "TraceDocFixture.h"

#include "records/RecordFileKind.h"
#include "sim/SimTraffic.h"
#include "support/TempFolder.h"
#include "support/TrafficDocument.h"
#include "trace/CsvExport.h"
#include "trace/ListingValue.h"
#include "trace/SampleTimes.h"
#include "trace/StateListing.h"
#include "trace/TraceViewSource.h"
#include "trace/VcdExport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/resource.h>

namespace {

using tracedoc::TraceDocTest;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// RFC 4180 records of a whole text.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string& field = rows.back().back();
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            rows.emplace_back(1);
        } else {
            field += c;
        }
    }
    if (rows.back().size() == 1 && rows.back()[0].empty())
        rows.pop_back();
    return rows;
}

// A Value Change Dump read back: its variables and every value change by time.
struct Dump {
    struct Var {
        std::string type;
        int width = 0;
        std::string reference;
        std::map<std::int64_t, std::string> changes;
    };
    std::string timescale;
    std::string comment;
    std::vector<std::string> order; // identifier codes in declaration order
    std::map<std::string, Var> vars;
    std::vector<std::int64_t> times;

    // The value of a variable at time t: its last change at or before t.
    std::string At(const std::string& code, std::int64_t t) const {
        const auto& changes = vars.at(code).changes;
        auto it = changes.upper_bound(t);
        return it == changes.begin() ? "x" : std::prev(it)->second;
    }
};

Dump ParseVcd(const std::string& text) {
    Dump dump;
    std::istringstream in(text);
    std::string word;
    std::int64_t now = -1;
    bool definitions = true;
    while (in >> word) {
        if (definitions) {
            if (word == "$var") {
                Dump::Var v;
                std::string code, token;
                in >> v.type >> v.width >> code >> v.reference;
                while (in >> token && token != "$end")
                    v.reference += " " + token;
                dump.order.push_back(code);
                dump.vars[code] = v;
            } else if (word == "$timescale") {
                std::string token;
                while (in >> token && token != "$end")
                    dump.timescale += token;
            } else if (word == "$comment") {
                std::string token;
                while (in >> token && token != "$end")
                    dump.comment += token + " ";
            } else if (word == "$enddefinitions") {
                in >> word;
                definitions = false;
            }
            continue;
        }
        if (word[0] == '#') {
            const std::int64_t t = std::stoll(word.substr(1));
            EXPECT_GT(t, now) << "times must rise";
            now = t;
            dump.times.push_back(t);
        } else if (word[0] == '$') {
            continue;
        } else if (word[0] == 'b' || word[0] == 's') {
            std::string code;
            in >> code;
            EXPECT_TRUE(dump.vars.count(code)) << code;
            dump.vars[code].changes[now] = word.substr(1);
        } else {
            const std::string code = word.substr(1);
            EXPECT_TRUE(dump.vars.count(code)) << code;
            dump.vars[code].changes[now] = word.substr(0, 1);
        }
    }
    return dump;
}

std::string Bits(const std::uint8_t* record, const std::vector<int>& bits) {
    std::string out;
    for (std::size_t k = bits.size(); k-- > 0;)
        out += ((record[bits[k] / 8] >> (bits[k] % 8)) & 1) ? '1' : '0';
    const std::size_t one = out.find('1');
    return one == std::string::npos ? "0" : out.substr(one);
}

class TraceExportTest : public TraceDocTest {
protected:
    std::unique_ptr<trace::CVantorDoc> Traffic(int before, int after, std::uint32_t stamp = 15 << 2) {
        auto doc = FileDoc();
        sim::TrafficOptions options;
        options.wide = true;
        testsupport::FillDocumentWithTraffic(*doc, options, before, after, stamp);
        return doc;
    }

    testsupport::TempFolder folder{"quillon-export"};
};

TEST_F(TraceExportTest, VcdHoldsEveryShownSignalWithItsValuesAtTheSampleTimes) {
    auto doc = Traffic(100, 155);
    const auto path = folder / "t.vcd";
    trace::VcdExport::Options options;
    options.traceName = "bus.tra";
    ASSERT_TRUE(trace::VcdExport::Write(trace::TraceViewSource(*doc, false), path, messages, options));
    EXPECT_TRUE(messages.Messages().empty());
    const Dump dump = ParseVcd(ReadText(path));
    EXPECT_EQ(dump.timescale, "1ns");
    EXPECT_NE(dump.comment.find("board Osprey, bus PCI, trace bus.tra"), std::string::npos) << dump.comment;
    EXPECT_NE(dump.comment.find("trigger (sample 0) at time 1500 ns"), std::string::npos) << dump.comment;

    // One variable per shown signal, in list order, with its width.
    const signals::SignalList& list = doc->WaveformList();
    std::vector<const signals::SignalDef*> shown;
    for (const auto& s : list)
        if (s->EffectiveHeight() > 0 && (s->IsStart() || s->IsDecoded() || s->dataIndex >= 0))
            shown.push_back(s.get());
    ASSERT_EQ(dump.order.size(), shown.size());
    const trace::ListingContext context = doc->MakeListingContext(list, false);
    for (std::size_t v = 0; v < shown.size(); ++v) {
        const signals::SignalDef& s = *shown[v];
        const Dump::Var& var = dump.vars.at(dump.order[v]);
        SCOPED_TRACE(var.reference);
        if (s.IsDecoded()) {
            EXPECT_EQ(var.type, "string");
        } else if (s.IsStart()) {
            EXPECT_EQ(var.width, s.groupBitCount);
            EXPECT_EQ(var.reference.substr(0, var.reference.find(' ')),
                      s.groupName.substr(0, s.groupName.find('[')));
        } else {
            EXPECT_EQ(var.width, 1);
            EXPECT_EQ(var.reference, s.name);
        }
        // 15 ns a sample from the first one: the value at each chosen sample's time.
        for (std::int32_t index : {0, 1, 57, 100, 101, 255}) {
            const std::int64_t t = std::int64_t{index} * 15;
            const std::uint8_t* record = doc->Sample(index);
            std::string want;
            if (s.IsDecoded()) {
                want = trace::ListingValueText(context, s, index);
                std::replace(want.begin(), want.end(), ' ', '_');
                const auto a = want.find_first_not_of('_');
                want = a == std::string::npos ? "-" : want.substr(a, want.find_last_not_of('_') - a + 1);
            } else if (s.IsStart()) {
                want = Bits(record, trace::GroupMemberBits(list, s));
            } else {
                want = Bits(record, {s.dataIndex});
            }
            EXPECT_EQ(dump.At(dump.order[v], t), want) << "sample index " << index;
        }
    }
    EXPECT_EQ(dump.times.back(), 255 * 15);
}

TEST_F(TraceExportTest, VcdRangeFilterAndDecodedCodes) {
    auto doc = Traffic(10, 9, 0); // no time passes between the samples
    for (auto& signal : doc->FilterPattern())
        if (signal->baseName == "AD" && signal->dataIndex == 0) {
            signal->SetDataBit(0, false);
            signal->SetMaskBit(0, true);
        }
    doc->ApplyFilter(0);
    ASSERT_TRUE(doc->IsFiltered());
    const auto path = folder / "f.vcd";
    trace::VcdExport::Options options;
    options.from = -5;
    options.to = 5;
    options.decodedAsCodes = true;
    ASSERT_TRUE(trace::VcdExport::Write(trace::TraceViewSource(*doc, false), path, messages, options));
    const Dump dump = ParseVcd(ReadText(path));
    for (const auto& [code, var] : dump.vars)
        EXPECT_NE(var.type, "string") << var.reference;
    // Times of samples that share one stay one unit apart, one per shown sample at most; the AD bit
    // the filter wants is 0 everywhere.
    std::size_t shown = 0;
    for (std::int32_t index = 5; index <= 15; ++index)
        shown += doc->IsShown(index);
    EXPECT_LE(dump.times.size(), shown);
    EXPECT_GE(dump.times.size(), 1u);
    const std::string ad = dump.order[3]; // COMMAND, ADDRESS, DATA, then AD
    ASSERT_NE(dump.vars.at(ad).reference.find("AD"), std::string::npos);
    for (const auto& [t, value] : dump.vars.at(ad).changes)
        EXPECT_EQ(value.back(), '0') << "at " << t;
}

TEST_F(TraceExportTest, PowerZoomExportsItsRecordsInPicoseconds) {
    auto doc = Traffic(10, 9);
    sim::TrafficOptions options;
    testsupport::FillPowerZoomWithTraffic(*doc, options, 250 << 2);
    const auto path = folder / "pz.vcd";
    ASSERT_TRUE(trace::VcdExport::Write(trace::TraceViewSource(*doc, true), path, messages, {}));
    const Dump dump = ParseVcd(ReadText(path));
    EXPECT_EQ(dump.timescale, "1ps");
    EXPECT_NE(dump.comment.find("trigger (sample 0) at time 63750 ps"), std::string::npos) << dump.comment;
    EXPECT_EQ(dump.times.back(), 510 * 250);
}

TEST_F(TraceExportTest, CsvEqualsTheListingCellForCell) {
    auto doc = Traffic(20, 30);
    const auto path = folder / "l.csv";
    ASSERT_TRUE(trace::CsvExport::Write(*doc, path, messages, -3, 7));
    std::vector<std::vector<std::string>> want;
    trace::StateListing::Rows(
        *doc,
        [&](const std::vector<std::string>& cells) {
            want.push_back(cells);
            return true;
        },
        -3, 7);
    const std::string text = ReadText(path);
    EXPECT_EQ(ParseCsv(text), want);
    EXPECT_EQ(want.size(), 12u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(TraceExportTest, ListingRowsHoldTheTextOfEveryCell) {
    // The rows reuse the text of the row above where a cell's bits did not change: each must still be
    // the cell's own text, with and without a filter.
    for (bool filter : {false, true}) {
        SCOPED_TRACE(filter ? "filtered" : "all samples");
        auto doc = Traffic(300, 299, 0);
        // Time stamps that differ from sample to sample.
        for (std::int32_t i = 0; i < doc->SampleCount(); ++i)
            tracedoc::SetBits(const_cast<std::uint8_t*>(doc->Sample(i)), 110, 18, ((i % 7) + 1) << 2);
        if (filter) {
            WantAdByte(doc->FilterPattern(), 0);
            for (auto& signal : doc->FilterPattern())
                if (signal->dataIndex > 0)
                    signal->SetMaskBit(0, false);
            doc->ApplyFilter(0);
            ASSERT_TRUE(doc->IsFiltered());
        }
        std::vector<const signals::SignalDef*> columns;
        for (const auto& signal : doc->StateList())
            if (signal->EffectiveWidth() > 0)
                columns.push_back(signal.get());
        trace::ListingContext context = doc->MakeListingContext(doc->StateList(), false);
        int rows = 0;
        trace::StateListing::Rows(*doc, [&](const std::vector<std::string>& cells) {
            if (rows++ == 0)
                return true;
            const std::int32_t sample = std::stoi(cells[0]) - doc->FirstSampleNumber();
            for (std::size_t c = 0; c < columns.size(); ++c)
                EXPECT_EQ(cells[c + 1], trace::ListingValueText(context, *columns[c], sample))
                    << "sample " << cells[0] << " column " << trace::ListingColumnTitle(*columns[c]);
            context.previousSample = sample;
            return !HasFailure();
        });
        EXPECT_GT(rows, 10);
    }
}

TEST(CsvField, QuotesOnlyWhereTheFormatNeedsIt) {
    const struct {
        std::string field;
        std::string written;
    } cases[] = {
        {"Mem Wr", "Mem Wr"},
        {"", ""},
        {"1,5", "\"1,5\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"  padded", "\"  padded\""},
    };
    for (const auto& c : cases) {
        std::string line;
        trace::CsvExport::AppendField(line, c.field);
        EXPECT_EQ(line, c.written) << c.field;
        EXPECT_EQ(ParseCsv(line + "\r\n"), std::vector<std::vector<std::string>>{{c.field}});
    }
}

TEST_F(TraceExportTest, CancelledOrFailedExportsLeaveTheTargetAsItWas) {
    auto doc = Traffic(500, 499);
    const auto path = folder / "keep.csv";
    std::ofstream(path) << "old";
    trace::ExportProgress cancel;
    cancel.every = 100;
    int reports = 0;
    cancel.report = [&](std::int64_t done, std::int64_t total) {
        EXPECT_EQ(total, 1000);
        EXPECT_LE(done, total);
        return ++reports < 3;
    };
    EXPECT_FALSE(trace::CsvExport::Write(*doc, path, messages, trace::StateListing::kAll,
                                         trace::StateListing::kAll, cancel));
    trace::VcdExport::Options all;
    EXPECT_FALSE(trace::VcdExport::Write(trace::TraceViewSource(*doc, false), path, messages, all, cancel));
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"keep.csv"});
    EXPECT_TRUE(messages.Messages().empty()) << "a cancel is no error";

    // A folder that does not exist, and a target that is a folder.
    const auto nowhere = folder / "missing" / "out.vcd";
    EXPECT_FALSE(trace::VcdExport::Write(trace::TraceViewSource(*doc, false), nowhere, messages, all));
    std::filesystem::create_directory(folder / "dir.csv");
    EXPECT_FALSE(trace::CsvExport::Write(*doc, folder / "dir.csv", messages));
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[0], "Error creating file " + nowhere.string() + ".");
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(TraceExportTest, AFullDiskReportsTheErrorAndKeepsTheOldFile) {
    // A file size limit fails the writes past it as a full disk does.
    auto doc = Traffic(500, 499);
    const auto path = folder / "full.csv";
    std::ofstream(path) << "old";
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool csv = trace::CsvExport::Write(*doc, path, messages);
    const bool vcd = trace::VcdExport::Write(trace::TraceViewSource(*doc, false), path, messages, {});
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(csv);
    EXPECT_FALSE(vcd);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>(2, "Error writing file " + path.string() + "."));
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"full.csv"});
}

} // namespace
