/*
 * Exercises the signal catalogs from the choice of a bus kind to the name shown for a recorded
 * sample. A BusKind selects the tables, and BuildCatalogs turns them into bus signals, which tie
 * names to sample bits, and decoded entries, whose patterns name combinations of those bits.
 * MatchName stands in for a list: it walks an entry's patterns in order, so both the order of the
 * table and the exclusion mask decide the result. The expected rows are literals, so a deliberate
 * change to a table has to be made here as well. The last tests go one level down, to the compact
 * text of an entry and the records it expands into.
 */
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "records/SampleRecord.h"
#include "signals/CatalogTables.h"
#include "signals/SignalCatalogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace signals;

namespace {

// The tests that loop over every kind take them from here, so a new BusKind stays outside those
// checks until it is added by hand.
constexpr BusKind kAllKinds[] = {BusKind::Pci,  BusKind::Vme,    BusKind::Kestrel,
                                 BusKind::Kite, BusKind::Shrike, BusKind::Vsb};

// Callers keep the result in a named local while they use signals or entries from it, because the
// pointers and references they obtain must not outlive the catalogs.
SignalCatalogs Built(BusKind kind) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(kind);
    return catalogs;
}

// Looks an entry up by its exact name and throws when there is none, so that a misspelt name ends
// the test with that name in the message instead of dereferencing null. The reference is good only
// while the catalogs passed in live and are not rebuilt.
const DecodedSignal& Decoded(const SignalCatalogs& catalogs, const std::string& name) {
    const DecodedSignal* entry = catalogs.FindDecodedSignal(name);
    // The exception is used because an ASSERT macro returns without a value and cannot stand in a
    // function that returns a reference.
    if (entry == nullptr)
        throw std::runtime_error("missing decoded entry " + name);
    return *entry;
}

// A sample of 144 bits.
using Sample = std::array<bool, records::kSampleBits>;

// Writes the low count bits of value with the least significant bit at firstBit. SetField(sample,
// 64, 8, 0x06) sets sample bits 65 and 66 and clears 64 and 67 to 71. The field must end within
// the sample, since the index is not checked, and count must not exceed the width of unsigned.
void SetField(Sample& sample, int firstBit, int count, unsigned value) {
    for (int i = 0; i < count; ++i)
        sample[static_cast<std::size_t>(firstBit + i)] = ((value >> i) & 1) != 0;
}

// The first pattern of the entry that is not excluded for the list kind and whose bits match the sample:
// the name a list of that kind shows for it.
std::string MatchName(const DecodedSignal& entry, const Sample& sample, int listKind) {
    // The order matters because the first match wins: a broad pattern placed before a narrow one
    // hides it unless the list kind excludes the broad one.
    for (const DecodePattern& pattern : entry.patterns) {
        // The exclusion is a mask and listKind a single bit of it. An exclusion of 3 skips the
        // pattern for kinds 1 and 2 but keeps it for kind 4.
        if ((pattern.exclusion & listKind) != 0)
            continue;
        bool matches = true;
        // The loop ends at the first bit that differs, as matches is part of its condition.
        for (int bit = 0; bit < records::kSampleBits && matches; ++bit) {
            const std::uint8_t want = pattern.bits[static_cast<std::size_t>(bit)];
            // Only a wanted zero or one is compared. A bit outside the pattern, or one that is in
            // it with another value, accepts either level, so a pattern made up of such bits
            // matches every sample.
            if (want == kBitZero || want == kBitOne)
                matches = sample[static_cast<std::size_t>(bit)] == (want == kBitOne);
        }
        if (matches)
            return pattern.name;
    }
    // An empty name means that no pattern matched, which the tests below expect for reserved
    // commands and for check code 0.
    return "";
}

// These are separate bits, not consecutive numbers, so that they can be combined in a pattern's
// exclusion: kWaveform and kState together make 3.
constexpr int kWaveform = 1;
constexpr int kState = 2;
constexpr int kTracePattern = 4;

} // namespace

// Each row gives the three inputs that may decide the kind, and the fourth argument of
// BoardCapabilities stays 0. A model or bus mode added later is not covered until it has a row of
// its own.
TEST(BusKindTest, EveryModelAndEveryDemoBusMode) {
    struct Case {
        int modelId;
        bool demo;
        int busMode;
        BusKind kind;
    };
    using namespace analyzer;
    const Case cases[] = {
        {kNotIdentified, false, kPci, BusKind::Pci},
        {kOsprey, false, kPciX, BusKind::Pci},
        {kMerlin, false, kPci, BusKind::Pci},
        {kHarrier, false, k2eSst, BusKind::Vme},
        {kFalcon, false, kVme, BusKind::Vme},
        {kKestrel, false, kVme, BusKind::Kestrel},
        {kCondor, false, kPci, BusKind::Pci},
        {kPetrel, false, kPci, BusKind::Pci},
        {kGannet, false, kPciX, BusKind::Pci},
        {kPlover, false, kPci, BusKind::Pci},
        {kKite, false, kVmeP2, BusKind::Kite},
        {kShrike, false, kVmeP0, BusKind::Shrike},
        {kSkua, false, kVsb, BusKind::Vsb},
        // A board's own model decides, whatever bus mode was stored.
        {kOsprey, false, kVsb, BusKind::Pci},
        {kKestrel, false, kPci, BusKind::Kestrel},
        // Demo mode follows the bus mode; the P2 and P0 modes have no demo catalogs of their own.
        {kDemoMode, true, kPci, BusKind::Pci},
        {kDemoMode, true, kPciX, BusKind::Pci},
        {kDemoMode, true, kVme, BusKind::Vme},
        {kDemoMode, true, k2eVme, BusKind::Vme},
        {kDemoMode, true, k2eSst, BusKind::Vme},
        {kDemoMode, true, kPc104, BusKind::Pci},
        {kDemoMode, true, kPc104Plus, BusKind::Pci},
        {kDemoMode, true, kVmeP2, BusKind::Pci},
        {kDemoMode, true, kVmeP0, BusKind::Pci},
        {kDemoMode, true, kVsb, BusKind::Vsb},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BusKindOf(BoardCapabilities(c.modelId, c.demo, c.busMode, 0)), c.kind)
            << "model " << c.modelId << " demo " << c.demo << " mode " << c.busMode;
    }
}

