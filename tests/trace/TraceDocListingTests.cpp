// The text of state listing cells: the bus-cycle rules per board and the time columns.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalList.h"
#include "signals/SignalUpdate.h"
#include "trace/ListingValue.h"
#include "trace/SampleTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using analyzer::BoardCapabilities;
using signals::ListKind;

const BoardCapabilities kPci32(analyzer::kOsprey, false, analyzer::kPci, 0);
const BoardCapabilities kPciX(analyzer::kOsprey, false, analyzer::kPciX, 1);
const BoardCapabilities kVme(analyzer::kHarrier, false, analyzer::kVme, 0);

void SetBits(std::vector<std::uint8_t>& records, std::size_t sample, int first, int count,
             std::uint64_t value) {
    for (int k = 0; k < count; ++k) {
        std::uint8_t& b = records[sample * 18 + (first + k) / 8];
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << ((first + k) % 8));
        b = ((value >> k) & 1) != 0 ? (b | bit) : (b & ~bit);
    }
}

// A default State list of a board over a few samples that the test fills.
class Listing {
public:
    Listing(const BoardCapabilities& board, std::size_t count) : board(board), records(count * 18, 0) {
        catalogs.BuildCatalogs(board);
    }

    std::vector<std::uint8_t>& Records() { return records; }

    // Builds the list and takes the samples into it, as a document does when its blocks arrive.
    void Fill(std::int32_t trigger = -1) {
        const auto count = static_cast<std::uint32_t>(records.size() / 18);
        signals::BuildDefault(list, catalogs, board, 0, ListKind::State);
        for (auto& signal : list)
            signals::Resize(*signal, count);
        signals::UpdateFromSamples(list, 0, count, records.data());
        if (const auto* time = trace::FindTimeGroup(list))
            times.Build(trace::GroupMemberBits(list, *time), records.data(), count);
        context.list = &list;
        context.records = records.data();
        context.sampleCount = count;
        context.trigger = trigger;
        context.board = board;
        context.times = &times;
        context.sampleNumberOffset = trigger < 0 ? 0 : -trigger;
    }

    // The cell of the column titled `title`; fails the test when the list has no such column.
    std::string Cell(const std::string& title, std::int32_t sample) {
        for (const auto& signal : list)
            if (signal->EffectiveWidth() > 0 && trace::ListingColumnTitle(*signal) == title)
                return trace::ListingValueText(context, *signal, sample);
        ADD_FAILURE() << "no column " << title;
        return "<none>";
    }

    // The shown columns, in list order.
    std::vector<const signals::SignalDef*> Columns() const {
        std::vector<const signals::SignalDef*> columns;
        for (const auto& signal : list)
            if (signal->EffectiveWidth() > 0)
                columns.push_back(signal.get());
        return columns;
    }

    trace::ListingContext context;

private:
    BoardCapabilities board;
    signals::SignalCatalogs catalogs;
    signals::SignalList list;
    std::vector<std::uint8_t> records;
    trace::SampleTimes times;
};

constexpr int kAd = 0, kCbe = 64, kAddressPhase = 95, kAttributePhase = 93, kTime = 110;

