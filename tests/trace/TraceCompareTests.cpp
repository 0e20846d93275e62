// Two traces compared by their bus transactions: one planted change in the same simulated traffic is
// found as exactly that change, equal traces compare equal, timing is flagged only when asked, and every
// transaction of both traces is accounted for once.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "link/BusConfig.h"
#include "records/SampleRecord.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimTraffic.h"
#include "trace/BusTransactions.h"
#include "trace/CompareRows.h"
#include "trace/TraceCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using trace::BusTransaction;
using trace::CompareStep;
using trace::TraceCompare;
using Records = std::vector<std::uint8_t>;

const analyzer::BoardCapabilities kBoard(analyzer::kOsprey, false, analyzer::kPci, 0);
constexpr int kTimeBit = 110;

class CompareTest : public ::testing::Test {
protected:
    CompareTest() {
        catalogs.BuildCatalogs(kBoard);
        ad = sim::SignalSlot(catalogs, "AD");
        cbe = sim::SignalSlot(catalogs, "C/BE");
        frame = sim::SignalSlot(catalogs, "FRAME");
        irdy = sim::SignalSlot(catalogs, "IRDY");
        trdy = sim::SignalSlot(catalogs, "TRDY");
        devsel = sim::SignalSlot(catalogs, "DEVSEL");
        stop = sim::SignalSlot(catalogs, "BSTOP");
        adrData = sim::SignalSlot(catalogs, "ADR/DATA");
    }

    // Every clock of the PCI traffic, each stamped 15 ns (or `stamp`) after the one before.
    static Records Traffic(int clocks, std::uint32_t stamp = 15 << 2) {
        Records records(static_cast<std::size_t>(clocks) * records::kSampleBytes, 0);
        sim::FillWithTraffic({signals::BusKind::Pci, false, false, 11}, records.data(), clocks, stamp);
        return records;
    }
    std::vector<BusTransaction> Transactions(const Records& records) const {
        return trace::BusTransactions(catalogs, kBoard)
            .Build(records.data(), static_cast<std::uint32_t>(records.size() / records::kSampleBytes));
    }
    // One clock at the lines' levels (asserted = low).
    Records Clock(bool address, std::uint32_t value, std::uint8_t enables, bool f, bool i, bool t, bool d,
                  bool s) const {
        Records r(records::kSampleBytes, 0);
        ad.Put(r.data(), value);
        cbe.Put(r.data(), 0xF0 | enables);
        adrData.Put(r.data(), address);
        frame.Put(r.data(), !f);
        irdy.Put(r.data(), !i);
        trdy.Put(r.data(), !t);
        devsel.Put(r.data(), !d);
        stop.Put(r.data(), !s);
        records::PutSampleBits(r.data(), kTimeBit, 18, 15 << 2);
        return r;
    }
    static void InsertAt(Records& records, std::int32_t sample, const std::vector<Records>& clocks) {
        Records inserted;
        for (const Records& c : clocks)
            inserted.insert(inserted.end(), c.begin(), c.end());
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(sample) * records::kSampleBytes,
                       inserted.begin(), inserted.end());
    }
    static std::vector<const CompareStep*> Differences(const TraceCompare& compare) {
        std::vector<const CompareStep*> out;
        for (const CompareStep& s : compare.Steps())
            if (s.kind != CompareStep::Kind::Equal)
                out.push_back(&s);
        return out;
    }

    signals::SignalCatalogs catalogs;
    sim::SignalSlot ad, cbe, frame, irdy, trdy, devsel, stop, adrData;
};

TEST_F(CompareTest, EqualTracesCompareEqualWhateverTheirLength) {
    for (int clocks : {0, 1, 50, 40000}) {
        const auto a = Transactions(Traffic(clocks));
        const auto b = Transactions(Traffic(clocks));
        const TraceCompare compare = TraceCompare::Run(a, b);
        EXPECT_TRUE(compare.Equal()) << clocks;
        EXPECT_LE(compare.Steps().size(), 1u) << clocks;
        EXPECT_EQ(compare.NextDifference(-1), -1);
    }
}