// One object is built twice on purpose: the second build must leave nothing of the first. DTACK
// and AM are there after the VME build and must be gone after the VSB build, while ASACK must have
// appeared.
TEST(BusKindTest, DemoModeBuildsTheCatalogsOfTheBusMode) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(analyzer::BoardCapabilities(analyzer::kDemoMode, true, analyzer::k2eVme, 0));
    EXPECT_EQ(catalogs.Kind(), BusKind::Vme);
    ASSERT_NE(catalogs.FindBusSignal("DTACK"), nullptr);
    EXPECT_EQ(catalogs.FindDecodedSignal("AM")->patterns.size(), 33u);

    catalogs.BuildCatalogs(analyzer::BoardCapabilities(analyzer::kDemoMode, true, analyzer::kVsb, 0));
    EXPECT_EQ(catalogs.Kind(), BusKind::Vsb);
    EXPECT_EQ(catalogs.FindBusSignal("DTACK"), nullptr);
    ASSERT_NE(catalogs.FindBusSignal("ASACK"), nullptr);
    EXPECT_EQ(catalogs.BusSignals().size(), 30u);
    EXPECT_EQ(catalogs.FindDecodedSignal("AM"), nullptr);
}

// The pattern total finds a row that was dropped or doubled in the middle of a table, which the
// names at both ends would not show. Kite and Shrike have 4 patterns for 4 entries, one each.
TEST(CatalogTablesTest, CountsFirstAndLastEntries) {
    struct Case {
        BusKind kind;
        std::size_t busCount;
        const char* firstBus;
        const char* lastBus;
        std::size_t decodedCount;
        const char* firstDecoded;
        const char* lastDecoded;
        std::size_t patternCount; // over all decoded entries
    };
    const Case cases[] = {
        {BusKind::Pci, 36, "AD", "TIME", 23, "COMMAND", "SAMPLE", 201},
        {BusKind::Vme, 27, "AD", "VIGILOR", 14, "COMMAND", "SAMPLE", 122},
        {BusKind::Kestrel, 25, "AD", "TIME", 12, "COMMAND", "SAMPLE", 52},
        {BusKind::Kite, 99, "A1", "TIME", 4, "TIME", "SAMPLE", 4},
        {BusKind::Shrike, 100, "A1", "TIME", 4, "TIME", "SAMPLE", 4},
        {BusKind::Vsb, 30, "AD", "TIME", 8, "COMMAND", "SAMPLE", 17},
    };
    for (const Case& c : cases) {
        const SignalCatalogs catalogs = Built(c.kind);
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The sizes are asserted before front and back are called, because both are undefined on
        // an empty vector.
        ASSERT_EQ(catalogs.BusSignals().size(), c.busCount);
        EXPECT_EQ(catalogs.BusSignals().front().name, c.firstBus);
        EXPECT_EQ(catalogs.BusSignals().back().name, c.lastBus);
        ASSERT_EQ(catalogs.DecodedSignals().size(), c.decodedCount);
        EXPECT_EQ(catalogs.DecodedSignals().front().name, c.firstDecoded);
        EXPECT_EQ(catalogs.DecodedSignals().back().name, c.lastDecoded);
        std::size_t patterns = 0;
        for (const DecodedSignal& entry : catalogs.DecodedSignals())
            patterns += entry.patterns.size();
        EXPECT_EQ(patterns, c.patternCount);
    }
}

