// Bus transactions decoded from a trace's samples: the handshake rules that end a PCI transaction, the
// same traffic sampled on every clock and on transfers only, and the demo traces against their listing.

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "link/BusConfig.h"
#include "platform/DataFolders.h"
#include "platform/RecordingMessageSink.h"
#include "records/SampleRecord.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimPciTraffic.h"
#include "sim/SimTraffic.h"
#include "sim/SimVmeTraffic.h"
#include "trace/BusTransactions.h"
#include "trace/CVantorDoc.h"
#include "trace/ListingValue.h"
#include "trace/TraceCompare.h"
#include "trace/TraceDataFile.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

namespace {

using trace::BusTransaction;
using trace::TransactionEnd;

const analyzer::BoardCapabilities kPciBoard(analyzer::kOsprey, false, analyzer::kPci, 0);

// One PCI clock at its lines' levels (true = asserted, written low as the bus has it).
struct PciClock {
    bool address = false;
    std::uint32_t ad = 0;
    std::uint8_t cbe = 0x0;
    bool frame = false, irdy = false, trdy = false, devsel = false, stop = false;
};

class PciRecords {
public:
    PciRecords() {
        catalogs.BuildCatalogs(kPciBoard);
        ad = sim::SignalSlot(catalogs, "AD");
        cbe = sim::SignalSlot(catalogs, "C/BE");
        frame = sim::SignalSlot(catalogs, "FRAME");
        irdy = sim::SignalSlot(catalogs, "IRDY");
        trdy = sim::SignalSlot(catalogs, "TRDY");
        devsel = sim::SignalSlot(catalogs, "DEVSEL");
        stop = sim::SignalSlot(catalogs, "BSTOP");
        adrData = sim::SignalSlot(catalogs, "ADR/DATA");
    }
    std::vector<std::uint8_t> Records(const std::vector<PciClock>& clocks) const {
        std::vector<std::uint8_t> out(clocks.size() * records::kSampleBytes, 0);
        for (std::size_t i = 0; i < clocks.size(); ++i) {
            const PciClock& c = clocks[i];
            std::uint8_t* r = out.data() + i * records::kSampleBytes;
            ad.Put(r, c.ad);
            cbe.Put(r, 0xF0 | c.cbe);
            frame.Put(r, !c.frame);
            irdy.Put(r, !c.irdy);
            trdy.Put(r, !c.trdy);
            devsel.Put(r, !c.devsel);
            stop.Put(r, !c.stop);
            adrData.Put(r, c.address);
        }
        return out;
    }
    std::vector<BusTransaction> Build(const std::vector<PciClock>& clocks) const {
        const std::vector<std::uint8_t> records = Records(clocks);
        return trace::BusTransactions(catalogs, kPciBoard)
            .Build(records.data(), static_cast<std::uint32_t>(clocks.size()));
    }

