/*
 * Follows signal lists from creation to display: a catalog and a board go into BuildDefault, the
 * list is resized or edited, UpdateFromSamples takes over sample records, and single bits, packed
 * group values and decoded texts are read back. Groups are contiguous runs whose first entry
 * carries the name, the bit count and the packed values. A list has to be sized before samples can
 * reach it, and edited member bits show in group values and decoded texts once an update has
 * packed them again. Decoding is checked against ReferenceDecode, which works directly on the
 * records.
 */
#include "SignalListFixtures.h"

#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalList.h"
#include "signals/SignalListEditing.h"
#include "signals/SignalUpdate.h"

#include <gtest/gtest.h>

#include <random>

namespace signals {
namespace {

using namespace signals::testing;

// The boards differ in the last two arguments alone. The PCI tests tell them apart by the decoded
// entries a list gets: ADDRESS32 for this one, ADDRESS64 for kPci64, COMMAND(PCI-X) and ATTRIBUTE
// for kPciX.
const analyzer::BoardCapabilities kPci32(analyzer::kOsprey, false, 0, 0);
const analyzer::BoardCapabilities kPci64(analyzer::kOsprey, false, 0, 1);
const analyzer::BoardCapabilities kPciX(analyzer::kOsprey, false, 1, 1);

// A group is found by the group name of its start, a lone signal by its own name, so AD[0] does
// not match while it is part of AD[7:0]. An absent name gives Size(), which is not a valid index;
// compare the result with Size() before indexing unless the entry is known to exist.
std::size_t Find(const SignalList& list, const std::string& name) {
    for (std::size_t i = 0; i < list.Size(); ++i) {
        if ((list[i].IsStart() && list[i].groupName == name) || (!list[i].grouped && list[i].name == name))
            return i;
    }
    return list.Size();
}

// Every group is a run from Start to End, every member of a group grouped, GroupBitCount its length.
void ExpectWellFormed(const SignalList& list) {
    for (std::size_t i = 0; i < list.Size();) {
        const SignalDef& s = list[i];
        if (!s.grouped) {
            EXPECT_EQ(s.groupAttribute & (kGroupStart | kGroupEnd), 0) << i;
            ++i;
            continue;
        }
        // A failed ASSERT returns from this helper alone, so the walk ends here but the calling
        // test goes on.
        ASSERT_TRUE(s.IsStart()) << "member without Start at " << i;
        // GroupEnd gives the index one past the last member, so end - i is the member count: an
        // AD[7:0] group at 4 ends at 12, which makes 8.
        const std::size_t end = list.GroupEnd(i);
        EXPECT_TRUE(list[end - 1].IsEnd()) << i;
        EXPECT_EQ(s.groupBitCount, static_cast<int>(end - i)) << s.groupName;
        EXPECT_TRUE(s.HasGroupData()) << s.groupName;
        i = end;
    }
}

// COMMAND is built on the C/BE bits, so these bits stand in the list twice: COMMAND takes entries
// 0 to 3, AD 4 to 11, C/BE 12 to 15, PAR 16 and TIME 17 to 34.
TEST(SignalListDefault, SmallCatalogStateListOrderAndMembers) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 40, ListKind::State);
    ExpectWellFormed(list);
    EXPECT_EQ(list.Kind(), ListKind::State);

    // COMMAND (4 C/BE members), AD (8), C/BE (4), PAR, TIME (18).
    ASSERT_EQ(list.Size(), 4u + 8 + 4 + 1 + 18);
    const SignalDef& command = list[0];
    EXPECT_EQ(command.groupName, "COMMAND");
    EXPECT_EQ(command.groupAttribute, kGroupStart | kNoUngroup);
    ASSERT_NE(command.Decoded(), nullptr);
    EXPECT_EQ(command.Decoded()->name, "COMMAND");
    EXPECT_EQ(command.color, 0x123456u);
    EXPECT_EQ(list[1].name, "C/BE[1]");
    // Member k reads sample bit 64 + k here, because this bus is not reversed.
    EXPECT_EQ(list[1].dataIndex, 65);

    const SignalDef& ad = list[4];
    EXPECT_EQ(ad.groupName, "AD[7:0]");
    EXPECT_EQ(ad.name, "AD[0]");
    EXPECT_EQ(ad.dataIndex, 0);
    EXPECT_EQ(ad.NumSamples(), 64u); // rounded up to whole words of 32 samples
    EXPECT_TRUE(ad.showValue);
    EXPECT_EQ(ad.EffectiveWidth(), 30);
    // A group is laid out once, through its start; the other members report size 0 so that they
    // take up no room of their own.
    EXPECT_EQ(list[5].EffectiveWidth(), 0);
    EXPECT_EQ(list[5].EffectiveHeight(), 0);

    const SignalDef& par = list[Find(list, "PAR")];
    EXPECT_FALSE(par.grouped);
    // Bit index -1 marks a signal without an index, which is why its name has no brackets.
    EXPECT_EQ(par.bitIndex, -1);
    EXPECT_EQ(par.dataIndex, 86);
    EXPECT_FALSE(par.showValue);