// Samples rows from each catalog; it does not list every signal. A signal takes BitCount bits from
// sampleBit upwards, so TIME on PCI, with 18 bits from 110, ends at 127, just below VIGILOR at
// 128. Every row here starts at lowBit 0 and is not reversed; the one reversed signal has its own
// test.
TEST(CatalogTablesTest, BusSignalRows) {
    struct Case {
        BusKind kind;
        const char* name;
        int bitCount;
        int sampleBit;
        std::uint32_t colour;
        std::array<int, 3> show;
    };
    const Case cases[] = {
        {BusKind::Pci, "AD", 64, 0, 0, {1, 1, 1}},
        {BusKind::Pci, "PAR", 1, 86, 0, {1, 1, 1}},
        {BusKind::Pci, "IRDY", 1, 74, 0, {1, 1, 1}},
        {BusKind::Pci, "TRDY", 1, 73, 0, {1, 1, 1}},
        {BusKind::Pci, "SBO", 1, 93, 0, {2, 2, 2}},
        {BusKind::Pci, "GNT", 1, 83, 0, {1, 1, 1}},
        {BusKind::Pci, "VIGILOR", 8, 128, 0x0000FF, {2, 2, 2}},
        {BusKind::Pci, "TIME", 18, 110, 0x00FF00, {6, 6, 2}},
        {BusKind::Vme, "AD", 64, 0, 0, {4, 4, 4}},
        {BusKind::Vme, "IRQ", 7, 88, 0, {1, 1, 1}},
        {BusKind::Vme, "IACKI", 1, 108, 0, {1, 1, 1}},
        {BusKind::Vme, "DRANGE", 2, 118, 0, {2, 2, 2}},
        {BusKind::Vme, "ANOMALY", 1, 109, 0, {2, 2, 2}},
        {BusKind::Kestrel, "AM", 6, 88, 0, {1, 1, 1}},
        {BusKind::Kestrel, "EXT", 4, 100, 0, {1, 1, 1}},
        {BusKind::Kestrel, "SYSRESET", 1, 64, 0, {1, 1, 1}},
        {BusKind::Kestrel, "AS", 1, 96, 0, {1, 1, 1}},
        {BusKind::Vsb, "AD", 64, 0, 0, {4, 4, 4}},
        {BusKind::Vsb, "GA", 3, 84, 0, {1, 1, 1}},
        {BusKind::Vsb, "EXP", 8, 136, 0, {1, 1, 1}},
        {BusKind::Vsb, "ADR/DATA", 1, 95, 0, {2, 2, 2}},
        {BusKind::Kite, "A19", 1, 0, 0, {1, 1, 1}},
        {BusKind::Kite, "A32", 1, 32, 0, {1, 1, 1}},
        {BusKind::Kite, "C1", 1, 108, 0, {1, 1, 1}},
        {BusKind::Kite, "D30", 1, 38, 0, {1, 1, 1}},
        {BusKind::Kite, "VIGILOR", 8, 128, 0x0000FF, {2, 2, 2}},
        {BusKind::Kite, "RANGE", 2, 110, 0, {2, 2, 2}},
        {BusKind::Shrike, "A1", 1, 71, 0, {1, 1, 1}},
        {BusKind::Shrike, "B19", 1, 32, 0, {1, 1, 1}},
        {BusKind::Shrike, "E17", 1, 0, 0, {1, 1, 1}},
        {BusKind::Shrike, "E19", 1, 48, 0, {1, 1, 1}},
        {BusKind::Shrike, "EXT", 8, 96, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const SignalCatalogs catalogs = Built(c.kind);
        const BusSignal* signal = catalogs.FindBusSignal(c.name);
        ASSERT_NE(signal, nullptr) << c.name;
        EXPECT_EQ(signal->BitCount(), c.bitCount) << c.name;
        EXPECT_EQ(signal->lowBit, 0) << c.name;
        EXPECT_EQ(signal->sampleBit, c.sampleBit) << c.name;
        EXPECT_EQ(signal->colour, c.colour) << c.name;
        EXPECT_EQ(signal->show, c.show) << c.name;
        EXPECT_FALSE(signal->reversed) << c.name;
    }
}

// Relies on the connector pins standing first in the catalog: 94 of Kite's 99 signals and 95 of
// Shrike's 100, each followed by CLK.
TEST(CatalogTablesTest, ConnectorPinsEachTakeTheirOwnSampleBit) {
    // A mistyped pin number shows as two pins on one sample bit.
    for (const auto& [kind, pins] : {std::pair{BusKind::Kite, 94}, std::pair{BusKind::Shrike, 95}}) {
        const SignalCatalogs catalogs = Built(kind);
        std::set<int> bits;
        for (int i = 0; i < pins; ++i) {
            const BusSignal& pin = catalogs.BusSignals()[static_cast<std::size_t>(i)];
            EXPECT_EQ(pin.BitCount(), 1) << pin.name;
            EXPECT_TRUE(pin.sampleBit >= 0 && pin.sampleBit < 109) << pin.name;
            // Inserting fails on a bit that is already taken, so the message names the second of
            // the two pins; the first is found by looking for the same bit earlier in the catalog.
            EXPECT_TRUE(bits.insert(pin.sampleBit).second) << pin.name << " shares bit " << pin.sampleBit;
        }
        // Fixes the boundary of the loop: if a pin were added without raising the count, this
        // position would hold a pin instead of CLK.
        EXPECT_EQ(catalogs.BusSignals()[static_cast<std::size_t>(pins)].name, "CLK");
    }
}

// For a reversed signal sampleBit is still the lowest sample bit it takes, but the signal's
// highest bit lies there. With sampleBit 80 and bits 0 to 3, bit 0 is at 80 + 3 = 83 and bit 3 is
// at 80.
TEST(CatalogTablesTest, KestrelBusGrantRunsFromTheHighSampleBit) {
    const SignalCatalogs catalogs = Built(BusKind::Kestrel);
    const BusSignal* bg = catalogs.FindBusSignal("BG");
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->reversed);
    EXPECT_EQ(bg->lowBit, 0);
    EXPECT_EQ(bg->highBit, 3);
    EXPECT_EQ(bg->sampleBit, 80);
    EXPECT_EQ(bg->SampleBitOf(0), 83);
    EXPECT_EQ(bg->SampleBitOf(3), 80);
    // The search by sample bit depends on the range alone, so both ends of 80 to 83 lead to the
    // same object whatever the direction; the pointers themselves are compared.
    EXPECT_EQ(catalogs.FindBusSignalForBit(83), bg);
    EXPECT_EQ(catalogs.FindBusSignalForBit(80), bg);

    // It is the only reversed signal of any catalog, and a plain signal counts up.
    for (BusKind kind : kAllKinds) {
        const SignalCatalogs built = Built(kind);
        for (const BusSignal& signal : built.BusSignals())
            EXPECT_EQ(signal.reversed, kind == BusKind::Kestrel && signal.name == "BG") << signal.name;
    }
    // The plain counterpart: bit 0 lies at 65 and bit 3 at 65 + 3 = 68.
    const BusSignal* br = catalogs.FindBusSignal("BR");
    EXPECT_EQ(br->SampleBitOf(0), 65);
    EXPECT_EQ(br->SampleBitOf(3), 68);
}