    signals::SignalCatalogs catalogs;

private:
    sim::SignalSlot ad, cbe, frame, irdy, trdy, devsel, stop, adrData;
};

// A memory write's address phase to `address`.
PciClock Address(std::uint32_t address, std::uint8_t command = 0x7) {
    PciClock c;
    c.address = true;
    c.ad = address;
    c.cbe = command;
    c.frame = true;
    return c;
}
PciClock Clock(bool frame, bool irdy, bool trdy, bool devsel, bool stop, std::uint32_t ad = 0,
               std::uint8_t cbe = 0) {
    PciClock c;
    c.frame = frame;
    c.irdy = irdy;
    c.trdy = trdy;
    c.devsel = devsel;
    c.stop = stop;
    c.ad = ad;
    c.cbe = cbe;
    return c;
}
const PciClock kIdle = Clock(false, false, false, false, false);

TEST(BusTransactions, HowAPciTransactionEnds) {
    struct Case {
        const char* name;
        std::vector<PciClock> clocks;
        TransactionEnd end;
        std::vector<std::uint32_t> data;
        std::int32_t lastSample;
    };
    const Case cases[] = {
        {"two data phases, the second with FRAME released",
         {Address(0x1000), Clock(true, true, false, true, false), Clock(true, true, true, true, false, 0x11),
          Clock(false, true, true, true, false, 0x22), kIdle},
         TransactionEnd::Normal,
         {0x11, 0x22},
         3},
        {"STOP before any data is a retry",
         {Address(0x1000), Clock(true, true, false, true, false), Clock(false, true, false, true, true),
          kIdle},
         TransactionEnd::Retry,
         {},
         2},
        {"STOP with a data phase is a disconnect",
         {Address(0x1000), Clock(true, true, true, true, true, 0x33), kIdle},
         TransactionEnd::Disconnect,
         {0x33},
         1},
        {"STOP without DEVSEL is a target abort",
         {Address(0x1000), Clock(true, true, false, true, false), Clock(false, true, false, false, true)},
         TransactionEnd::TargetAbort,
         {},
         2},
        {"FRAME and IRDY released without DEVSEL is a master abort",
         {Address(0x1000), Clock(true, true, false, false, false), Clock(false, true, false, false, false),
          Clock(false, false, false, false, false), kIdle},
         TransactionEnd::MasterAbort,
         {},
         3},
        {"the trace ending within it",
         {Address(0x1000), Clock(true, true, false, true, false)},
         TransactionEnd::Incomplete,
         {},
         1},
        {"the next address phase before any data or end",
         {Address(0x1000), Address(0x2000)},
         TransactionEnd::NoData,
         {},
         0},
    };
    const PciRecords pci;
    for (const Case& c : cases) {
        const std::vector<BusTransaction> list = pci.Build(c.clocks);
        ASSERT_FALSE(list.empty()) << c.name;
        const BusTransaction& t = list.front();
        EXPECT_EQ(t.end, c.end) << c.name;
        EXPECT_EQ(t.command, "Mem Wr") << c.name;
        EXPECT_EQ(t.address, 0x1000u) << c.name;
        EXPECT_EQ(t.firstSample, 0) << c.name;
        EXPECT_EQ(t.lastSample, c.lastSample) << c.name;
        std::vector<std::uint32_t> data;
        for (const auto& d : t.data)
            data.push_back(static_cast<std::uint32_t>(d.data));
        EXPECT_EQ(data, c.data) << c.name;
    }
}

TEST(BusTransactions, ByteEnablesAndTheCommandNameOfEachAddressPhase) {
    const PciRecords pci;
    const auto list =
        pci.Build({Address(0x0CF8, 0x3), Clock(false, true, true, true, false, 0xAB, 0xE), kIdle,
                   Address(0x80000000, 0x6), Clock(false, true, true, true, false, 0x1234), kIdle});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].command, "I/O Wr");
    ASSERT_EQ(list[0].data.size(), 1u);
    EXPECT_EQ(list[0].data[0].byteEnables & 0xF, 0xE);
    EXPECT_EQ(list[0].data[0].sample, 1);
    EXPECT_EQ(list[1].command, "Mem Rd");
    EXPECT_EQ(list[1].address, 0x80000000u);
    EXPECT_EQ(list[1].firstSample, 3);
}

struct Traffic {
    const char* name;
    analyzer::BoardCapabilities board;
    sim::TrafficOptions options;
    // A transaction the traffic is known to make (the doorbell or mailbox write); no address for none.
    std::uint64_t landmark;
    const char* landmarkCommand;
};

const Traffic kTraffic[] = {
    {"PCI",
     kPciBoard,
     {signals::BusKind::Pci, false, false, 7},
     sim::SimPciTraffic::kDoorbellAddress,
     "Mem Wr"},
    {"PCI-X",
     analyzer::BoardCapabilities(analyzer::kOsprey, false, analyzer::kPciX, 0),
     {signals::BusKind::Pci, true, false, 7},
     sim::SimPciTraffic::kDoorbellAddress,
     "Mem Wr"},
    {"VME",
     analyzer::BoardCapabilities(analyzer::kHarrier, false, analyzer::kVme, 0),
     {signals::BusKind::Vme, false, false, 7},
     sim::SimVmeTraffic::kMailboxAddress,
     "Write"},
    {"Kestrel",
     analyzer::BoardCapabilities(analyzer::kKestrel, false, analyzer::kVme, 0),
     {signals::BusKind::Kestrel, false, false, 7},
     sim::SimVmeTraffic::kMailboxAddress,
     "Write"},
    {"VSB",
     analyzer::BoardCapabilities(analyzer::kSkua, false, analyzer::kVsb, 0),
     {signals::BusKind::Vsb, false, false, 7},
     ~std::uint64_t{0},
     ""},
};

