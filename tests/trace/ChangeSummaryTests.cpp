// The change summaries that zoomed-out waveforms read: every question they answer checked against a
// plain walk over the records, for the samples and for a filter's lines, built at once or block by block
// in the upload's order; and the document keeping them up to date as blocks arrive.

#include "TraceDocFixture.h"

#include "records/SampleBits.h"
#include "sim/SimTraffic.h"
#include "trace/ChangeSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tracedoc {
namespace {

using records::RecordMask;
using trace::ChangeSummary;

// Records whose bits change at different rates: bit 0 every sample, bit 9 every 7th, bits 64..71 every
// 100th, bit 130 once at 3000, bit 100 never; the rest as simulated PCI traffic leaves them.
std::vector<std::uint8_t> Records(std::uint32_t count) {
    std::vector<std::uint8_t> records(std::size_t{count} * 18, 0);
    sim::FillWithTraffic({}, records.data(), static_cast<int>(count), 30u << 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t* r = records.data() + std::size_t{i} * 18;
        SetBits(r, 0, 1, i % 2);
        SetBits(r, 9, 1, (i / 7) % 2);
        SetBits(r, 64, 8, i / 100);
        SetBits(r, 130, 1, i >= 3000);
        SetBits(r, 100, 1, 0);
    }
    return records;
}

// What the summary answers, walked line by line.
struct Walk {
    const std::uint8_t* records;
    const std::vector<std::int32_t>* map;
    const std::uint8_t* Record(std::uint32_t line) const {
        return records + std::size_t(map ? (*map)[line] : line) * 18;
    }
    RecordMask Inner(std::uint32_t from, std::uint32_t to) const {
        RecordMask m;
        for (std::uint32_t l = from + 1; l < to; ++l)
            m |= RecordMask::Diff(Record(l - 1), Record(l));
        return m;
    }
    std::uint32_t RunStart(std::uint32_t line, const RecordMask& bits) const {
        while (line > 0 && !RecordMask::Diff(Record(line - 1), Record(line)).Meets(bits))
            --line;
        return line;
    }
    std::uint32_t RunEnd(std::uint32_t line, const RecordMask& bits, std::uint32_t count) const {
        ++line;
        while (line < count && !RecordMask::Diff(Record(line - 1), Record(line)).Meets(bits))
            ++line;
        return line;
    }
};

void ExpectSameAnswers(const ChangeSummary& summary, const Walk& walk) {
    const std::uint32_t n = summary.Count();
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges = {
        {0, n},      {0, 1},       {0, 2},       {31, 33},    {32, 64},       {5, 300},
        {255, 2049}, {1000, 1007}, {2047, 7000}, {n - 40, n}, {n / 3, n / 2}, {17, 17 + 8 * 256},
    };
    for (const auto& [from, to] : ranges) {
        if (to <= n) {
            EXPECT_EQ(summary.Inner(from, to).words, walk.Inner(from, to).words) << from << ".." << to;
        }
    }
    const RecordMask masks[] = {RecordMask::Of({0}), RecordMask::Of({9}), RecordMask::Of({64, 65, 66, 67}),
                                RecordMask::Of({130}), RecordMask::Of({100})};
    for (const RecordMask& bits : masks) {
        for (std::uint32_t line : {0u, 1u, 31u, 32u, 500u, 2999u, 3000u, 3001u, n / 2, n - 1}) {
            EXPECT_EQ(summary.RunStart(line, bits), walk.RunStart(line, bits)) << "start at " << line;
            EXPECT_EQ(summary.RunEnd(line, bits), walk.RunEnd(line, bits, n)) << "end at " << line;
        }
    }
}

TEST(ChangeSummary, AnswersAsAWalkOverTheRecordsDoes) {
    const std::uint32_t count = 20011; // not a whole number of blocks at any level
    const std::vector<std::uint8_t> records = Records(count);
    ChangeSummary summary;
    summary.Build(records.data(), count);
    ExpectSameAnswers(summary, {records.data(), nullptr});

    // A filter's lines: every third sample and a stretch of consecutive ones.
    std::vector<std::int32_t> lines;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(count); ++i)
        if (i % 3 == 0 || (i > 5000 && i < 6000))
            lines.push_back(i);
    ChangeSummary filtered;
    filtered.Build(records.data(), static_cast<std::uint32_t>(lines.size()), lines.data());
    ExpectSameAnswers(filtered, {records.data(), &lines});
}