    const SignalDef& time = list[Find(list, "TIME[17:0]")];
    EXPECT_TRUE(time.permanent);
    EXPECT_TRUE(time.hidden);
    EXPECT_EQ(time.radix, kTime);
    // Being hidden brings the height to 0 even at the start of the group.
    EXPECT_EQ(time.EffectiveHeight(), 0);
    EXPECT_EQ(time.color, 0x00FF00u);
    EXPECT_FALSE(time.HasMask());
}

TEST(SignalListDefault, PatternListsCarryMasksAndSkipAnomalyInStimulus) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    // The extra entry joins the catalog before either list is built, so both builds see the same
    // entry and its absence from the stimulus list comes from the list kind.
    DecodedSignal anomaly;
    anomaly.name = "ANOMALY";
    // The last number is the pattern column: 1 lets the entry into the trace pattern list, while
    // the 2 of TIME keeps that signal out.
    anomaly.show = {2, 2, 1};
    anomaly.anchor = "AD[7:0]";
    anomaly.patterns = {Pattern("None", 86, "x"), Pattern("Use Checklist", 86, "1")};
    catalogs.DecodedSignals().push_back(anomaly);

    SignalList trace;
    BuildDefault(trace, catalogs, kPci32, 8, ListKind::TracePattern);
    EXPECT_LT(Find(trace, "ANOMALY"), trace.Size());
    EXPECT_EQ(Find(trace, "TIME[17:0]"), trace.Size()); // pattern column 2: not in the list
    for (const auto& s : trace) {
        EXPECT_TRUE(s->HasMask()) << s->name;
        // The 8 samples asked for are rounded up to one whole word of 32.
        EXPECT_EQ(s->NumSamples(), 32u);
    }
    SignalList stimulus;
    BuildDefault(stimulus, catalogs, kPci32, 15, ListKind::StimulusPattern);
    EXPECT_EQ(Find(stimulus, "ANOMALY"), stimulus.Size());
    EXPECT_LT(Find(stimulus, "COMMAND"), stimulus.Size());
}

TEST(SignalListDefault, PciStateListHasCommandBeforeAd) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci);
    // Both boards share one catalog. The choice between ADDRESS32 and ADDRESS64 is therefore made
    // by BuildDefault from the board, not by BuildCatalogs.
    for (const auto* board : {&kPci32, &kPci64}) {
        SignalList list;
        BuildDefault(list, catalogs, *board, 0, ListKind::State);
        ExpectWellFormed(list);
        const std::size_t ad = Find(list, "AD[63:0]");
        // Fatal, because an absent group gives Size() and the next lines would index past the end.
        ASSERT_LT(ad, list.Size());
        EXPECT_EQ(list[ad].name, "AD[0]");
        EXPECT_EQ(list[ad].dataIndex, 0);
        // The decoded signals anchored on AD stand before it; the one directly before is COMMAND's group.
        std::size_t before = ad - 1;
        while (before > 0 && list[before].grouped && !list[before].IsStart())
            --before;
        const std::size_t command = Find(list, "COMMAND");
        ASSERT_LT(command, list.Size());
        EXPECT_LT(command, ad);
        EXPECT_EQ(Find(list, "COMMAND(PCI-X)"), list.Size());
        EXPECT_EQ(Find(list, board == &kPci32 ? "ADDRESS64" : "ADDRESS32"), list.Size());
        EXPECT_LT(Find(list, board == &kPci32 ? "ADDRESS32" : "ADDRESS64"), list.Size());
    }
}

// Each decoded entry goes before the first entry named as its anchor, so the entries anchored on AD[63:0]
// stand in catalog order between COMMAND and the AD group.
TEST(SignalListDefault, PciDecodedSignalsStandBeforeAdInCatalogOrder) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci);
    // One catalog serves both kinds: TIME, DELTA, ACCUM and VIGILOR stand before the bus in the
    // state list but not in the waveform list.
    const struct {
        ListKind kind;
        std::vector<std::string> order;
    } cases[] = {
        {ListKind::State,
         {"COMMAND", "ADDRESS32", "DATA32", "TIME", "DELTA", "ACCUM", "VIGILOR", "AD[63:0]"}},
        {ListKind::Waveform, {"COMMAND", "ADDRESS32", "DATA32", "AD[63:0]"}},
    };
    for (const auto& c : cases) {
        SignalList list;
        BuildDefault(list, catalogs, kPci32, 0, c.kind);
        std::vector<std::string> order;
        // Visits each entry once: from a start, GroupEnd jumps over the members; from a lone
        // signal it has to advance by one, or the loop would not end.
        for (std::size_t i = 0; i < list.Size(); i = list.GroupEnd(i)) {
            const std::string& name = list[i].grouped ? list[i].groupName : list[i].name;
            order.push_back(name);
            // Stopping at the bus limits the comparison to what stands before it, so entries
            // behind it do not matter here.
            if (name == "AD[63:0]")
                break;
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST(SignalListDefault, PciXModeShowsPciXEntries) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci);
    SignalList list;
    BuildDefault(list, catalogs, kPciX, 0, ListKind::State);
    ExpectWellFormed(list);
    // The PCI-X entries replace the plain ones on this board instead of standing beside them, so
    // presence and absence are both checked.
    EXPECT_LT(Find(list, "COMMAND(PCI-X)"), list.Size());
    EXPECT_LT(Find(list, "ATTRIBUTE"), list.Size());
    EXPECT_EQ(Find(list, "COMMAND"), list.Size());
    EXPECT_EQ(Find(list, "ADDRESS32"), list.Size());
    EXPECT_EQ(Find(list, "DATA32"), list.Size());
}