// Signals may overlap, and then the order of the catalog decides. On PCI both RANGE and TIME hold
// bit 110, and RANGE is found; bit 112 lies past RANGE, so TIME is found. On VME, bit 109 belongs
// to both CLK and ANOMALY, and CLK is found. Bits in a gap, past the last signal or below zero
// give null.
TEST(CatalogTablesTest, FindBusSignalForBitTakesTheFirstHolderInCatalogOrder) {
    struct Case {
        BusKind kind;
        int bit;
        const char* name; // nullptr: no signal holds the bit
    };
    const Case cases[] = {
        {BusKind::Pci, 0, "AD"},        {BusKind::Pci, 63, "AD"},      {BusKind::Pci, 71, "C/BE"},
        {BusKind::Pci, 110, "RANGE"},   {BusKind::Pci, 112, "TIME"},   {BusKind::Pci, 127, "TIME"},
        {BusKind::Pci, 135, "VIGILOR"}, {BusKind::Pci, 136, nullptr},  {BusKind::Pci, -1, nullptr},
        {BusKind::Vme, 109, "CLK"},     {BusKind::Vme, 119, "DRANGE"}, {BusKind::Vme, 70, "BBSY"},
        {BusKind::Vsb, 143, "EXP"},     {BusKind::Vsb, 128, nullptr},  {BusKind::Kite, 0, "A19"},
        {BusKind::Kite, 79, nullptr},   {BusKind::Shrike, 85, "C14"},  {BusKind::Kestrel, 99, nullptr},
    };
    for (const Case& c : cases) {
        const SignalCatalogs catalogs = Built(c.kind);
        const BusSignal* signal = catalogs.FindBusSignalForBit(c.bit);
        if (c.name == nullptr) {
            EXPECT_EQ(signal, nullptr) << c.bit;
        } else {
            ASSERT_NE(signal, nullptr) << c.bit;
            EXPECT_EQ(signal->name, c.name) << c.bit;
        }
    }
}

// The kinds and applicabilities are compared as plain numbers, so renumbering an enumeration shows
// up here. An anchor may be a bus signal with its bit range, another decoded entry such as
// ADDRESS32 for the VME comparison, or empty.
TEST(CatalogTablesTest, DecodedEntryRows) {
    struct Case {
        BusKind kind;
        const char* name;
        int decodeKind;
        std::array<int, 3> show;
        const char* anchor;
        int applicability;
        std::vector<int> members;
        int valueWidth;
    };
    // Both ends are included: range(64, 71) gives the eight bits 64 to 71.
    auto range = [](int first, int last) {
        std::vector<int> bits;
        for (int b = first; b <= last; ++b)
            bits.push_back(b);
        return bits;
    };
    // This entry is split over two places in the sample, bits 0 to 7 and bits 64 to 67. That makes
    // 12 bits, which three hexadecimal digits can show, matching the width of 3 in its row.
    std::vector<int> byteCount = range(0, 7);
    for (int b = 64; b <= 67; ++b)
        byteCount.push_back(b);
    const Case cases[] = {
        {BusKind::Pci, "COMMAND", 3, {1, 1, 1}, "AD[63:0]", 4, range(64, 71), 16},
        {BusKind::Pci, "COMMAND(PCI-X)", 3, {1, 1, 1}, "AD[63:0]", 3, range(64, 71), 14},
        {BusKind::Pci, "ADDRESS32", 2, {1, 1, 2}, "AD[63:0]", 1, range(0, 31), 8},
        {BusKind::Pci, "DATA64(PCI-X)", 1, {1, 1, 2}, "AD[63:0]", 3, range(0, 63), 17},
        {BusKind::Pci, "TAG(PCI-X)", 7, {1, 1, 1}, "AD[63:0]", 3, range(24, 28), 2},
        {BusKind::Pci, "FUNCTION#(PCI-X)", 9, {1, 1, 1}, "AD[63:0]", 3, range(8, 10), 2},
        {BusKind::Pci, "BYTE CNT(PCI-X)", 10, {1, 1, 1}, "AD[63:0]", 3, byteCount, 3},
        {BusKind::Pci, "ACCUM", 17, {2, 1, 2}, "AD[63:0]", 0, range(100, 101), 5},
        {BusKind::Pci, "VIGILOR", 0, {0, 1, 2}, "AD[63:0]", 0, range(128, 135), 20},
        {BusKind::Pci, "ADR/ATR/DATA", 0, {2, 2, 1}, "AD[63:0]", 3, {93, 95}, 7},
        {BusKind::Pci, "ANOMALY", 0, {2, 2, 1}, "C/BE[7:0]", 0, {94}, 13},
        {BusKind::Pci, "SAMPLE", 6, {0, 0, 2}, "", 0, range(110, 111), 5},
        {BusKind::Vme, "COMMAND", 3, {1, 1, 1}, "AM[5:0]", 0, {78, 95}, 9},
        {BusKind::Vme, "ADDRESS32", 14, {1, 1, 1}, "AM[5:0]", 0, range(0, 31), 8},
        {BusKind::Vme, "DATA32", 13, {1, 1, 1}, "AM[5:0]", 0, range(32, 63), 8},
        {BusKind::Vme, "AM", 3, {1, 1, 1}, "AM[5:0]", 0, range(64, 69), 17},
        {BusKind::Vme, "VIGILOR", 0, {0, 1, 2}, "AM[5:0]", 0, range(128, 135), 20},
        {BusKind::Vme, "=<>", 0, {2, 2, 1}, "ADDRESS32", 0, range(110, 111), 3},
        {BusKind::Vme, "ANOMALY", 0, {2, 2, 1}, "AM[5:0]", 0, {109}, 13},
        {BusKind::Kestrel, "COMMAND", 3, {1, 1, 1}, "AD[63:0]", 0, {97}, 5},
        {BusKind::Kestrel, "AM", 3, {1, 1, 1}, "AD[63:0]", 0, range(88, 93), 17},
        {BusKind::Kestrel, "=<>", 0, {2, 2, 1}, "DATA32", 0, range(110, 111), 3},
        {BusKind::Vsb, "COMMAND", 3, {1, 1, 1}, "AD[63:0]", 0, {64, 65, 68}, 6},
        {BusKind::Vsb, "ADDRESS32", 16, {1, 1, 1}, "AD[63:0]", 0, range(0, 31), 8},
        {BusKind::Vsb, "DATA32", 15, {1, 1, 1}, "AD[63:0]", 0, range(32, 63), 8},
        {BusKind::Kite, "TIME", 4, {0, 1, 2}, "CLK", 0, range(110, 127), 6},
        {BusKind::Shrike, "DELTA", 5, {2, 1, 2}, "CLK", 0, range(100, 101), 5},
    };
    for (const Case& c : cases) {
        const SignalCatalogs catalogs = Built(c.kind);
        // The checks below print no name of their own, so the trace tells which row failed.
        SCOPED_TRACE(c.name);
        const DecodedSignal& entry = Decoded(catalogs, c.name);
        EXPECT_EQ(static_cast<int>(entry.decodeKind), c.decodeKind);
        EXPECT_EQ(entry.show, c.show);
        EXPECT_EQ(entry.anchor, c.anchor);
        EXPECT_EQ(entry.applicability, c.applicability);
        // Vectors are compared element by element, so MemberBits must give the bits in ascending
        // order, as every row lists them.
        EXPECT_EQ(entry.MemberBits(), c.members);
        // For a PCI command the width is the length of its longest name, "DAC-Mem Wr & Inv" with
        // 16 characters. That is no general rule: VIGILOR has 20, though its messages include
        // longer ones.
        EXPECT_EQ(entry.valueWidth, c.valueWidth);
    }
}

