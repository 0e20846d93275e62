// The simulated master's clocks as the State list decodes them: the bit maps the board's master uses
// for a PCI-X split completion and for a VSB cycle must be the ones the listing reads, or a capture
// would show the master's cycles as something else.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalList.h"
#include "signals/SignalUpdate.h"
#include "sim/SimPciMasterClocks.h"
#include "sim/SimVsbMasterClocks.h"
#include "trace/ListingValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The default State list of `board` over the given clocks.
class ClockListing {
public:
    ClockListing(const analyzer::BoardCapabilities& board, const std::vector<sim::SimBus::Clock>& clocks) {
        catalogs.BuildCatalogs(board);
        for (const auto& clock : clocks)
            records.insert(records.end(), clock.record.begin(), clock.record.end());
        const auto count = static_cast<std::uint32_t>(clocks.size());
        signals::BuildDefault(list, catalogs, board, 0, signals::ListKind::State);
        for (auto& signal : list)
            signals::Resize(*signal, count);
        signals::UpdateFromSamples(list, 0, count, records.data());
        context.list = &list;
        context.records = records.data();
        context.sampleCount = count;
        context.board = board;
    }

    std::string Cell(const std::string& title, std::int32_t sample) {
        for (const auto& signal : list)
            if (signal->EffectiveWidth() > 0 && trace::ListingColumnTitle(*signal) == title)
                return trace::ListingValueText(context, *signal, sample);
        std::string titles;
        for (const auto& signal : list)
            if (signal->EffectiveWidth() > 0)
                titles += trace::ListingColumnTitle(*signal) + " ";
        ADD_FAILURE() << "no column " << title << " among " << titles;
        return "<none>";
    }

private:
    signals::SignalCatalogs catalogs;
    signals::SignalList list;
    std::vector<std::uint8_t> records;
    trace::ListingContext context;
};

TEST(MasterClocksListing, SplitCompletionListsItsRequesterAndData) {
    const analyzer::BoardCapabilities pciX(analyzer::kOsprey, false, analyzer::kPciX, 1);
    sim::SimCycle cycle;
    cycle.space = sim::SimSpace::SplitCompletion;
    cycle.address = sim::SimCycle::RequesterAddress(9, 2, 7, 1, 0x14);
    cycle.write = true;
    cycle.data = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    const auto clocks = sim::SimPciMasterClocks().Of(cycle, sim::SimResponse::Completed,
                                                     sim::SimPciMasterClocks::Requester{9, 2, 7, 1});
    ClockListing listing(pciX, clocks);
    // Clock 1 is the address phase, 2 the attribute phase, 3 the target's decode, 4 and 5 the data.
    EXPECT_EQ(listing.Cell("COMMAND(PCI-X)", 1), "Split Cmpl");
    EXPECT_EQ(listing.Cell("TAG(PCI-X)", 1), "09");
    EXPECT_EQ(listing.Cell("BUS#(PCI-X)", 1), "02");
    EXPECT_EQ(listing.Cell("DEVICE#(PCI-X)", 1), "07");
    EXPECT_EQ(listing.Cell("FUNCTION#(PCI-X)", 1), "1");
    EXPECT_EQ(listing.Cell("BYTE CNT(PCI-X)", 2), "008");
    EXPECT_EQ(listing.Cell("ADR64(PCI-X)", 1), "00000000 09023914"); // the requester and low address
    EXPECT_EQ(listing.Cell("DATA64(PCI-X)", 4), "         55667788");
    EXPECT_EQ(listing.Cell("DATA64(PCI-X)", 5), "         11223344");
    EXPECT_EQ(listing.Cell("COMMAND(PCI-X)", 4), "");
}

TEST(MasterClocksListing, VsbCyclesListTheirSpaceAddressAndData) {
    const analyzer::BoardCapabilities vsb(analyzer::kSkua, false, analyzer::kVsb, 0);
    struct Case {
        const char* name;
        sim::SimSpace space;
        bool write;
        std::uint64_t address;
        const char* command;
        const char* addressText;
    };
    const Case cases[] = {
        {"system write", sim::SimSpace::Memory, true, 0x90000020, "Sys Wr", "90000020"},
        {"I/O read", sim::SimSpace::Io, false, 0x1004, "I/O Rd", "00001004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimCycle cycle;
        cycle.space = c.space;
        cycle.write = c.write;
        cycle.address = c.address;
        cycle.data = {0xD4, 0xC3, 0xB2, 0xA1};
        ClockListing listing(vsb, sim::SimVsbMasterClocks().Of(cycle, sim::SimResponse::Completed));
        // Clock 1 is the address strobe, 3 the data strobe with the slave's acknowledge.
        EXPECT_EQ(listing.Cell("COMMAND", 1), c.command);
        EXPECT_EQ(listing.Cell("ADDRESS32", 1), c.addressText);
        EXPECT_EQ(listing.Cell("DATA32", 3), "A1B2C3D4");
    }
}

} // namespace