TEST(SignalListDefault, EveryBusKindBuildsWellFormedLists) {
    const struct {
        BusKind kind;
        analyzer::BoardCapabilities board;
    } cases[] = {
        {BusKind::Pci, kPci32},
        {BusKind::Vme, analyzer::BoardCapabilities(analyzer::kHarrier, false, 2, 1)},
        {BusKind::Kestrel, analyzer::BoardCapabilities(analyzer::kKestrel, false, 2, 1)},
        {BusKind::Kite, analyzer::BoardCapabilities(analyzer::kKite, false, 2, 1)},
        {BusKind::Shrike, analyzer::BoardCapabilities(analyzer::kShrike, false, 2, 1)},
        {BusKind::Vsb, analyzer::BoardCapabilities(analyzer::kSkua, false, 9, 1)},
    };
    for (const auto& c : cases) {
        SignalCatalogs catalogs;
        catalogs.BuildCatalogs(c.kind);
        for (ListKind kind :
             {ListKind::Waveform, ListKind::State, ListKind::TracePattern, ListKind::StimulusPattern}) {
            // Combines both loop values into one number, bus kind times 100 plus list kind, so
            // that a failure message identifies its pair.
            SCOPED_TRACE(static_cast<int>(c.kind) * 100 + static_cast<int>(kind));
            SignalList list;
            BuildDefault(list, catalogs, c.board, 0, kind);
            ExpectWellFormed(list);
            EXPECT_FALSE(list.Empty());
            // The time stamp is permanent in the display lists and never in the pattern lists.
            const std::size_t time = Find(list, "TIME[17:0]");
            if (IsViewKind(kind)) {
                ASSERT_LT(time, list.Size());
                EXPECT_TRUE(list[time].permanent);
                EXPECT_TRUE(list[time].hidden);
                EXPECT_EQ(list[time].radix, kTime);
            } else {
                EXPECT_EQ(time, list.Size());
            }
            for (const auto& s : list) {
                // Holds in both directions: each signal of a pattern list has a mask, and no
                // signal of a display list has one.
                EXPECT_EQ(s->HasMask(), IsPatternKind(kind)) << s->name;
                // A sample record has 18 bytes, so valid bit indexes are 0 to 143. The lower bound
                // also rules out -1, the index of a blank signal.
                EXPECT_TRUE(s->dataIndex >= 0 && s->dataIndex < 144) << s->name;
                if (kind == ListKind::StimulusPattern) {
                    EXPECT_FALSE(s->IsDecoded() && s->Decoded()->name == "ANOMALY");
                }
            }
        }
    }
}

TEST(SignalListDefault, KestrelBusGrantRunsFromTheHighBit) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Kestrel);
    SignalList list;
    BuildDefault(list, catalogs, analyzer::BoardCapabilities(analyzer::kKestrel, false, 2, 1), 0,
                 ListKind::Waveform);
    const std::size_t bg = Find(list, "BG[3:0]");
    ASSERT_LT(bg, list.Size());
    // A reversed bus gives its highest sample bit to member 0. BG occupies bits 80 to 83, so its
    // members read 83, 82, 81 and 80.
    EXPECT_EQ(list[bg].dataIndex, 83);
    EXPECT_TRUE(list[bg].bitReverse);
    EXPECT_EQ(list[bg + 3].dataIndex, 80);
}

TEST(SignalListDefault, VmeAddressDataBusIsPermanentAndHidden) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Vme);
    SignalList list;
    BuildDefault(list, catalogs, analyzer::BoardCapabilities(analyzer::kHarrier, false, 2, 1), 0,
                 ListKind::State);
    const std::size_t ad = Find(list, "AD[63:0]");
    ASSERT_LT(ad, list.Size());
    EXPECT_TRUE(list[ad].permanent);
    EXPECT_TRUE(list[ad].hidden);
    const std::size_t am = Find(list, "AM[5:0]");
    ASSERT_LT(am, list.Size());
    // AM is checked as well, since a build that hid everything would pass the checks on AD.
    EXPECT_FALSE(list[am].hidden);
}