// A bit counts as used even where the pattern accepts either level, since only kNotInPattern marks
// it as foreign. A pattern that covers a whole group must therefore still list all the bits of its
// entry.
TEST(CatalogTablesTest, EveryPatternOfAnEntryUsesTheSameBits) {
    for (BusKind kind : kAllKinds) {
        const SignalCatalogs built = Built(kind);
        for (const DecodedSignal& entry : built.DecodedSignals()) {
            // The first pattern is the yardstick for the others, so the entry must have one before
            // front is called.
            ASSERT_FALSE(entry.patterns.empty()) << entry.name;
            for (const DecodePattern& pattern : entry.patterns) {
                for (int bit = 0; bit < records::kSampleBits; ++bit) {
                    const bool used = pattern.bits[static_cast<std::size_t>(bit)] != kNotInPattern;
                    const bool member =
                        entry.patterns.front().bits[static_cast<std::size_t>(bit)] != kNotInPattern;
                    EXPECT_EQ(used, member) << entry.name << " " << pattern.name << " bit " << bit;
                }
            }
        }
    }
}

// An entry that shows a number has no names to choose from. Its single pattern marks the member
// bits with zeros, and its name is a sample of the text: two groups of eight digits and a space,
// 17 characters for 64 bits.
TEST(CatalogTablesTest, ValueEntriesHoldOneAllZeroWidthTemplate) {
    const SignalCatalogs catalogs = Built(BusKind::Pci);
    const DecodedSignal& address = Decoded(catalogs, "ADDRESS64");
    ASSERT_EQ(address.patterns.size(), 1u);
    EXPECT_EQ(address.patterns[0].name, "00000000 00000000");
    EXPECT_EQ(address.patterns[0].exclusion, 0);
    for (int bit = 0; bit < records::kSampleBits; ++bit)
        EXPECT_EQ(address.patterns[0].bits[static_cast<std::size_t>(bit)],
                  bit < 64 ? kBitZero : kNotInPattern);
}