TEST(TraceDocListing, ByteLaneDigitsFollowTheirByteEnable) {
    // Digit d, counted from the right, belongs to C/BE bit d div 2; a set bit disables the lane.
    const struct {
        std::uint8_t byteEnables;
        const char* text;
    } cases[] = {
        {0x0, "12345678"}, {0xC, "    5678"}, {0x3, "1234    "}, {0x1, "123456  "}, {0xF, "        "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trace::BlankDisabledLanes("12345678", c.byteEnables), c.text) << int(c.byteEnables);
    // Blanks between the blocks of a 64-bit value are skipped when counting digits.
    EXPECT_EQ(trace::BlankDisabledLanes("11223344 55667788", 0x81), "  223344 556677  ");
}

TEST(TraceDocListing, PciAddressPhaseThenDataPhase) {
    Listing listing(kPci32, 3);
    auto& r = listing.Records();
    // Sample 0: a memory write (command 0111) to 0x00012340; sample 1: its data, upper lanes disabled.
    SetBits(r, 0, kAd, 32, 0x00012340);
    SetBits(r, 0, kCbe, 4, 0x7);
    SetBits(r, 0, kAddressPhase, 1, 1);
    SetBits(r, 1, kAd, 32, 0x12345678);
    SetBits(r, 1, kCbe, 4, 0xC);
    listing.Fill();

    EXPECT_EQ(listing.Cell("COMMAND", 0), "Mem Wr");
    EXPECT_EQ(listing.Cell("ADDRESS32", 0), "00012340");
    EXPECT_EQ(listing.Cell("DATA32", 0), "");
    EXPECT_EQ(listing.Cell("COMMAND", 1), "");
    EXPECT_EQ(listing.Cell("ADDRESS32", 1), "");
    // C/BE[3:0] = 1100: the two upper byte lanes are disabled, so their four digits are blanks.
    EXPECT_EQ(listing.Cell("DATA32", 1), "    5678");
    // The raw bus columns show every sample.
    EXPECT_EQ(listing.Cell("AD[63:0]", 1), "00000000 12345678");
    EXPECT_EQ(listing.Cell("PAR", 1), "0");
}

TEST(TraceDocListing, PciXAttributePhaseShowsOnlyAttributeFields) {
    Listing listing(kPciX, 2);
    auto& r = listing.Records();
    // Attribute phase: tag 5, bus 0x12, device 3, function 1, byte count 0x0AB (C/BE[3:0] = 0, AD[7:0] AB).
    SetBits(r, 0, kAd, 32, (5u << 24) | (0x12u << 16) | (3u << 11) | (1u << 8) | 0xAB);
    SetBits(r, 0, kAttributePhase, 1, 1);
    listing.Fill();

    EXPECT_EQ(listing.Cell("TAG(PCI-X)", 0), "05");
    EXPECT_EQ(listing.Cell("BUS#(PCI-X)", 0), "12");
    EXPECT_EQ(listing.Cell("DEVICE#(PCI-X)", 0), "03");
    EXPECT_EQ(listing.Cell("FUNCTION#(PCI-X)", 0), "1");
    EXPECT_EQ(listing.Cell("BYTE CNT(PCI-X)", 0), "0AB");
    EXPECT_NE(listing.Cell("ATTRIBUTE", 0), "");
    EXPECT_EQ(listing.Cell("COMMAND(PCI-X)", 0), "");
    EXPECT_EQ(listing.Cell("ADR64(PCI-X)", 0), "");
    EXPECT_EQ(listing.Cell("DATA64(PCI-X)", 0), "");
    // Outside attribute and split-completion phases the attribute fields are empty.
    EXPECT_EQ(listing.Cell("TAG(PCI-X)", 1), "");
}

TEST(TraceDocListing, PciXSplitCompletionAddressShowsAttributeFields) {
    Listing listing(kPciX, 1);
    auto& r = listing.Records();
    SetBits(r, 0, kAd, 32, 7u << 24);
    SetBits(r, 0, kCbe, 4, 0xC);
    SetBits(r, 0, kAddressPhase, 1, 1);
    listing.Fill();
    EXPECT_EQ(listing.Cell("TAG(PCI-X)", 0), "07");
}

TEST(TraceDocListing, VmeAddressWidthFromTheAddressModifier) {
    const struct {
        int am;
        const char* text;
    } cases[] = {
        {0x29, "    ABCD"}, {0x2D, "    ABCD"}, {0x39, "  00ABCD"}, {0x32, "  00ABCD"}, {0x09, "0000ABCD"}};
    for (const auto& c : cases) {
        Listing listing(kVme, 1);
        SetBits(listing.Records(), 0, kAd, 32, 0x0000ABCD);
        SetBits(listing.Records(), 0, 64, 6, static_cast<std::uint64_t>(c.am));
        listing.Fill();
        EXPECT_EQ(listing.Cell("ADDRESS32", 0), c.text) << std::hex << c.am;
    }
    EXPECT_EQ(trace::BlankUnusedVmeAddress("00000012 3456789A", 0x34), "      12 3456789A");
    EXPECT_EQ(trace::BlankUnusedVmeAddress("3456789A", 0x35), "3456789A");
}

TEST(TraceDocListing, AccumCountsFromTheTriggerAndTimeShowsTheStamp) {
    Listing listing(kPci32, 4);
    auto& r = listing.Records();
    // Time stamps: count 5 in microseconds (unit 1 = 1000 ns) on every sample.
    for (std::size_t i = 0; i < 4; ++i)
        SetBits(r, i, kTime, 18, (5u << 2) | 1u);
    listing.Fill(2);

    EXPECT_EQ(listing.Cell("ACCUM", 2), "0ns");
    EXPECT_EQ(listing.Cell("ACCUM", 3), "5.000us");
    EXPECT_EQ(listing.Cell("ACCUM", 1), "-5.000us");
    EXPECT_EQ(listing.Cell("ACCUM", 0), "-10.00us");
    EXPECT_EQ(listing.Cell("TIME", 1), "5.000us");

    // Under a filter TIME is the time since the row drawn above.
    listing.context.filtered = true;
    listing.context.previousSample = 0;
    EXPECT_EQ(listing.Cell("TIME", 3), "15.00us");
    listing.context.previousSample = -1;
    EXPECT_EQ(listing.Cell("TIME", 3), "0ns");

    // Without a trigger ACCUM is empty.
    listing.context.trigger = -1;
    EXPECT_EQ(listing.Cell("ACCUM", 3), "");
}

// Near the end of a long trace the rows 30 ns apart still read differently, and a row before the
// trigger keeps its sign.
TEST(TraceDocListing, AccumKeepsTheDigitsThatTellRowsApart) {
    const std::size_t count = 270000; // 8.1 ms of samples 30 ns apart
    Listing listing(kPci32, count);
    auto& r = listing.Records();
    for (std::size_t i = 0; i < count; ++i)
        SetBits(r, i, kTime, 18, 30u << 2);
    listing.Fill(200);
    EXPECT_EQ(listing.Cell("ACCUM", count - 1), "8.09397ms");
    EXPECT_EQ(listing.Cell("ACCUM", count - 2), "8.09394ms");
    EXPECT_EQ(listing.Cell("ACCUM", 136), "-1.920us");
    EXPECT_EQ(listing.Cell("ACCUM", 0), "-6.000us");
    EXPECT_EQ(listing.Cell("ACCUM", 200), "0ns");
}

// Each column is as wide as the widest text it can show: every cell of the trace fits, at the sign
// of an ACCUM before the trigger, under a filter, and in the sample column of a long trace.
TEST(TraceDocListing, ColumnCharsHoldEveryCell) {
    const std::size_t count = 3000;
    Listing listing(kPci32, count);
    auto& r = listing.Records();
    for (std::size_t i = 0; i < count; ++i) {
        SetBits(r, i, kTime, 18, ((7u + i % 5) << 2) | (i % 97 == 0 ? 1u : 0u));
        SetBits(r, i, kAddressPhase, 1, i % 3 == 0);
        SetBits(r, i, kAd, 32, 0x12345678u * i);
    }
    for (bool filtered : {false, true}) {
        listing.Fill(1500);
        listing.context.filtered = filtered;
        listing.context.sampleNumberOffset = -1500;
        for (const auto* column : listing.Columns()) {
            // VIGILOR messages are cut with an ellipsis by design.
            if (trace::ListingColumnTitle(*column) == "VIGILOR")
                continue;
            const int chars = trace::ListingValueChars(listing.context, *column);
            std::size_t widest = 0;
            for (std::int32_t i = 0; i < static_cast<std::int32_t>(count); ++i) {
                listing.context.previousSample = filtered && i > 0 ? i - 1 - i % 7 : -1;
                widest = std::max(widest, trace::ListingValueText(listing.context, *column, i).size());
            }
            EXPECT_GE(chars, static_cast<int>(widest)) << trace::ListingColumnTitle(*column);
        }
    }
    EXPECT_EQ(trace::ListingSampleChars(-1500, 1499), 5);
    EXPECT_EQ(trace::ListingSampleChars(-2097152, 2097151), 8);
    EXPECT_EQ(trace::ListingSampleChars(0, 9), 1);
}

TEST(TraceDocListing, SampleTimesSumBetweenAnyTwoSamples) {
    std::vector<std::uint8_t> records(5 * 18, 0);
    const std::vector<int> bits = {110, 111, 112, 113, 114, 115, 116, 117, 118,
                                   119, 120, 121, 122, 123, 124, 125, 126, 127};
    for (std::size_t i = 0; i < 5; ++i)
        SetBits(records, i, kTime, 18, ((i + 1) << 2) | 0u);
    trace::SampleTimes times;
    times.Build(bits, records.data(), 5);
    EXPECT_EQ(times.Between(0, 4), 2u + 3 + 4 + 5);
    EXPECT_EQ(times.Between(4, 1), 3u + 4 + 5);
    EXPECT_EQ(times.Between(2, 2), 0u);
    EXPECT_EQ(times.Between(-1, 2), 0u);
    EXPECT_EQ(times.Between(0, 5), 0u);
}

} // namespace