TEST(SignalListInsert, ReversedBusSignalMembersRunFromHighSampleBit) {
    SignalList list(ListKind::Waveform);
    const BusSignal bg = Bus("BG", 4, 80, true);
    // A null position appends. Member k of this reversed bus reads bit 80 + 3 - k, while its
    // bitIndex still counts upwards from 0.
    SignalDef* first = InsertBusSignal(list, nullptr, bg, 0, 3, 10, 0xFF, kBinary, true);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(list.Size(), 4u);
    const int expected[] = {83, 82, 81, 80};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(list[k].dataIndex, expected[k]);
        EXPECT_EQ(list[k].bitIndex, k);
        EXPECT_TRUE(list[k].bitReverse);
        EXPECT_EQ(list[k].color, 0xFFu);
    }
    EXPECT_EQ(first->groupName, "BG[3:0]");
    EXPECT_EQ(first->radix, kBinary);

    // A sub-range counts from the high end too and is numbered 0 .. m-1 for Start and End.
    SignalDef* part = InsertBusSignal(list, first, bg, 1, 2, 10, 0, kHex, true);
    // Passing `first` puts the new group in front of it. Bus bits 1 and 2 read 80 + 3 - 1 = 82 and
    // 80 + 3 - 2 = 81. The group name keeps the bus numbers, BG[2:1], not the positions within the
    // group.
    ASSERT_EQ(list.IndexOf(part), 0u);
    EXPECT_EQ(list[0].dataIndex, 82);
    EXPECT_EQ(list[1].dataIndex, 81);
    EXPECT_EQ(list[0].groupAttribute, kGroupStart);
    EXPECT_EQ(list[1].groupAttribute, kGroupEnd);
    EXPECT_EQ(part->groupName, "BG[2:1]");

    // One bit: an ungrouped member.
    SignalDef* one = InsertBusSignal(list, nullptr, bg, 3, 3, 10, 0, kHex, false);
    // Bus bit 3 reads 80 + 3 - 3 = 80, the lowest sample bit of the reversed bus.
    EXPECT_FALSE(one->grouped);
    EXPECT_EQ(one->name, "BG[3]");
    EXPECT_EQ(one->dataIndex, 80);
    // A last bit below the first makes an empty range, which gives null, so a caller with computed
    // bounds has to check the result.
    EXPECT_EQ(InsertBusSignal(list, nullptr, bg, 3, 2, 10, 0, kHex, false), nullptr);
}

TEST(SignalListGroup, GroupNamesOfRunsAndGaps) {
    struct Member {
        const char* base;
        int bit;
    };
    // Names follow the order of the members and are not sorted. Neighbours with the same base
    // whose index rises by one form a run, written high:low. A gap stays inside the same brackets
    // after a comma, and a change of base closes them. So AD 5, 6, 0 gives AD[6:5,0], but AD 2,
    // PAR, AD 4 gives AD[2],PAR,AD[4]. Index -1 gives the bare base name.
    const struct {
        std::vector<Member> members;
        const char* name;
    } cases[] = {
        {{{"AD", 0}, {"AD", 1}, {"AD", 2}, {"AD", 3}, {"C/BE", 0}, {"C/BE", 1}, {"C/BE", 2}, {"C/BE", 3}},
         "AD[3:0],C/BE[3:0]"},
        {{{"AD", 0}, {"AD", 1}, {"AD", 5}}, "AD[1:0,5]"},
        {{{"AD", 5}, {"AD", 6}, {"AD", 0}}, "AD[6:5,0]"},
        {{{"AD", 3}, {"AD", 7}}, "AD[3,7]"},
        {{{"PAR", -1}, {"FRAME", -1}}, "PAR,FRAME"},
        {{{"AD", 0}, {"AD", 1}, {"PAR", -1}}, "AD[1:0],PAR"},
        {{{"PAR", -1}, {"AD", 0}, {"AD", 1}}, "PAR,AD[1:0]"},
        {{{"AD", 2}, {"PAR", -1}, {"AD", 4}}, "AD[2],PAR,AD[4]"},
        // Indexes read from a damaged file: the largest int is followed by nothing.
        {{{"AD", 2147483647}, {"AD", -2147483647 - 1}}, "AD[2147483647,-2147483648]"},
    };
    for (const auto& c : cases) {
        SignalList list(ListKind::State);
        for (std::size_t j = 0; j < c.members.size(); ++j) {
            SignalDef& s = InsertBlank(list, nullptr);
            s.baseName = c.members[j].base;
            s.bitIndex = c.members[j].bit;
            s.grouped = true;
            // The run is marked before Group is called, which then fills in the name and bit count
            // of the start.
            s.groupAttribute = (j == 0 ? kGroupStart : 0) | (j + 1 == c.members.size() ? kGroupEnd : 0);
        }
        // For the last case Group must not look for a run by computing index + 1: with 2147483647
        // that overflows a signed int, which is undefined, and if it wrapped around the two
        // members would look like neighbours.
        Group(list, list[0]);
        EXPECT_EQ(list[0].groupName, c.name);
        EXPECT_EQ(list[0].groupBitCount, static_cast<int>(c.members.size()));
    }
}

// Repacking a group after an edit of its bits (as the pattern grids, the filter's Reset and a new
// capture do) keeps the names of the decoded groups: COMMAND stays COMMAND, "=<>" stays "=<>".
TEST(SignalListGroup, RepackingKeepsTheDecodedNames) {
    const struct {
        BusKind kind;
        analyzer::BoardCapabilities board;
    } cases[] = {
        {BusKind::Pci, kPci32},
        {BusKind::Pci, kPciX},
        {BusKind::Vme, analyzer::BoardCapabilities(analyzer::kHarrier, false, 2, 1)},
        {BusKind::Kestrel, analyzer::BoardCapabilities(analyzer::kKestrel, false, 2, 1)},
        {BusKind::Vsb, analyzer::BoardCapabilities(analyzer::kSkua, false, 9, 1)},
    };
    for (const auto& c : cases) {
        SignalCatalogs catalogs;
        catalogs.BuildCatalogs(c.kind);
        for (ListKind kind : {ListKind::TracePattern, ListKind::State}) {
            SCOPED_TRACE(static_cast<int>(c.kind) * 100 + static_cast<int>(kind));
            SignalList list;
            BuildDefault(list, catalogs, c.board, kind == ListKind::TracePattern ? 8 : 4, kind);
            // Names are kept by position for all entries, not just for starts, so a change in any
            // member is noticed too.
            std::vector<std::string> before;
            for (const auto& s : list)
                before.push_back(s->groupName);
            // Counts the decoded groups met, because a list without any would pass the name
            // comparison without testing what matters here.
            int decodedGroups = 0;
            for (auto& s : list) {
                if (!s->IsStart())
                    continue;
                decodedGroups += s->IsDecoded();
                // Named after its members, COMMAND would become C/BE[3:0]; Group has to keep the
                // decoded name instead.
                Group(list, *s);
            }
            EXPECT_GT(decodedGroups, 0);
            for (std::size_t i = 0; i < list.Size(); ++i)
                EXPECT_EQ(list[i].groupName, before[i]) << i;
        }
    }
}