// The command is in the low four bits, sample bits 64 to 67. When these hold 0xD the name is taken
// from the high four: 0x6D is DAC-Mem Rd, just as 6 alone is Mem Rd. Otherwise the high four do
// not matter, so 0x06 and 0xF6 give the same name. In a trace pattern "All" is not excluded and is
// reached before "Mem Rd".
TEST(CatalogTablesTest, PciCommandDecoding) {
    struct Case {
        const char* entry;
        unsigned cbe;
        int listKind;
        const char* shown;
    };
    const Case cases[] = {
        {"COMMAND", 0x06, kState, "Mem Rd"},
        {"COMMAND", 0xF6, kWaveform, "Mem Rd"},
        {"COMMAND", 0x07, kState, "Mem Wr"},
        {"COMMAND", 0x02, kState, "I/O Rd"},
        {"COMMAND", 0x0B, kState, "Cfg Wr"},
        {"COMMAND", 0x0C, kState, "Mem Rd Mult"},
        {"COMMAND", 0x0E, kState, "Mem Rd Line"},
        {"COMMAND", 0x0F, kState, "Mem Wr & Inv"},
        {"COMMAND", 0x00, kState, "Int Ack"},
        {"COMMAND", 0x6D, kState, "DAC-Mem Rd"},
        {"COMMAND", 0x3D, kState, "DAC-I/O Wr"},
        {"COMMAND", 0xCD, kState, "DAC-Mem Rd Mult"},
        {"COMMAND", 0xFD, kState, "DAC-Mem Wr & Inv"},
        {"COMMAND", 0x08, kState, ""}, // a reserved command names nothing
        {"COMMAND", 0x4D, kState, ""},
        {"COMMAND", 0x06, kTracePattern, "All"},
        {"COMMAND(PCI-X)", 0x06, kState, "Mem Rd DW"},
        {"COMMAND(PCI-X)", 0x08, kState, "Mem Rd Blk"},
        {"COMMAND(PCI-X)", 0x0C, kState, "Split Cmpl"},
        {"COMMAND(PCI-X)", 0x0F, kState, "Mem Wr Blk"},
        {"COMMAND(PCI-X)", 0xCD, kState, "DAC-Mem Rd Blk"},
    };
    const SignalCatalogs catalogs = Built(BusKind::Pci);
    for (const Case& c : cases) {
        // The braces clear all 144 bits; without them the array would start with indeterminate
        // values.
        Sample sample{};
        SetField(sample, 64, 8, c.cbe);
        EXPECT_EQ(MatchName(Decoded(catalogs, c.entry), sample, c.listKind), c.shown)
            << c.entry << " " << std::hex << c.cbe << " kind " << c.listKind;
    }
}

// Each pair is a sample bit and its level, so the order within a row does not matter, and bits
// left out stay false. Read from the highest bit down, the three AM rows hold 111101 or 0x3D,
// 001001 or 0x09, and 011010 or 0x1A. The VME and Kestrel rows use different sample bits, 64 to 69
// and 88 to 93.
TEST(CatalogTablesTest, OtherCommandAndFlagDecoding) {
    struct Case {
        BusKind kind;
        const char* entry;
        std::vector<std::pair<int, bool>> bits;
        const char* shown;
    };
    const Case cases[] = {
        {BusKind::Vme, "COMMAND", {{95, true}, {78, true}}, "Read"},
        {BusKind::Vme, "COMMAND", {{95, true}, {78, false}}, "Write"},
        {BusKind::Vme, "COMMAND", {{95, false}, {78, true}}, "Interrupt"},
        {BusKind::Kestrel, "COMMAND", {{97, false}}, "Write"},
        {BusKind::Vsb, "COMMAND", {{68, true}, {65, true}, {64, true}}, "Sys Rd"},
        {BusKind::Vsb, "COMMAND", {{68, false}, {65, true}, {64, false}}, "I/O Wr"},
        {BusKind::Vsb, "COMMAND", {{68, true}, {65, false}, {64, true}}, "Alt Rd"},
        {BusKind::Vsb, "COMMAND", {{68, false}, {65, false}, {64, false}}, ""},
        {BusKind::Pci, "ADR/ATR/DATA", {{95, true}, {93, false}}, "Address"},
        {BusKind::Pci, "ADR/ATR/DATA", {{95, true}, {93, true}}, "Atr"},
        {BusKind::Pci, "=<>", {{111, false}, {110, true}}, ">"},
        {BusKind::Vme,
         "AM",
         {{69, true}, {68, true}, {67, true}, {66, true}, {65, false}, {64, true}},
         "A24 SUPV DATA"},
        {BusKind::Kestrel,
         "AM",
         {{93, false}, {92, false}, {91, true}, {90, false}, {89, false}, {88, true}},
         "A32 NON PRVL DATA"},
        {BusKind::Vme,
         "AM",
         {{69, false}, {68, true}, {67, true}, {66, false}, {65, true}, {64, false}},
         "USER DEF"},
    };
    for (const Case& c : cases) {
        const SignalCatalogs catalogs = Built(c.kind);
        Sample sample{};
        for (const auto& [bit, value] : c.bits)
            sample[static_cast<std::size_t>(bit)] = value;
        EXPECT_EQ(MatchName(Decoded(catalogs, c.entry), sample, kState), c.shown) << c.entry;
    }
}

TEST(CatalogTablesTest, GroupValuesAreOnlyOfferedInPatternEditors) {
    // One set serves all the kinds. A new group name has to be added here, or its exclusion of 3
    // is taken as wrong.
    const std::set<std::string> groupValues = {"I/O", "Mem", "Cfg", "DAC-I/O", "DAC-Mem", "DAC-Cfg", "All"};
    for (BusKind kind : kAllKinds) {
        const SignalCatalogs catalogs = Built(kind);
        for (const DecodedSignal& entry : catalogs.DecodedSignals()) {
            // Entries that Waveform and State lists never hold (ADR/ATR/DATA) may name "All" freely.
            if ((entry.show[kShowWaveform] & kShown) == 0 && (entry.show[kShowState] & kShown) == 0)
                continue;
            for (const DecodePattern& pattern : entry.patterns) {
                // Checked in both directions: a group value must be barred from both list kinds,
                // and an ordinary name must be barred from none, the pattern editors included.
                EXPECT_EQ(pattern.exclusion, groupValues.count(pattern.name) != 0 ? 3 : 0)
                    << entry.name << " " << pattern.name;
            }
        }
    }
    // No command byte makes a Waveform or State list show one of them.
    const SignalCatalogs pci = Built(BusKind::Pci);
    for (const char* name : {"COMMAND", "COMMAND(PCI-X)"}) {
        // All 256 values are tried because the high four bits matter too when the low four
        // announce a DAC command.
        for (unsigned cbe = 0; cbe < 256; ++cbe) {
            Sample sample{};
            SetField(sample, 64, 8, cbe);
            for (int listKind : {kWaveform, kState})
                EXPECT_EQ(groupValues.count(MatchName(Decoded(pci, name), sample, listKind)), 0u) << cbe;
        }
    }
}

