// A trace setup tried on saved samples: levels entered, the trigger, what the Store conditions keep, and
// a setup whose events never occur.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "link/BusConfig.h"
#include "records/SampleRecord.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimTraffic.h"
#include "trace/BusTransactions.h"
#include "trace/EventExpression.h"
#include "trace/TraceDryRun.h"
#include "trace/TraceSetup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const analyzer::BoardCapabilities kBoard(analyzer::kOsprey, false, analyzer::kPci, 0);

class DryRunTest : public ::testing::Test {
protected:
    DryRunTest() {
        catalogs.BuildCatalogs(kBoard);
        setup.Reset(catalogs, kBoard);
        const signals::BusSignal* phase = catalogs.FindBusSignal("ADR/DATA");
        signals::InsertBusSignal(setup.Events(), nullptr, *phase, 0, 0, 8, 0, signals::kHex, false);
        records.assign(static_cast<std::size_t>(kCount) * records::kSampleBytes, 0);
        sim::FillWithTraffic({signals::BusKind::Pci, false, false, 5}, records.data(), kCount, 60);
        transactions = trace::BusTransactions(catalogs, kBoard).Build(records.data(), kCount);
    }

    // Event `event` wants the bus signal's members `firstBit` .. `firstBit + bits - 1` at `value`.
    void Want(int event, const std::string& baseName, int firstBit, int bits, std::uint64_t value) {
        for (auto& signal : setup.Events()) {
            if (signal->baseName != baseName)
                continue;
            const int k = signal->bitIndex < 0 ? 0 : signal->bitIndex;
            if (k < firstBit || k >= firstBit + bits)
                continue;
            signal->SetDataBit(event, ((value >> (k - firstBit)) & 1) != 0);
            signal->SetMaskBit(event, true);
        }
    }
    trace::TraceDryRun Run() const { return trace::TraceDryRun::Run(setup, records.data(), kCount, 8); }

    static constexpr std::uint32_t kCount = 4000;
    signals::SignalCatalogs catalogs;
    trace::TraceSetup setup;
    std::vector<std::uint8_t> records;
    std::vector<trace::BusTransaction> transactions;
};

TEST_F(DryRunTest, LevelsTheTriggerAndTheStoredSamples) {
    // E1: any address phase. L1 stores nothing and moves to L2 on the first; L2 stores everything, stays
    // on a miss, and triggers on the third address phase it sees.
    Want(0, "ADR/DATA", 0, 1, 1);
    trace::TraceLevel& l1 = setup.Level(0);
    l1.ifCondition = trace::ParseExpression("E1");
    l1.storeCondition = trace::EventExpression{};
    l1.thenTrigger = 0;
    l1.thenGoto = 1;
    trace::TraceLevel& l2 = setup.Level(1);
    l2.ifCondition = trace::ParseExpression("E1");
    l2.storeCondition = trace::EventExpression::All();
    l2.occurs = 3;
    l2.thenTrigger = 1;
    l2.thenGoto = 1;
    l2.elseGoto = 1;

    const trace::TraceDryRun run = Run();
    ASSERT_GE(transactions.size(), 5u);
    EXPECT_EQ(run.firstEntry[0], 0);
    EXPECT_EQ(run.firstEntry[1], transactions[0].firstSample + 1);
    EXPECT_EQ(run.firstEntry[2], -1);
    EXPECT_EQ(run.entryCounts[1], 1u);
    ASSERT_EQ(run.entries.size(), 2u);
    EXPECT_EQ(run.entries[1].level, 1);
    EXPECT_EQ(run.trigger, transactions[3].firstSample);
    EXPECT_EQ(run.storedCount, kCount - static_cast<std::uint32_t>(run.firstEntry[1]));
    EXPECT_FALSE(run.stored[static_cast<std::size_t>(transactions[0].firstSample)]);
    EXPECT_TRUE(run.stored[static_cast<std::size_t>(run.firstEntry[1])]);
}

TEST_F(DryRunTest, ASetupWhoseEventsNeverOccurNeverTriggers) {
    // E1: a configuration write's address phase to an address the traffic never uses.
    Want(0, "ADR/DATA", 0, 1, 1);
    Want(0, "C/BE", 0, 4, 0xB);
    Want(0, "AD", 0, 32, 0xDEADBEEC);
    setup.Level(0).ifCondition = trace::ParseExpression("E1");
    const trace::TraceDryRun run = Run();
    EXPECT_EQ(run.trigger, -1);
    EXPECT_EQ(run.storedCount, kCount); // L1 of a reset setup stores every sample
    EXPECT_EQ(run.entries.size(), 1u);
}

TEST_F(DryRunTest, TheResetSetupTriggersOnTheFirstSampleAndAnEmptyTraceOnNone) {
    EXPECT_EQ(Run().trigger, 0);
    const trace::TraceDryRun empty = trace::TraceDryRun::Run(setup, nullptr, 0, 8);
    EXPECT_EQ(empty.trigger, -1);
    EXPECT_EQ(empty.storedCount, 0u);
    EXPECT_EQ(empty.firstEntry[0], -1);
}

} // namespace