// The first pattern in catalog order that is not excluded for the kind and that the value matches.
const std::string* ReferenceDecode(const DecodedSignal& entry, const std::vector<std::uint8_t>& records,
                                   std::size_t sample, int kind) {
    // The first match wins, so an earlier, wider pattern hides later ones. The result points into
    // `entry` and is valid as long as its patterns are.
    for (const DecodePattern& p : entry.patterns) {
        // The exclusion is a set of bits tested with the numeric value of the list kind, so one
        // pattern can be barred from several kinds.
        if ((p.exclusion & kind) != 0)
            continue;
        bool pass = true;
        for (int b = 0; b < 144 && pass; ++b) {
            // Bits are numbered from the lowest bit of the first byte: bit 86 is in byte 10 at
            // position 6, and the record of sample 2 starts at byte 36.
            const bool bit = (records[sample * 18 + b / 8] >> (b % 8)) & 1;
            // A pattern bit that is neither kBitZero nor kBitOne leaves `pass` as it is, which
            // makes it a don't care.
            if (p.bits[b] == kBitZero)
                pass = !bit;
            else if (p.bits[b] == kBitOne)
                pass = bit;
        }
        if (pass)
            return &p.name;
    }
    return nullptr;
}

TEST(SignalListDecode, CommandIoReadInViewListsNotIo) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci);
    for (ListKind kind : {ListKind::State, ListKind::Waveform}) {
        SignalList list;
        BuildDefault(list, catalogs, kPci32, 0, kind);
        for (auto& s : list)
            Resize(*s, 8);
        // The list was built for 0 samples, so it is resized before anything is taken over. The
        // records start as zeros, which is why sample 0 decodes as Int Ack.
        auto records = Records(8);
        SetSampleBits(records, 1, 64, 8, 0x02); // C/BE[3:0] = 0010
        SetSampleBits(records, 2, 64, 8, 0x06);
        // Sets bits 64 to 71: 1101 on C/BE[3:0] and 0110 on the four bits above. Decode patterns
        // span the whole record, so they can test bits that are not members of the group.
        SetSampleBits(records, 3, 64, 8, 0x6D); // DAC-Mem Rd
        UpdateFromSamples(list, 0, 4, records.data());
        const SignalDef& command = list[Find(list, "COMMAND")];
        ASSERT_NE(command.DecodedValue(1), nullptr);
        EXPECT_EQ(*command.DecodedValue(0), "Int Ack");
        // The wider value I/O, which pattern lists show for 001x, must not appear in display
        // lists; here 0010 has to give the exact value.
        EXPECT_EQ(*command.DecodedValue(1), "I/O Rd");
        EXPECT_EQ(*command.DecodedValue(2), "Mem Rd");
        EXPECT_EQ(*command.DecodedValue(3), "DAC-Mem Rd");
        EXPECT_EQ(command.DecodedValue(4), nullptr); // not yet arrived
        EXPECT_EQ(command.DecodedValue(8), nullptr); // beyond the list
    }
}

TEST(SignalListDecode, PatternListWithMaskDecodes) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 3, ListKind::TracePattern);
    const std::size_t at = Find(list, "COMMAND");
    ASSERT_LT(at, list.Size());
    const SignalDef& command = list[at];
    // A fresh pattern has every mask bit 0: all don't care.
    ASSERT_NE(command.DecodedValue(0), nullptr);
    EXPECT_EQ(*command.DecodedValue(0), "All");

    // The C/BE members are the COMMAND group's members; edit them as a pattern editor does.
    auto setMember = [&](int j, std::uint32_t sample, bool value, bool care) {
        // Members follow the start in bit order, so at + j is C/BE[j]. A mask bit of 1 makes the
        // data bit count; with 0 the data bit has no influence on the decoding.
        list[at + j].SetDataBit(sample, value);
        list[at + j].SetMaskBit(sample, care);
    };
    // Sample 1: C/BE[3:0] = 0010, all cared, upper nibble don't care -> I/O Rd.
    setMember(0, 1, false, true);
    setMember(1, 1, true, true);
    setMember(2, 1, false, true);
    setMember(3, 1, false, true);
    // Sample 2: 001x -> the pattern-only value I/O.
    setMember(0, 2, false, false);
    setMember(1, 2, true, true);
    setMember(2, 2, false, true);
    setMember(3, 2, false, true);
    // Samples of zeros add no bits; the groups are packed and decoded again.
    auto records = Records(32);
    // The edits changed the member bits alone, so the decoded texts follow only after this call.
    // `command` stays usable because no entry is inserted or removed in between.
    UpdateFromSamples(list, 0, 3, records.data());
    EXPECT_EQ(*command.DecodedValue(0), "All");
    ASSERT_NE(command.DecodedValue(1), nullptr);
    EXPECT_EQ(*command.DecodedValue(1), "I/O Rd");
    ASSERT_NE(command.DecodedValue(2), nullptr);
    EXPECT_EQ(*command.DecodedValue(2), "I/O");
}