// Runs the same PCI catalog against four boards. The catalog holds the entries of every mode at
// once, and ApplicabilityHolds picks the ones that suit a board, so a change of mode or width does
// not need different tables.
TEST(CatalogTablesTest, PciXModeColumns) {
    using namespace analyzer;
    struct Case {
        BoardCapabilities board;
        std::set<std::string> shown;
    };
    // The entries that come and go with the board. One that is missing from this set is expected
    // on every board, so forgetting to add a new conditional entry makes the test fail.
    const std::set<std::string> conditional = {
        "COMMAND",          "COMMAND(PCI-X)",  "ADDRESS32", "DATA32",      "ADDRESS64",   "ADR64(PCI-X)",
        "DATA64",           "DATA64(PCI-X)",   "ATTRIBUTE", "TAG(PCI-X)",  "BUS#(PCI-X)", "DEVICE#(PCI-X)",
        "FUNCTION#(PCI-X)", "BYTE CNT(PCI-X)", "ADR/DATA",  "ADR/ATR/DATA"};
    const std::set<std::string> pciX = {
        "COMMAND(PCI-X)", "ADR64(PCI-X)",   "DATA64(PCI-X)",    "ATTRIBUTE",       "TAG(PCI-X)",
        "BUS#(PCI-X)",    "DEVICE#(PCI-X)", "FUNCTION#(PCI-X)", "BYTE CNT(PCI-X)", "ADR/ATR/DATA"};
    // The last argument is the bus width, 1 or 0. In PCI mode it selects the 64-bit or the 32-bit
    // address and data entries; in PCI-X mode the same set is shown for both.
    const Case cases[] = {
        {BoardCapabilities(kOsprey, false, kPciX, 1), pciX},
        {BoardCapabilities(kDemoMode, true, kPciX, 0), pciX},
        {BoardCapabilities(kOsprey, false, kPci, 1), {"COMMAND", "ADDRESS64", "DATA64", "ADR/DATA"}},
        {BoardCapabilities(kMerlin, false, kPci, 0), {"COMMAND", "ADDRESS32", "DATA32", "ADR/DATA"}},
    };
    const SignalCatalogs catalogs = Built(BusKind::Pci);
    for (const Case& c : cases) {
        std::set<std::string> shown;
        for (const DecodedSignal& entry : catalogs.DecodedSignals()) {
            if (conditional.count(entry.name) != 0 && ApplicabilityHolds(entry.applicability, c.board))
                shown.insert(entry.name);
            if (conditional.count(entry.name) == 0) {
                EXPECT_TRUE(ApplicabilityHolds(entry.applicability, c.board)) << entry.name;
            }
        }
        EXPECT_EQ(shown, c.shown) << "mode " << c.board.BusMode() << " width " << c.board.BusWidth();
    }
}

// Codes count from 1, so code 1 is at index 0 and the pattern for a code is at code - 1. The code
// itself is read from sample bits 128 to 135, where the VIGILOR bus signal lies.
TEST(CatalogTablesTest, VigilorPatternsCarryTheirCheckCodes) {
    for (const auto& [kind, codes] : {std::pair{BusKind::Pci, 114}, std::pair{BusKind::Vme, 67}}) {
        const SignalCatalogs catalogs = Built(kind);
        const DecodedSignal& vigilor = Decoded(catalogs, "VIGILOR");
        // Asserted, because the loop indexes up to codes - 1.
        ASSERT_EQ(vigilor.patterns.size(), static_cast<std::size_t>(codes));
        for (int code = 1; code <= codes; ++code) {
            const DecodePattern& pattern = vigilor.patterns[static_cast<std::size_t>(code - 1)];
            EXPECT_EQ(pattern.name, catalogs.VigilorMessage(code));
            Sample sample{};
            SetField(sample, 128, 8, static_cast<unsigned>(code));
            EXPECT_EQ(MatchName(vigilor, sample, kState), pattern.name) << code;
        }
        // Code 0 has no pattern, so a sample without a code shows an empty text.
        Sample zero{};
        EXPECT_EQ(MatchName(vigilor, zero, kState), "");
    }
}