// The traffic's clocks, every one or only those that move an address or data (the Transfer clock).
std::vector<std::uint8_t> Sampled(const sim::TrafficOptions& options, int clocks, bool transfersOnly) {
    auto traffic = sim::MakeTraffic(options);
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, records::kSampleBytes> record{};
    for (int i = 0; i < clocks; ++i) {
        record.fill(0);
        const bool transfer = traffic->NextClock(record.data());
        if (!transfersOnly || transfer)
            out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

TEST(BusTransactions, EveryClockAndTheTransferClockGiveTheSameTransactions) {
    for (const Traffic& t : kTraffic) {
        signals::SignalCatalogs catalogs;
        catalogs.BuildCatalogs(t.board);
        const trace::BusTransactions builder(catalogs, t.board);
        const auto every = Sampled(t.options, 20000, false);
        const auto transfers = Sampled(t.options, 20000, true);
        auto a =
            builder.Build(every.data(), static_cast<std::uint32_t>(every.size() / records::kSampleBytes));
        auto b = builder.Build(transfers.data(),
                               static_cast<std::uint32_t>(transfers.size() / records::kSampleBytes));
        ASSERT_GT(a.size(), 100u) << t.name;
        // Both captures cut the last transaction at the same clock, but the transfer clock may miss how it
        // ended; and a retry leaves no transfer at all past the address phase.
        a.pop_back();
        b.pop_back();
        for (auto* list : {&a, &b})
            for (auto& x : *list)
                if (x.end == TransactionEnd::Retry || x.end == TransactionEnd::NoData)
                    x.end = TransactionEnd::NoData;
        const trace::TraceCompare compare = trace::TraceCompare::Run(a, b);
        EXPECT_TRUE(compare.Equal()) << t.name << ": " << compare.DifferenceCount() << " differences";
        const auto withData =
            std::count_if(a.begin(), a.end(), [](const BusTransaction& x) { return !x.data.empty(); });
        EXPECT_GT(withData, static_cast<long>(a.size() / 2)) << t.name;
        EXPECT_FALSE(a.front().command.empty()) << t.name;
        // Bursts keep their data phases together, and the landmark write is found with its command.
        EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](const BusTransaction& x) {
            return x.data.size() > 1;
        })) << t.name;
        if (t.landmark != ~std::uint64_t{0}) {
            const auto found = std::find_if(a.begin(), a.end(), [&](const BusTransaction& x) {
                return (x.address & 0xFFFFFFFF) == t.landmark;
            });
            ASSERT_NE(found, a.end()) << t.name;
            EXPECT_EQ(found->command, t.landmarkCommand) << t.name;
            EXPECT_EQ(found->data.size(), 1u) << t.name;
            EXPECT_EQ(found->end, TransactionEnd::Normal) << t.name;
        }
    }
}

TEST(BusTransactions, ConnectorPinsGiveOneTransactionPerChange) {
    const analyzer::BoardCapabilities kite(analyzer::kKite, false, analyzer::kVme, 0);
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(kite);
    const auto records = Sampled({signals::BusKind::Kite, false, false, 3}, 2000, false);
    const auto count = static_cast<std::uint32_t>(records.size() / records::kSampleBytes);
    const auto list = trace::BusTransactions(catalogs, kite).Build(records.data(), count);
    ASSERT_GT(list.size(), 10u);
    EXPECT_EQ(list.back().lastSample, static_cast<std::int32_t>(count - 1));
    for (std::size_t k = 1; k < list.size(); ++k) {
        EXPECT_EQ(list[k].firstSample, list[k - 1].lastSample + 1);
        EXPECT_FALSE(list[k].SameContent(list[k - 1]));
    }
}

// Every address phase of the demo traces is one transaction, with the command and address that the
// state listing shows for it.
TEST(BusTransactions, TheDemoTracesMatchTheirListing) {
    const std::filesystem::path data = platform::DataFolders::ThisBuild().source / "data";
    // The demo captures come from a 64-bit PCI bus.
    const analyzer::BoardCapabilities board(analyzer::kOsprey, false, analyzer::kPci, 1);
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(board);
    for (const char* name : {"Trigger1.tra", "Trigger2.tra"}) {
        const std::string path = (data / name).string();
        platform::RecordingMessageSink messages;
        trace::TraceDocContext context;
        context.catalogs = &catalogs;
        context.board = board;
        context.messages = &messages;
        trace::CVantorDoc doc(context, false);
        ASSERT_TRUE(trace::TraceDataFile::Read(doc, path, messages)) << name;
        const auto list = trace::BusTransactions::Of(doc);

        // Trigger2 holds the state list, Trigger1 the waveform list: the cell rules are the same.
        const signals::SignalList& shown = doc.StateList().Size() > 0 ? doc.StateList() : doc.WaveformList();
        const signals::SignalDef* command = nullptr;
        const signals::SignalDef* address = nullptr;
        for (const auto& signal : shown) {
            const std::string& title = trace::ListingColumnTitle(*signal);
            if (title == "COMMAND")
                command = signal.get();
            if (title == "ADDRESS64")
                address = signal.get();
        }
        ASSERT_NE(command, nullptr) << name;
        ASSERT_NE(address, nullptr) << name;
        const auto listing = doc.MakeListingContext(shown, false);
        std::size_t next = 0;
        int phases = 0;
        for (std::int32_t i = 0; i < doc.SampleCount(); ++i) {
            const std::string text = trace::ListingValueText(listing, *command, i);
            if (text.empty())
                continue;
            ++phases;
            ASSERT_LT(next, list.size()) << name << " sample " << i;
            EXPECT_EQ(list[next].firstSample, i) << name;
            EXPECT_EQ(list[next].command, text) << name << " sample " << i;
            std::string digits = trace::ListingValueText(listing, *address, i);
            std::erase(digits, ' ');
            ASSERT_FALSE(digits.empty()) << name << " sample " << i;
            EXPECT_EQ(std::stoull(digits, nullptr, 16), list[next].address) << name << " sample " << i;
            ++next;
        }
        EXPECT_EQ(next, list.size()) << name;
        EXPECT_GT(phases, 10) << name;
    }
}

} // namespace