TEST(SignalListDecode, ViewListsMatchAReferenceOverRandomSamples) {
    SignalCatalogs catalogs;
    catalogs.BuildCatalogs(BusKind::Pci);
    // A fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::uint32_t n = 300;
    auto records = Records(n);
    for (auto& b : records)
        b = static_cast<std::uint8_t>(random());
    // Clears the first 8 bytes of every third record, that is bits 0 to 63, which hold the whole
    // AD bus.
    for (std::uint32_t i = 0; i < n; i += 3) // plenty of exact zeros for the value-type entries
        std::fill_n(records.begin() + i * 18, 8, 0);
    for (ListKind kind : {ListKind::State, ListKind::Waveform}) {
        SignalList list;
        BuildDefault(list, catalogs, kPci32, 0, kind);
        for (auto& s : list)
            Resize(*s, n);
        // Blocks arrive from the middle outwards, as an upload delivers them.
        UpdateFromSamples(list, 128, 32, records.data());
        // The blocks cover 128-159, 96-127, 160-299 and 0-95, so each sample arrives exactly once.
        // Every call gets the start of the whole buffer, because the first sample number is
        // counted from there. The end at 300 is not a multiple of 32, so the last word is partly
        // filled.
        UpdateFromSamples(list, 96, 32, records.data());
        UpdateFromSamples(list, 160, 140, records.data());
        UpdateFromSamples(list, 0, 96, records.data());
        for (std::size_t k = 0; k < list.Size(); ++k) {
            const SignalDef& s = list[k];
            for (std::uint32_t i = 0; i < n; ++i) {
                const bool bit = (records[i * 18 + s.dataIndex / 8] >> (s.dataIndex % 8)) & 1;
                ASSERT_EQ(s.DataBit(i), bit) << s.name << " sample " << i;
            }
            if (s.IsStart()) {
                std::vector<std::uint8_t> value(s.GroupBytes());
                for (std::uint32_t i = 0; i < n; ++i) {
                    // Member j is packed into byte j / 8 at position j % 8, whatever its sample
                    // bit is. The caller provides GroupBytes() bytes, which is 8 for a group of 64
                    // members.
                    s.GroupValue(i, value.data());
                    for (int j = 0; j < s.groupBitCount; ++j) {
                        const int b = list[k + j].dataIndex;
                        ASSERT_EQ((value[j / 8] >> (j % 8)) & 1, (records[i * 18 + b / 8] >> (b % 8)) & 1)
                            << s.groupName << " member " << j << " sample " << i;
                    }
                }
            }
            if (s.IsDecoded() && s.grouped) {
                for (std::uint32_t i = 0; i < n; ++i) {
                    const std::string* expected =
                        ReferenceDecode(*s.Decoded(), records, i, static_cast<int>(kind));
                    const std::string* actual = s.DecodedValue(i);
                    // Both sides must agree on null first; after that a non-null `expected` means
                    // that `actual` can be read as well.
                    ASSERT_EQ(expected == nullptr, actual == nullptr) << s.groupName << " sample " << i;
                    if (expected) {
                        ASSERT_EQ(*expected, *actual) << s.groupName << " sample " << i;
                    }
                }
            }
        }
    }
}

TEST(SignalListUpdate, OnlyArrivedSamplesAndResizeClears) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 64, ListKind::State);
    auto records = Records(64);
    for (std::uint32_t i = 0; i < 64; ++i)
        SetSampleBits(records, i, 0, 8, 0xA5);
    // Delivers just the second half, although the records hold 0xA5 everywhere. Sample 10 must
    // therefore read as 0 from the list.
    UpdateFromSamples(list, 32, 32, records.data());
    const SignalDef& ad = list[Find(list, "AD[7:0]")];
    // Starts as 0xFF so that a GroupValue which writes nothing for a sample not yet arrived would
    // be noticed.
    std::uint8_t value = 0xFF;
    ad.GroupValue(10, &value);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(ad.DataBit(10));
    ad.GroupValue(40, &value);
    EXPECT_EQ(value, 0xA5);
    EXPECT_TRUE(ad.DataBit(40));
    // Starting at or beyond the signal's size extracts nothing.
    UpdateFromSamples(list, 64, 10, records.data());

    SignalList copy = list; // the copy keeps what was taken over so far, and nothing later
    // The original now receives sample 10 while the copy must still show 0 there, so the two may
    // not share what arrives later.
    UpdateFromSamples(list, 0, 32, records.data());
    copy[Find(copy, "AD[7:0]")].GroupValue(10, &value);
    EXPECT_EQ(value, 0);
    copy[Find(copy, "AD[7:0]")].GroupValue(40, &value);
    EXPECT_EQ(value, 0xA5);

    SignalDef& start = list[Find(list, "AD[7:0]")];
    // Resizing clears even when the size stays the same. It acts on the one signal passed in: the
    // start loses its own bits and the packed group value.
    Resize(start, 64);
    EXPECT_FALSE(start.DataBit(40));
    start.GroupValue(40, &value);
    EXPECT_EQ(value, 0);
    // 0xA5 is 10100101, so AD[2] is 1 in every sample and a false here would mean that its bits
    // were cleared too.
    EXPECT_TRUE(list[Find(list, "AD[7:0]") + 2].DataBit(40)); // the other members keep their bits

    const SignalDef& command = list[0];
    EXPECT_NE(command.DecodedValue(40), nullptr);
    // After a resize the decoded text is missing, which differs from the text for the value zero.
    Resize(list[0], 64);
    EXPECT_EQ(command.DecodedValue(40), nullptr);
}

