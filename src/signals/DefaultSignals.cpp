/*
 * Turns catalog entries into list members, one per bit, for single inserts and for the whole
 * default list. The builders share one path: they collect SignalDefs in a local vector, mark the
 * ends of the run, move the vector into the list before a given entry and then pass the index of
 * the first member to SignalUpdate::Group. Decoded signals go one step further and attach a
 * decoder to the head of the run. BuildDefault places the bus signals before the decoded ones,
 * because a decoded entry finds its place by looking up a name already in the list.
 */
#include "signals/DefaultSignals.h"

#include "platform/Format.h"
#include "records/SampleRecord.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalUpdate.h"

namespace signals {

namespace {

// Widened to 64 bits so that adding 31 cannot wrap. 33 gives 64 and 0 stays 0; the cap, UINT32_MAX
// - 31, is itself a multiple of 32.
std::uint32_t RoundUp32(std::uint32_t n) {
    const std::uint64_t rounded = (std::uint64_t(n) + 31) / 32 * 32;
    return rounded > UINT32_MAX - 31 ? UINT32_MAX - 31 : static_cast<std::uint32_t>(rounded);
}

// Member k of bus signal `bus` with the data of a new list member.
std::unique_ptr<SignalDef> MakeMember(const BusSignal& bus, int k, int dataIndex, std::uint32_t numSamples,
                                      ListKind kind) {
    auto s = std::make_unique<SignalDef>();
    const int n = bus.BitCount();
    // A one-bit signal keeps its plain name and index -1, for which BuildGroupName writes no
    // brackets; bit 5 of a wider AD becomes "AD[5]" with index 5.
    s->name = n != 1 ? platform::Format("%s[%d]", bus.name.c_str(), k) : bus.name;
    s->bitIndex = n != 1 ? k : -1;
    s->baseName = bus.name;
    s->dataIndex = dataIndex;
    s->bitReverse = bus.reversed;
    s->color = bus.colour;
    SignalUpdate::InitData(*s, numSamples, kind);
    if (IsPatternKind(kind))
        s->CreateMask();
    return s;
}

// Four bits from sample bit 80 put member 0 on bit 80 and member 3 on bit 83; when the bus is
// reversed, member 0 is on 83 and member 3 on 80.
int MemberDataIndex(const BusSignal& bus, int k) {
    const int n = bus.BitCount();
    return bus.reversed ? bus.sampleBit + (n - 1 - k) : bus.sampleBit + k;
}

// Start on the first, End on the last member of a run of m created members.
void MarkGroup(std::vector<std::unique_ptr<SignalDef>>& members) {
    const std::size_t m = members.size();
    // A single member keeps its attributes as they were; in a run of three the middle one gets 0.
    if (m < 2)
        return;
    for (std::size_t j = 0; j < m; ++j) {
        members[j]->grouped = true;
        members[j]->groupAttribute = (j == 0 ? kGroupStart : 0) | (j == m - 1 ? kGroupEnd : 0);
    }
}

// Inserts the members before `before` and returns the index of the first.
std::size_t InsertAll(SignalList& list, const SignalDef* before,
                      std::vector<std::unique_ptr<SignalDef>> members) {
    std::size_t at = list.IndexOf(before);
    const std::size_t first = at;
    // The position moves on with each insert, so the members keep their order in front of
    // `before`.
    for (auto& m : members)
        list.Insert(at++, std::move(m));
    return first;
}

bool Applies(const DecodedSignal& entry, const analyzer::BoardCapabilities& board) {
    return ApplicabilityHolds(entry.applicability, board);
}

// Kinds other than waveform and state, the stimulus pattern among them, share the pattern column.
int ShowColumnOf(ListKind kind) {
    switch (kind) {
    case ListKind::Waveform:
        return kShowWaveform;
    case ListKind::State:
        return kShowState;
    default:
        return kShowPattern;
    }
}

} // namespace

SignalDef* InsertBusSignal(SignalList& list, const SignalDef* before, const BusSignal& bus, int firstBit,
                           int lastBit, std::uint32_t numSamples, std::uint32_t color, std::int32_t radix,
                           bool showValue) {
    const int n = bus.BitCount();
    // The range is clipped to the bus: on 8 bits, -2..9 becomes 0..7, while 9..12 becomes 9..7 and
    // returns null with the list untouched.
    if (firstBit < 0)
        firstBit = 0;
    if (lastBit > n - 1)
        lastBit = n - 1;
    if (firstBit > lastBit)
        return nullptr;
    std::vector<std::unique_ptr<SignalDef>> members;
    for (int k = firstBit; k <= lastBit; ++k) {
        auto s = MakeMember(bus, k, MemberDataIndex(bus, k), RoundUp32(numSamples), list.Kind());
        s->color = color;
        s->radix = radix;
        s->showValue = showValue;
        members.push_back(std::move(s));
    }
    MarkGroup(members);
    // Counted before the vector is moved away.
    const bool group = members.size() > 1;
    const std::size_t first = InsertAll(list, before, std::move(members));
    if (group)
        SignalUpdate::Group(list, first);
    return &list[first];
}

SignalDef* InsertDecodedSignal(SignalList& list, const SignalDef* before, const SignalCatalogs& catalogs,
                               const DecodedSignal& entry, std::uint32_t numSamples, std::uint32_t color,
                               std::int32_t radix, bool showValue) {
    if (entry.patterns.empty())
        return nullptr;
    std::vector<std::unique_ptr<SignalDef>> members;
    // The first pattern alone decides which sample bits become members.
    const DecodePattern& first = entry.patterns.front();
    for (int b = 0; b < records::kSampleBits; ++b) {
        if (first.bits[b] == kNotInPattern)
            continue;
        const BusSignal* bus = catalogs.FindBusSignalForBit(b);
        if (bus == nullptr)
            continue;
        // With C/BE starting at bit 64, sample bit 66 becomes C/BE[2]. A decoded signal can so mix
        // members of several buses, in rising order of sample bit.
        auto s = MakeMember(*bus, b - bus->sampleBit, b, RoundUp32(numSamples), list.Kind());
        s->color = color;
        s->radix = radix;
        s->showValue = showValue;
        members.push_back(std::move(s));
    }
    if (members.empty())
        return nullptr;
    MarkGroup(members);
    const bool group = members.size() > 1;
    const std::size_t at = InsertAll(list, before, std::move(members));
    SignalDef& head = list[at];
    if (group) {
        SignalUpdate::Group(list, at);
        // Added by OR, which keeps the start flag from MarkGroup. The members of a group keep
        // their bus names; a lone member takes the entry's name itself.
        head.groupAttribute |= kNoUngroup;
        head.groupName = entry.name;
    } else {
        head.name = entry.name;
    }
    SignalUpdate::SetDecoded(head, std::make_shared<SignalDecoder>(entry), list.Kind());
    return &head;
}

void BuildDefault(SignalList& list, const SignalCatalogs& catalogs, const analyzer::BoardCapabilities& board,
                  std::uint32_t numSamples, ListKind kind) {
    // Set first, since InsertDecodedSignal takes the kind from the list and not from the
    // parameter.
    list.SetKind(kind);
    const int column = ShowColumnOf(kind);
    const std::uint32_t n = RoundUp32(numSamples);
    for (const BusSignal& bus : catalogs.BusSignals()) {
        const int flags = bus.show[column];
        const bool shown = (flags & kShown) != 0;
        const bool permanent = (flags & kPermanent) != 0;
        if (!shown && !permanent)
            continue;
        const int bits = bus.BitCount();
        std::vector<std::unique_ptr<SignalDef>> members;
        for (int k = 0; k < bits; ++k) {
            auto s = MakeMember(bus, k, MemberDataIndex(bus, k), n, kind);
            s->permanent = permanent;
            // A permanent signal that the column does not show is still created, but hidden.
            s->hidden = permanent && !shown;
            if (bits > 1)
                s->showValue = true;
            members.push_back(std::move(s));
        }
        if (bits > 1 && bus.name == "TIME")
            members.front()->radix = kTime;
        MarkGroup(members);
        const std::size_t first = InsertAll(list, nullptr, std::move(members));
        if (bits > 1)
            SignalUpdate::Group(list, first);
    }
    for (const DecodedSignal& entry : catalogs.DecodedSignals()) {
        // A local copy, so that the two exclusions below leave the catalog entry as it is.
        int flags = entry.show[column];
        if (!Applies(entry, board))
            flags &= ~kShown;
        if (kind == ListKind::StimulusPattern && entry.name == "ANOMALY")
            flags &= ~kShown;
        if ((flags & kShown) == 0 || entry.anchor.empty())
            continue;
        const SignalDef* anchor = nullptr;
        for (const auto& s : list) {
            // The anchor may be a group name or a plain name, and the first match wins. A decoded
            // entry can serve as anchor too if it comes earlier in the catalog. Entries with the
            // same anchor end up in catalog order, each directly before it.
            if ((!s->groupName.empty() && s->groupName == entry.anchor) || s->name == entry.anchor) {
                anchor = s.get();
                break;
            }
        }
        if (anchor == nullptr)
            continue;
        // The sample count goes in unrounded because InsertDecodedSignal rounds it itself.
        InsertDecodedSignal(list, anchor, catalogs, entry, numSamples, entry.colour, kHex, true);
    }
}

} // namespace signals