TEST_F(CompareTest, APlantedChangeIsFoundAsExactlyThatChange) {
    const Records good = Traffic(40000);
    const auto base = Transactions(good);
    ASSERT_GT(base.size(), 500u);
    // A transaction in the middle with data, as the place of each plant.
    std::size_t at = base.size() / 2;
    while (base[at].data.empty() || base[at].end != trace::TransactionEnd::Normal)
        ++at;
    const BusTransaction& target = base[at];

    {
        // A data value: one bit of the first data phase flipped.
        Records bad = good;
        std::uint8_t* r =
            bad.data() + static_cast<std::size_t>(target.data[0].sample) * records::kSampleBytes;
        r[0] ^= 0x01;
        const TraceCompare compare = TraceCompare::Run(base, Transactions(bad));
        const auto diffs = Differences(compare);
        ASSERT_EQ(diffs.size(), 1u);
        EXPECT_EQ(diffs[0]->kind, CompareStep::Kind::Changed);
        EXPECT_EQ(diffs[0]->a, static_cast<std::int32_t>(at));
        EXPECT_EQ(diffs[0]->b, static_cast<std::int32_t>(at));
        EXPECT_EQ(diffs[0]->fields, trace::kFieldData);
    }
    {
        // An inserted transaction: an I/O write of its own just before the target's address phase.
        Records bad = good;
        InsertAt(bad, target.firstSample,
                 {Clock(true, 0x0CFC, 0x3, true, false, false, false, false),
                  Clock(false, 0xBEEF, 0x0, false, true, true, true, false),
                  Clock(false, 0xBEEF, 0xF, false, false, false, false, false)});
        const auto after = Transactions(bad);
        ASSERT_EQ(after.size(), base.size() + 1);
        const TraceCompare compare = TraceCompare::Run(base, after);
        const auto diffs = Differences(compare);
        ASSERT_EQ(diffs.size(), 1u);
        EXPECT_EQ(diffs[0]->kind, CompareStep::Kind::Added);
        EXPECT_EQ(diffs[0]->b, static_cast<std::int32_t>(at));
        EXPECT_EQ(after[static_cast<std::size_t>(diffs[0]->b)].command, "I/O Wr");
        // Everything after it still lines up, shifted by one transaction and three samples.
        EXPECT_EQ(compare.Steps().back().kind, CompareStep::Kind::Equal);
    }
    {
        // A retry: the target's first attempt is turned away before it goes through.
        Records bad = good;
        const std::uint8_t* address =
            good.data() + static_cast<std::size_t>(target.firstSample) * records::kSampleBytes;
        Records phase(address, address + records::kSampleBytes);
        InsertAt(bad, target.firstSample,
                 {phase, Clock(false, 0, 0xF, false, true, false, true, true),
                  Clock(false, 0, 0xF, false, false, false, false, false)});
        const auto after = Transactions(bad);
        const TraceCompare compare = TraceCompare::Run(base, after);
        const auto diffs = Differences(compare);
        ASSERT_EQ(diffs.size(), 1u);
        EXPECT_EQ(diffs[0]->kind, CompareStep::Kind::Added);
        const BusTransaction& retried = after[static_cast<std::size_t>(diffs[0]->b)];
        EXPECT_EQ(retried.end, trace::TransactionEnd::Retry);
        EXPECT_EQ(retried.address, target.address);
    }
}

TEST_F(CompareTest, TimingIsIgnoredUnlessAThresholdIsAsked) {
    // The same traffic sampled with time stamps twice as long.
    const auto a = Transactions(Traffic(5000, 15 << 2));
    const auto b = Transactions(Traffic(5000, 30 << 2));
    EXPECT_TRUE(TraceCompare::Run(a, b).Equal());
    const TraceCompare timed = TraceCompare::Run(a, b, {true, 1000000});
    EXPECT_TRUE(timed.Equal()) << "below the threshold";
    const TraceCompare flagged = TraceCompare::Run(a, b, {true, 20});
    EXPECT_FALSE(flagged.Equal());
    for (const CompareStep* s : Differences(flagged)) {
        EXPECT_EQ(s->kind, CompareStep::Kind::Changed);
        EXPECT_EQ(s->fields, trace::kFieldTiming);
    }
}

// Whatever the traces, every transaction of A and of B is in exactly one step, in order.
TEST_F(CompareTest, EveryTransactionIsAccountedForOnceInOrder) {
    struct Case {
        const char* name;
        int clocksA, clocksB;
        std::uint32_t seedB;
        bool approximate;
    };
    const Case cases[] = {
        {"B a prefix of A", 20000, 8000, 11, false},
        {"unrelated traffic beyond the edit limit", 60000, 60000, 12, true},
        {"A empty", 0, 3000, 11, false},
    };
    for (const Case& c : cases) {
        Records ra(static_cast<std::size_t>(c.clocksA) * records::kSampleBytes, 0);
        Records rb(static_cast<std::size_t>(c.clocksB) * records::kSampleBytes, 0);
        sim::FillWithTraffic({signals::BusKind::Pci, false, false, 11}, ra.data(), c.clocksA, 60);
        sim::FillWithTraffic({signals::BusKind::Pci, false, false, c.seedB}, rb.data(), c.clocksB, 60);
        const auto a = Transactions(ra);
        const auto b = Transactions(rb);
        const TraceCompare compare = TraceCompare::Run(a, b);
        std::int32_t nextA = 0, nextB = 0;
        for (const CompareStep& s : compare.Steps()) {
            const std::int32_t n = s.kind == CompareStep::Kind::Equal ? s.count : 1;
            if (s.kind != CompareStep::Kind::Added) {
                EXPECT_EQ(s.a, nextA) << c.name;
                nextA += n;
            }
            if (s.kind != CompareStep::Kind::Removed) {
                EXPECT_EQ(s.b, nextB) << c.name;
                nextB += n;
            }
        }
        EXPECT_EQ(nextA, static_cast<std::int32_t>(a.size())) << c.name;
        EXPECT_EQ(nextB, static_cast<std::int32_t>(b.size())) << c.name;
        EXPECT_FALSE(compare.Equal()) << c.name;
        EXPECT_EQ(compare.Approximate(), c.approximate) << c.name;
    }
}