TEST(ChangeSummary, BlocksSummarisedInTheUploadsOrderGiveTheSameSummary) {
    const std::uint32_t count = 9000;
    const std::vector<std::uint8_t> full = Records(count);
    std::vector<std::uint8_t> arriving(full.size(), 0);
    ChangeSummary summary;
    summary.Reset(arriving.data(), count);
    // The trigger's block first, then outward alternately, as the upload reads them.
    const int trigger = 4500 / 32;
    const int blocks = static_cast<int>((count + 31) / 32);
    std::vector<int> order{trigger};
    for (int d = 1; static_cast<int>(order.size()) < blocks; ++d) {
        if (trigger + d < blocks)
            order.push_back(trigger + d);
        if (trigger - d >= 0)
            order.push_back(trigger - d);
    }
    for (int block : order) {
        const std::uint32_t first = static_cast<std::uint32_t>(block) * 32;
        const std::uint32_t n = std::min<std::uint32_t>(32, count - first);
        std::copy_n(full.data() + std::size_t{first} * 18, std::size_t{n} * 18,
                    arriving.data() + std::size_t{first} * 18);
        summary.Update(first, n);
    }
    ExpectSameAnswers(summary, {full.data(), nullptr});
}

// A line that has not arrived may be half written by the link's worker: it counts as no change and its
// record is never read, whether the summary learns of arrivals block by block or from the document's
// loaded samples.
TEST(ChangeSummary, LinesNotYetArrivedCountAsNoChange) {
    const std::uint32_t count = 4000;
    const std::vector<std::uint8_t> full = Records(count);
    std::vector<std::uint8_t> arriving(full.size(), 0xFF); // what is not there yet reads as noise
    std::copy_n(full.data() + 1000 * 18, 1000 * 18, arriving.data() + 1000 * 18);
    records::SampleBits loaded;
    loaded.Reset(count, false);
    loaded.SetRange(1000, 1000, true);

    ChangeSummary fromLoaded;
    fromLoaded.Build(arriving.data(), count, nullptr, &loaded);
    ChangeSummary fromUpdates;
    fromUpdates.Reset(arriving.data(), count);
    fromUpdates.Update(1000, 1000);
    const Walk walk{full.data(), nullptr};
    const RecordMask everySample = RecordMask::Of({0});
    for (const ChangeSummary* summary : {&fromLoaded, &fromUpdates}) {
        EXPECT_EQ(summary->Inner(0, count).words, walk.Inner(1000, 2000).words);
        EXPECT_FALSE(summary->Step(999, 1000).Any());
        EXPECT_FALSE(summary->Step(1999, 2000).Any());
        EXPECT_EQ(summary->RunEnd(0, everySample), 1001u);
        EXPECT_EQ(summary->RunStart(3000, everySample), 1999u);
    }
}

TEST(SampleBits, FirstClearTestsWholeWordsAndTheEdges) {
    records::SampleBits bits;
    bits.Reset(300, true);
    bits.Set(70, false);
    bits.Set(299, false);
    const struct {
        std::int64_t from, to, expected;
    } cases[] = {{0, 69, -1},    {0, 70, 70},     {71, 298, -1}, {64, 127, 70},
                 {-5, 1000, 70}, {100, 299, 299}, {5, 4, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(bits.FirstClear(c.from, c.to), c.expected) << c.from << ".." << c.to;
}

// The real-time document summarises each block as it is taken from the notices, so a view finds the
// summary ready without a walk of its own; a new capture starts it afresh.
TEST_F(TraceDocTest, TheDocumentSummarisesBlocksAsTheyArrive) {
    trace::TraceUpload upload;
    trace::CVantorDoc doc(Context(&upload), true);
    std::uint8_t* records = upload.Allocate(1000, 999);
    const std::vector<std::uint8_t> full = Records(2000);
    doc.TakeOverCapture();
    for (int first : {992, 1024, 960, 1056, 0, 1984}) {
        std::copy_n(full.data() + std::size_t(first) * 18, std::size_t(std::min(32, 2000 - first)) * 18,
                    records + std::size_t(first) * 18);
        upload.MarkLoaded(first, 32);
        doc.DeliverBlock(first, std::min(32, 2000 - first), upload.Sample(first), false);
    }
    doc.TakeNotices();
    const ChangeSummary& changes = doc.Changes();
    ASSERT_EQ(changes.Count(), 2000u);
    const Walk walk{full.data(), nullptr};
    for (const auto& [from, to] : {std::pair{992u, 1088u}, {1000u, 1010u}, {0u, 32u}, {1984u, 2000u}})
        EXPECT_EQ(changes.Inner(from, to).words, walk.Inner(from, to).words) << from << ".." << to;
    EXPECT_EQ(doc.FirstUnloaded(960, 1087), -1);
    EXPECT_EQ(doc.FirstUnloaded(900, 1100), 900);
    EXPECT_EQ(doc.FirstUnloaded(1087, 1200), 1088);
}

} // namespace
} // namespace tracedoc