// A code outside the table, negative ones included, gives an empty text instead of failing. Kite
// and Shrike answer with messages although their decoded catalogs have only one pattern per entry;
// Kestrel and VSB have none. The texts are compared exactly, double spaces included.
TEST(CatalogTablesTest, VigilorMessages) {
    struct Case {
        BusKind kind;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {BusKind::Pci, 1, "FRAME deasserted before IRDY asserted"},
        {BusKind::Pci, 20, "Master Abort during  DEVSEL"},
        {BusKind::Pci, 91, "CLK Period < 15ns  (66 Mhz system)"},
        {BusKind::Pci, 102, "Reserved (102)"},
        {BusKind::Pci, 114, "Target Abort"},
        {BusKind::Pci, 115, ""},
        {BusKind::Pci, 0, ""},
        {BusKind::Pci, -3, ""},
        {BusKind::Pci, 255, ""},
        {BusKind::Vme, 1, "Illegal Combination of DS[1:0]*, A1 and LWORD* (2.10a)"},
        {BusKind::Vme, 11, "Both DTACK* and BERR*  active (2.13a)"},
        {BusKind::Vme, 67, "No data acknowledge"},
        {BusKind::Vme, 68, ""},
        {BusKind::Kite, 67, "No data acknowledge"},
        {BusKind::Shrike, 2, "Use of reserved Address Modifiers (2.30)"},
        {BusKind::Kestrel, 1, ""},
        {BusKind::Vsb, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VigilorMessage(c.kind, c.code), c.message) << static_cast<int>(c.kind) << " " << c.code;
}

// A build replaces and does not append: after PCI and then VME there are 27 signals, not 36 + 27 =
// 63.
TEST(CatalogTablesTest, RebuildReplacesTheCatalogsInPlace) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci);
    // Changes the built copy only. The colour is 0 again after PCI is rebuilt, so an edit neither
    // survives a build nor reaches the tables behind it; whoever needs to keep one must apply it
    // again.
    catalogs.BusSignals()[0].colour = 0x123456;
    catalogs.BuildCatalogs(BusKind::Vme);
    EXPECT_EQ(catalogs.Kind(), BusKind::Vme);
    EXPECT_EQ(catalogs.BusSignals().size(), 27u);
    EXPECT_EQ(catalogs.FindBusSignal("PAR"), nullptr);
    catalogs.BuildCatalogs(BusKind::Pci);
    EXPECT_EQ(catalogs.BusSignals().size(), 36u);
    EXPECT_EQ(catalogs.BusSignals()[0].colour, 0u);
}

// Names are compared with their case and without trimming, so neither "am" nor "AM " finds AM.
TEST(CatalogTablesTest, FindByNameIsExact) {
    const SignalCatalogs vme = Built(BusKind::Vme);
    const DecodedSignal* compare = vme.FindDecodedSignal("=<>");
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->anchor, "ADDRESS32");
    EXPECT_EQ(vme.FindDecodedSignal("am"), nullptr);
    EXPECT_EQ(vme.FindDecodedSignal("AM "), nullptr);
    EXPECT_EQ(vme.FindBusSignal("ad"), nullptr);
    EXPECT_EQ(vme.FindBusSignal("DS")->BitCount(), 2);
}

TEST(CatalogTablesTest, MalformedCompactEntriesAreRejected) {
    // One value for the two bits 64 and 65: a pattern needs one character for each bit.
    constexpr PatternText tooShort[] = {{"Bad", "0", 0}};
    // The length is right here, so it is the character z that must be refused.
    constexpr PatternText badValue[] = {{"Bad", "0z", 0}};
    // Each row is a table of one entry, so each fault is met alone. The last four leave the
    // patterns empty and give a value text, which puts the fault in the bit list: a range that
    // runs backwards, one that passes the last sample bit 143, a bit named twice, and a character
    // that is no digit.
    const DecodedEntryText entries[][1] = {
        {{"X", 0, 0, {1, 1, 1}, "", 0, "64..65", tooShort}},
        {{"X", 0, 0, {1, 1, 1}, "", 0, "64..65", badValue}},
        {{"X", 0, 0, {1, 1, 1}, "", 0, "65..64", {}, "00"}},
        {{"X", 0, 0, {1, 1, 1}, "", 0, "140..144", {}, "00"}},
        {{"X", 0, 0, {1, 1, 1}, "", 0, "64,64", {}, "00"}},
        {{"X", 0, 0, {1, 1, 1}, "", 0, "6a", {}, "00"}},
    };
    for (const auto& entry : entries)
        EXPECT_THROW(ExpandDecodeRecords(entry), std::logic_error) << entry[0].bits;
}

// Shows the flat form of the tables: a record that starts an entry, with its name and no bits,
// followed by one record for each pattern.
TEST(CatalogTablesTest, StoredRecordsEndTheirBitListsAndStartEntriesEmpty) {
    const std::vector<DecodeRecord>& records = DecodeRecordsOf(BusKind::Vsb);
    ASSERT_FALSE(records.empty());
    EXPECT_TRUE(records[0].StartsEntry());
    EXPECT_EQ(records[0].name, "COMMAND");
    // Even an empty list holds the end mark, so code that reads bits up to kEndOfBits needs no
    // special case for it.
    EXPECT_EQ(records[0].bits, std::vector<std::uint32_t>{kEndOfBits});
    // "Sys Wr" 011 over bits 64, 65, 68.
    const DecodeRecord& sysWrite = records[2];
    EXPECT_EQ(sysWrite.name, "Sys Wr");
    EXPECT_EQ(sysWrite.bits, (std::vector<std::uint32_t>{64, 65, 68, kEndOfBits}));
    // Values stand in the order of the bits, lowest first, so 011 read from bit 68 down is stored
    // as 1, 1, 0. The end mark has no value, which leaves three values for four stored bits.
    EXPECT_EQ(sysWrite.values, (std::vector<std::uint8_t>{1, 1, 0}));
    // The two threes are unrelated: here 3 is the value of each bit, different from the 0 and 1
    // above, while the exclusion of 3 is the mask for Waveform and State.
    EXPECT_EQ(records[1].values, (std::vector<std::uint8_t>{3, 3, 3}));
    EXPECT_EQ(records[1].exclusion, 3);
}