TEST_F(CompareTest, NextAndPreviousDifferenceWalkTheSteps) {
    std::vector<BusTransaction> a(6), b(6);
    for (int k = 0; k < 6; ++k) {
        a[k].address = b[k].address = static_cast<std::uint64_t>(k) * 4;
        a[k].command = b[k].command = "Mem Wr";
    }
    b[1].address = 0x99;     // changed
    b[4].command = "Mem Rd"; // changed
    const TraceCompare compare = TraceCompare::Run(a, b);
    ASSERT_EQ(compare.DifferenceCount(), 2);
    const int first = compare.NextDifference(-1);
    ASSERT_GE(first, 0);
    EXPECT_EQ(compare.Steps()[first].fields, trace::kFieldAddress);
    const int second = compare.NextDifference(first);
    ASSERT_GT(second, first);
    EXPECT_EQ(compare.Steps()[second].fields, trace::kFieldCommand);
    EXPECT_EQ(compare.NextDifference(second), -1);
    EXPECT_EQ(compare.PreviousDifference(second), first);
    EXPECT_EQ(compare.PreviousDifference(static_cast<int>(compare.Steps().size())), second);
    EXPECT_EQ(compare.PreviousDifference(first), -1);
    EXPECT_EQ(trace::FieldNames(trace::kFieldAddress | trace::kFieldData), "address, data");
}

// The Compare window's rows: a changed row marks only the fields that differ and shows both values; a
// removed or added row fills its own side only; sample numbers count from each trace's first.
TEST(CompareRows, ChangedRemovedAndAddedRows) {
    std::vector<BusTransaction> a(3), b(3);
    for (int k = 0; k < 3; ++k) {
        a[k].command = b[k].command = "Mem Wr";
        a[k].address = b[k].address = 0x1000u + 4u * static_cast<unsigned>(k);
        a[k].firstSample = b[k].firstSample = 10 * k;
        a[k].data = b[k].data = {{0x11, 0, 10 * k + 1}};
        a[k].end = b[k].end = trace::TransactionEnd::Normal;
    }
    b[0].data[0].data = 0x12;
    b[2].address = 0x9000;
    b[2].command = "Mem Rd";
    b[2].data.clear();
    b[2].end = trace::TransactionEnd::Retry;
    const trace::CompareRows rows(a, b, -100, -50);
    using R = trace::CompareRows;

    const auto changed = rows.StepRow({CompareStep::Kind::Changed, 0, 0, 1, trace::kFieldData});
    EXPECT_EQ(changed[R::kKind].text, "changed");
    EXPECT_EQ(changed[R::kSampleA].text, "-100");
    EXPECT_EQ(changed[R::kSampleB].text, "-50");
    EXPECT_TRUE(changed[R::kData].differs);
    EXPECT_NE(changed[R::kData].text.find("00000011"), std::string::npos);
    EXPECT_NE(changed[R::kData].text.find("00000012"), std::string::npos);
    EXPECT_FALSE(changed[R::kCommand].differs);
    EXPECT_FALSE(changed[R::kAddress].differs);
    EXPECT_EQ(changed[R::kAddress].text, "00001000");

    const auto removed = rows.StepRow({CompareStep::Kind::Removed, 2, -1, 1, 0});
    EXPECT_EQ(removed[R::kSampleA].text, "-80");
    EXPECT_EQ(removed[R::kSampleB].text, "");
    EXPECT_EQ(removed[R::kCommand].text, "Mem Wr");
    const auto added = rows.StepRow({CompareStep::Kind::Added, -1, 2, 1, 0});
    EXPECT_EQ(added[R::kSampleA].text, "");
    EXPECT_EQ(added[R::kCommand].text, "Mem Rd");
    EXPECT_EQ(added[R::kEnd].text, "retry");
    EXPECT_EQ(added[R::kData].text, "");

    const auto run = rows.StepRow({CompareStep::Kind::Equal, 1, 1, 1, 0});
    EXPECT_EQ(run[R::kCommand].text, "1 equal");
    EXPECT_EQ(rows.EqualPairRow({CompareStep::Kind::Equal, 1, 1, 1, 0}, 0)[R::kAddress].text, "00001004");
    EXPECT_EQ(rows.SampleA(2), 20);
    EXPECT_EQ(rows.SampleB(-1), -1);
}

} // namespace