TEST(SignalListUpdate, UpdateSignalFillsAnInsertedSignal) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 32, ListKind::Waveform);
    auto records = Records(32);
    for (std::uint32_t i = 0; i < 32; ++i)
        SetSampleBits(records, i, 64, 4, i % 2 ? 0x3 : 0x2);
    UpdateFromSamples(list, 0, 32, records.data());

    SignalDef* added =
        InsertDecodedSignal(list, nullptr, catalogs, catalogs.DecodedSignals()[0], 32, 0, kHex, true);
    ASSERT_NE(added, nullptr);
    // Just created: every sample holds the creation result of the zero value.
    ASSERT_NE(added->DecodedValue(5), nullptr);
    EXPECT_EQ(*added->DecodedValue(5), "Int Ack");
    // The samples were taken over before this signal existed, so it is filled on its own from the
    // same records. Sample 4 is even and gives I/O Rd, sample 5 gives I/O Wr.
    UpdateSignal(list, *added, 32, records.data());
    EXPECT_EQ(*added->DecodedValue(4), "I/O Rd");
    EXPECT_EQ(*added->DecodedValue(5), "I/O Wr");
    EXPECT_EQ(added->NumSamples(), 32u);
}

TEST(SignalListUpdate, WritingIntoADisplaySignalKeepsItsBits) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 32, ListKind::State);
    auto records = Records(32);
    SetSampleBit(records, 3, 86);
    UpdateFromSamples(list, 0, 32, records.data());
    SignalDef& par = list[Find(list, "PAR")];
    ASSERT_TRUE(par.IsView());
    // The first write gives the signal bits of its own and ends IsView(). The bits seen until then
    // have to be carried over, or the one in sample 3 would be lost.
    par.SetDataBit(4, true);
    EXPECT_FALSE(par.IsView());
    EXPECT_TRUE(par.DataBit(3));
    EXPECT_TRUE(par.DataBit(4));
    // Samples 3 and 4 are bits 3 and 4 of the first word: 8 + 16 = 24, or 0x18.
    EXPECT_EQ(par.DataWords(), std::vector<std::uint32_t>{0x18u});
}

TEST(SignalListEdit, BlankSelectDeleteUngroup) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 0, ListKind::State);
    const std::size_t size = list.Size();
    SignalDef& blank = InsertBlank(list, nullptr);
    EXPECT_EQ(&list[size], &blank);
    EXPECT_EQ(blank.dataIndex, -1);
    EXPECT_FALSE(blank.HasData());
    SignalDef outside;
    // A position that is not in the list is treated like null: the new signal goes to the end.
    SignalDef& second = InsertBlank(list, &outside);
    EXPECT_EQ(&second, &list[size + 1]);

    SignalDef& ad = list[Find(list, "AD[7:0]")];
    SelectGroup(list, ad, true);
    std::size_t selected = 0;
    for (const auto& s : list)
        selected += s->selected ? 1 : 0;
    EXPECT_EQ(selected, 8u);
    UngroupSelected(list);
    // Once ungrouped, AD[0] is found by its own name. The selection survives the ungrouping, which
    // DeleteSelected below depends on.
    const std::size_t ad0 = Find(list, "AD[0]");
    ASSERT_LT(ad0, list.Size());
    EXPECT_FALSE(list[ad0].grouped);
    EXPECT_FALSE(list[ad0].HasGroupData());
    EXPECT_FALSE(list[ad0].showValue);
    DeleteSelected(list);
    EXPECT_EQ(Find(list, "AD[0]"), list.Size());
    // Two blanks were added and the eight former AD members removed.
    EXPECT_EQ(list.Size(), size + 2 - 8);

    const std::size_t before = list.Size();
    Delete(list, list[0]); // COMMAND with its 4 members
    EXPECT_EQ(list.Size(), before - 4);
    EXPECT_EQ(list[0].groupName, "C/BE[3:0]");
}

TEST(SignalListEdit, MoveKeepsGroupsTogether) {
    SignalList list(ListKind::State);
    InsertBusSignal(list, nullptr, Bus("A", 2, 0), 0, 1, 0, 0, kHex, true);
    InsertBusSignal(list, nullptr, Bus("B", 1, 2), 0, 0, 0, 0, kHex, true);
    InsertBusSignal(list, nullptr, Bus("C", 2, 3), 0, 1, 0, 0, kHex, true);
    auto names = [&] {
        std::string text;
        for (const auto& s : list)
            text += s->name + " ";
        return text;
    };
    ASSERT_EQ(names(), "A[0] A[1] B C[0] C[1] ");
    // The direction decides the side: moving down lands behind the target's whole group, so C[0]
    // and C[1] are not split.
    Move(list, list[0], &list[3]); // before the target: behind the target's group
    EXPECT_EQ(names(), "B C[0] C[1] A[0] A[1] ");
    // Indexes are taken from the new order, in which the start of A is now entry 3 and B is entry
    // 0.
    Move(list, list[3], &list[0]); // after the target: in front of it
    EXPECT_EQ(names(), "A[0] A[1] B C[0] C[1] ");
    // A null target moves the entry to the end.
    Move(list, list[2], nullptr);
    EXPECT_EQ(names(), "A[0] A[1] C[0] C[1] B ");
    Move(list, list[0], &list[0]);
    Move(list, list[0], &list[1]); // into its own group: nothing
    EXPECT_EQ(names(), "A[0] A[1] C[0] C[1] B ");
}

TEST(SignalListEdit, ColourOfSelectedBecomesCatalogDefault) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 0, ListKind::State);
    list[0].selected = true; // COMMAND
    list[Find(list, "PAR")].selected = true;
    // The colour also goes into the catalog entry behind each selected signal: the decoded entry
    // for COMMAND, the bus signal for PAR. AD is not selected and keeps its 0.
    SetColorOfSelected(list, 0x0000FF, catalogs);
    EXPECT_EQ(list[0].color, 0x0000FFu);
    EXPECT_EQ(catalogs.FindDecodedSignal("COMMAND")->colour, 0x0000FFu);
    EXPECT_EQ(catalogs.FindBusSignal("PAR")->colour, 0x0000FFu);
    EXPECT_EQ(catalogs.FindBusSignal("AD")->colour, 0u);
}

} // namespace
} // namespace signals

namespace signals {
namespace {

// Blocks after the first reuse what the first found; edits in between must still reach every signal.
TEST(SignalListUpdate, EditsBetweenBlocksReachEverySignal) {
    SignalCatalogs catalogs;
    SmallCatalog(catalogs);
    SignalList list;
    BuildDefault(list, catalogs, kPci32, 128, ListKind::State);
    auto records = Records(128);
    // Sample i carries i on AD, which fits into 8 bits up to 127, so a value read back tells which
    // sample it came from. PAR is 1 in odd samples, and C/BE decodes as I/O Wr throughout.
    for (std::uint32_t i = 0; i < 128; ++i) {
        SetSampleBits(records, i, 0, 8, i);
        SetSampleBit(records, i, 86, i % 2 == 1);
        SetSampleBits(records, i, 64, 4, 0x3);
    }
    UpdateFromSamples(list, 64, 32, records.data());
    UpdateFromSamples(list, 96, 32, records.data());

    // A new bus signal: sized but not yet extracted.
    SignalDef* extra = InsertBusSignal(list, nullptr, Bus("AD", 8, 0), 4, 7, 128, 0, kHex, true);
    // A display bit written by hand now owns its bits.
    SignalDef& par = list[Find(list, "PAR")];
    // Record 2 has PAR 0, so this bit can come from the hand edit alone. The block from 0 to 31
    // arrives later and must not clear it.
    par.SetDataBit(2, true);
    UpdateFromSamples(list, 32, 32, records.data());
    UpdateFromSamples(list, 0, 32, records.data());

    std::uint8_t value = 0;
    extra->GroupValue(40, &value);
    // The inserted group holds AD bits 4 to 7, so sample 40 gives 40 >> 4 = 2.
    EXPECT_EQ(value, 40 >> 4);
    extra->GroupValue(100, &value);
    // The record would give 100 >> 4 = 6; the 0 shows that earlier blocks are not taken over again
    // for a new signal.
    EXPECT_EQ(value, 0); // arrived before the signal existed
    EXPECT_TRUE(par.DataBit(2));
    EXPECT_TRUE(par.DataBit(33));
    EXPECT_FALSE(par.DataBit(34));
    // Sample 101 arrived before the hand edit and 33 after it, so both the carried-over bits and
    // later blocks have to reach the signal's own bits.
    EXPECT_TRUE(par.DataBit(101));
    const SignalDef& ad = list[Find(list, "AD[7:0]")];
    // These samples are the first and last of the range and two at the edges of 32-sample blocks.
    for (std::uint32_t i : {0u, 31u, 64u, 127u}) {
        ad.GroupValue(i, &value);
        EXPECT_EQ(value, i) << i;
        EXPECT_EQ(*list[0].DecodedValue(i), "I/O Wr") << i;
    }

    // A resized list starts from nothing again.
    for (auto& s : list)
        Resize(*s, 128);
    // The block ends in the middle of a word. Sample 20 shares its 32 bits with sample 15 but has
    // not arrived, so it must stay 0 although its record holds 20.
    UpdateFromSamples(list, 0, 16, records.data());
    ad.GroupValue(20, &value);
    EXPECT_EQ(value, 0);
    ad.GroupValue(15, &value);
    EXPECT_EQ(value, 15);
    EXPECT_EQ(list[0].DecodedValue(20), nullptr);
}

} // namespace
} // namespace signals
