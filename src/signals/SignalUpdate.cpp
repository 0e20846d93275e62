/*
 * Carries bits from sample records into the signals of a list, in the order bits, packed groups,
 * decoded codes, since each stage reads what the one before produced. A value is held in one of
 * two forms: owned, as words, bytes or codes stored in the signal, or viewed, where a coverage
 * merely notes which samples have arrived. UpdateFromSamples runs FullUpdate, which settles the
 * forms and hands out coverages, and then MakePlan, so that the next block can go through the
 * shorter RunPlan. The plan holds raw coverage pointers and list indexes, so code that replaces a
 * coverage or changes a form calls TouchSignals to make the plan's epoch out of date.
 */
#include "signals/SignalUpdate.h"

#include "records/SampleRecord.h"
#include "signals/GroupNames.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace signals {

namespace {

// Guards the bit lookup in a record: a signal whose dataIndex is negative or not below kSampleBits
// is skipped by the callers, so its bits keep their present value.
bool ValidBit(int dataIndex) {
    return dataIndex >= 0 && dataIndex < records::kSampleBits;
}

// The distinct coverages touched by one update, each marked once.
class CoverageSet {
public:
    // Signals of one list usually share a coverage, so the search for duplicates keeps a block
    // from being noted once per signal.
    void Add(SampleCoverage* c) {
        if (c != nullptr && std::find(items.begin(), items.end(), c) == items.end())
            items.push_back(c);
    }
    void Mark(std::uint32_t first, std::uint32_t count) {
        for (SampleCoverage* c : items)
            c->Add(first, count);
    }

private:
    std::vector<SampleCoverage*> items;
};

// `slot` takes the coverage shared by every signal that had none in this update.
void Adopt(CoveragePtr& slot, CoveragePtr& shared, const std::uint8_t* samples, std::uint32_t numSamples) {
    // A signal that has a coverage keeps it. The range is not noted here: the caller must mark the
    // coverage once all slots are filled.
    if (slot)
        return;
    TouchSignals();
    if (!shared)
        shared = std::make_shared<SampleCoverage>(samples);
    // Runs for each signal that joins, so room is asked for according to the longest of them and
    // not just the first.
    shared->Reserve(numSamples);
    slot = shared;
}

// The index of the Start member of the group that the entry at `index` belongs to.
std::size_t GroupStartOf(const SignalList& list, std::size_t index) {
    // Walks back while the entry before belongs to the same group; an End just before means that
    // another group finished there. With Start at 4, a middle member at 5 and End at 6, index 6
    // goes to 5, then to 4, where IsStart stops the walk.
    std::size_t i = index;
    while (i > 0 && list[i].grouped && !list[i].IsStart() && list[i - 1].grouped && !list[i - 1].IsEnd())
        --i;
    return i;
}

} // namespace

void Group(SignalList& list, SignalDef& start) {
    const std::size_t index = list.IndexOf(&start);
    if (index < list.Size())
        SignalUpdate::Group(list, index);
}

// Leaves group and decoder state alone; SetDecoded and Group deal with those afterwards.
void SignalUpdate::InitData(SignalDef& s, std::uint32_t numSamples, ListKind kind) {
    TouchSignals();
    s.preferView = IsViewKind(kind);
    s.dataPresent = true;
    s.numSamples = numSamples;
    s.coverage.reset();
    if (s.preferView) {
        s.viewMode = true;
        s.data.clear();
    } else {
        s.viewMode = false;
        // Rounds up to whole words: 40 samples give (40 + 31) / 32 = 2 words, 64 also give 2, and
        // 0 give none.
        s.data.assign((std::size_t(numSamples) + 31) / 32, 0);
    }
}

// Discards the values instead of keeping the part that still fits, so the caller has to extract,
// pack and decode again.
void SignalUpdate::Resize(SignalDef& s, std::uint32_t n) {
    TouchSignals();
    s.dataPresent = true;
    s.numSamples = n;
    s.coverage.reset();
    // A mask forces owned bits even in a display list, because ViewEligible and LazyEligible both
    // turn masked signals away.
    if (s.preferView && !s.maskPresent) {
        s.viewMode = true;
        s.data.clear();
        s.data.shrink_to_fit();
    } else {
        s.viewMode = false;
        s.data.assign((std::size_t(n) + 31) / 32, 0);
    }
    if (s.IsStart()) {
        // Zeros: a view form reads nothing until the group is packed again; owned bytes are allocated
        // when they are first packed.
        s.groupPresent = true;
        s.groupCoverage.reset();
        s.groupData.clear();
        s.groupData.shrink_to_fit();
    }
    if (s.decoder) {
        s.decodeCoverage.reset();
        s.creationValid = false;
        s.codes.clear();
        s.codes.shrink_to_fit();
        // Codes left empty let DecodeRange move the signal to lazy decoding later. A signal that
        // does not prefer views gets its zeros at once.
        if (!s.lazyDecode && !s.preferView)
            s.codes.assign(n, 0);
    }
}

void SignalUpdate::ExtractBits(SignalDef& s, std::uint32_t first, std::uint32_t count,
                               const std::uint8_t* samples) {
    if (!s.dataPresent || !ValidBit(s.dataIndex) || first >= s.numSamples || samples == nullptr || count == 0)
        return;
    // The sum is made in 64 bits so that a large count cannot wrap: first = 10 with count =
    // 0xFFFFFFFF ends at numSamples, not at 9.
    const std::uint32_t last = std::min<std::uint64_t>(std::uint64_t(first) + count, s.numSamples);
    if (s.viewMode) {
        // Another signal may share the coverage; it has not been extracted.
        if (!s.coverage || s.coverage.use_count() > 1)
            TouchSignals();
        // Noting the range in a shared coverage would make the other holders appear extracted too,
        // so a shared one is copied first. A group snapshot that still holds the old pointer then
        // counts as stale, and PackGroup replaces it.
        if (!s.coverage)
            s.coverage = std::make_shared<SampleCoverage>(samples);
        else if (s.coverage.use_count() > 1)
            s.coverage = std::make_shared<SampleCoverage>(*s.coverage);
        s.coverage->SetSamples(samples);
        s.coverage->Add(first, last - first);
        return;
    }
    // Bits are set here but not cleared, so the words must be zero beforehand for samples whose
    // bit is 0; InitData and Resize provide that.
    for (std::uint32_t i = first; i < last; ++i) {
        if (records::SampleBit(records::SampleAt(samples, i), s.dataIndex))
            s.data[i / 32] |= 1u << (i % 32);
    }
}

// The Start member's preference decides for the group. A member without data does not stand in the
// way, as Snapshot records it with index -1 and no samples, but a mask or owned bits on one member
// rule the view out.
bool SignalUpdate::ViewEligible(const SignalList& list, std::size_t start, std::size_t end) {
    if (!list[start].preferView)
        return false;
    for (std::size_t k = start; k < end; ++k) {
        const SignalDef& m = list[k];
        if (m.maskPresent || (m.dataPresent && !m.viewMode))
            return false;
    }
    return true;
}

// The members' coverages are shared, not copied, so ranges noted in them later reach the group
// without a new snapshot.
std::shared_ptr<GroupView> SignalUpdate::Snapshot(const SignalList& list, std::size_t start,
                                                  std::size_t end) {
    std::vector<GroupView::Member> members;
    members.reserve(end - start);
    for (std::size_t k = start; k < end; ++k) {
        const SignalDef& m = list[k];
        members.push_back({m.dataPresent ? m.dataIndex : -1, m.dataPresent ? m.numSamples : 0, m.coverage});
    }
    return std::make_shared<GroupView>(std::move(members));
}

// Coverages are compared by address: a newly noted range leaves the snapshot current, while a
// coverage that was adopted, copied or reset makes it stale.
bool SignalUpdate::SnapshotStale(const SignalList& list, std::size_t start, std::size_t end,
                                 const GroupView& view) {
    const auto& members = view.Members();
    if (members.size() != end - start)
        return true;
    for (std::size_t k = start; k < end; ++k) {
        const SignalDef& m = list[k];
        const GroupView::Member& v = members[k - start];
        if (v.dataIndex != (m.dataPresent ? m.dataIndex : -1) ||
            v.numSamples != (m.dataPresent ? m.numSamples : 0) || v.coverage != m.coverage)
            return true;
    }
    return false;
}

// Packs samples first .. last-1 of the group at start .. end-1.
void SignalUpdate::PackOwned(SignalList& list, std::size_t start, std::size_t end, std::uint32_t first,
                             std::uint32_t last) {
    // Sample i takes `bytes` consecutive bytes from i * bytes on, and member j sits in bit j % 8
    // of byte j / 8. Member 10 is therefore bit 2 of byte 1, the value 0x04.
    SignalDef& s = list[start];
    const int m = static_cast<int>(end - start);
    const std::uint32_t n = s.numSamples;
    last = std::min(last, n);
    const int bytes = s.GroupBytes();
    if (s.groupData.size() != std::size_t(n) * bytes)
        s.groupData.resize(std::size_t(n) * bytes, 0);
    for (std::uint32_t i = first; i < last; ++i) {
        std::uint8_t* out = s.groupData.data() + std::size_t(i) * bytes;
        // Clearing first lets a sample be packed again after an edit, since the loop below can
        // only add bits.
        std::memset(out, 0, bytes);
        for (int j = 0; j < m; ++j) {
            const SignalDef& member = list[start + j];
            // A member without samples adds 0 and its DataBit is not asked.
            if (member.numSamples != 0 && member.DataBit(i))
                out[j / 8] |= static_cast<std::uint8_t>(1u << (j % 8));
        }
    }
}

void SignalUpdate::PackGroup(SignalList& list, std::size_t start, std::size_t end, std::uint32_t first,
                             std::uint32_t last, CoveragePtr* sharedGate) {
    // Settles the group's form before touching the range: a view that is no longer allowed becomes
    // bytes, and a group with no bytes yet becomes a view if it may. A non-null sharedGate means
    // that the caller notes the range afterwards for all groups together; with null it is noted
    // here.
    SignalDef& s = list[start];
    const int m = static_cast<int>(end - start);
    s.groupBitCount = m;
    s.groupPresent = true;
    const std::uint32_t n = s.numSamples;
    last = std::min(last, n);
    const int bytes = s.GroupBytes();

    if (s.groupView && !ViewEligible(list, start, end)) {
        // A member now owns its bits: keep what the view showed, as bytes.
        TouchSignals();
        // All n samples are converted, not just first .. last-1, because the view is dropped below
        // and the values outside the range would go with it. The bytes go to a separate buffer so
        // that the view stays in place while GroupValue reads the group.
        std::vector<std::uint8_t> packed(std::size_t(n) * bytes, 0);
        for (std::uint32_t i = 0; i < n; ++i)
            s.GroupValue(i, packed.data() + std::size_t(i) * bytes);
        s.groupData = std::move(packed);
        s.groupView.reset();
        s.groupCoverage.reset();
    }
    // A group that has packed bytes stays owned even when its members would allow a view again;
    // Resize and ReleaseGroup empty the bytes and so reopen this way.
    if (!s.groupView && s.groupData.empty() && ViewEligible(list, start, end)) {
        TouchSignals();
        s.groupView = Snapshot(list, start, end); // zeros until the gate opens
        s.groupCoverage.reset();
    }

    if (s.groupView) {
        if (SnapshotStale(list, start, end, *s.groupView)) {
            TouchSignals();
            // This runs on the link's thread while a view may be reading the old snapshot: keep it alive
            // until the next replacement.
            GroupViewPtr fresh = Snapshot(list, start, end);
            s.retiredView = s.groupView;
            s.groupView = std::move(fresh);
        }
        // A range that lies wholly past the group's end leaves the gate as it is, though the
        // snapshot above has been refreshed.
        if (first < last) {
            if (sharedGate != nullptr) {
                // A gate only records which samples may be shown, hence no sample address. Groups
                // that lack one share the caller's, and FullUpdate marks it once.
                Adopt(s.groupCoverage, *sharedGate, nullptr, s.numSamples);
            } else if (!s.groupCoverage || s.groupCoverage.use_count() > 1) {
                TouchSignals();
                // Noting the range in a gate shared with other groups would open their samples as
                // well, so this group first gets its own copy.
                s.groupCoverage = s.groupCoverage ? std::make_shared<SampleCoverage>(*s.groupCoverage)
                                                  : std::make_shared<SampleCoverage>(nullptr);
            }
            if (sharedGate == nullptr)
                s.groupCoverage->Add(first, last - first);
        }
    } else {
        PackOwned(list, start, end, first, last);
    }

    // The group has a mask only while all its members have one; a single member without it drops
    // the group's mask entirely.
    bool allMasked = true;
    for (std::size_t k = start; k < end; ++k)
        allMasked = allMasked && list[k].maskPresent;
    if (!allMasked) {
        s.groupMaskPresent = false;
        s.groupMask.clear();
        return;
    }
    // On first use or after a change of size, samples outside the range start with mask 0.
    if (!s.groupMaskPresent || s.groupMask.size() != std::size_t(n) * bytes)
        s.groupMask.assign(std::size_t(n) * bytes, 0);
    s.groupMaskPresent = true;
    for (std::uint32_t i = first; i < last; ++i) {
        std::uint8_t* out = s.groupMask.data() + std::size_t(i) * bytes;
        std::memset(out, 0, bytes);
        for (int j = 0; j < m; ++j) {
            const SignalDef& member = list[start + j];
            if (member.numSamples != 0 && member.MaskBit(i))
                out[j / 8] |= static_cast<std::uint8_t>(1u << (j % 8));
        }
    }
}

std::size_t SignalUpdate::Group(SignalList& list, std::size_t start) {
    TouchSignals();
    const std::size_t end = list.GroupEnd(start);
    SignalDef& s = list[start];
    // A decoded group is named after its catalog entry, not after the bits it covers; repacking it
    // after an edit must not rename the column.
    s.groupName = s.IsDecoded() ? s.Decoded()->name : BuildGroupName(list, start, end);
    // The null gate makes PackGroup note the whole range itself, so a view group shows all its
    // samples on return without a later mark.
    PackGroup(list, start, end, 0, s.numSamples, nullptr);
    return end;
}

// Clearing groupPresent takes the entry out of the group steps of FullUpdate and MakePlan, which
// both test it. The name and the group mask are left as they are.
void SignalUpdate::ReleaseGroup(SignalDef& s) {
    TouchSignals();
    s.groupPresent = false;
    s.groupView.reset();
    s.groupCoverage.reset();
    s.groupData.clear();
    s.groupData.shrink_to_fit();
}

// Lazy decoding needs values that can be read back at any time: a group must be in view form, and
// a single signal must be an unmasked view outside any group. A grouped signal whose group is not
// packed is refused.
bool SignalUpdate::LazyEligible(const SignalDef& s) {
    if (s.groupPresent)
        return s.groupView != nullptr;
    return s.viewMode && !s.maskPresent && !s.grouped;
}

std::uint16_t SignalUpdate::DecodeOwned(const SignalDef& s, std::uint32_t i, int kind, bool creation) {
    if (s.grouped && s.groupPresent) {
        const int bytes = s.GroupBytes();
        std::vector<std::uint8_t> value(bytes), mask(bytes);
        s.GroupValue(i, value.data());
        // The decoder gets a null mask when the group has none, so it can tell that apart from a
        // mask of zeros.
        const std::uint8_t* maskBytes = nullptr;
        if (s.groupMaskPresent) {
            s.GroupMaskValue(i, mask.data());
            maskBytes = mask.data();
        }
        return creation ? s.decoder->DecodeGroupCreation(value.data(), maskBytes, bytes)
                        : s.decoder->DecodeGroup(value.data(), maskBytes, bytes, kind);
    }
    // A single bit has one rule, so kind and creation make no difference here.
    return s.decoder->DecodeSingle(s.DataBit(i), s.maskPresent, s.MaskBit(i));
}

void SignalUpdate::DecodeRange(SignalDef& s, ListKind kind, std::uint32_t first, std::uint32_t last,
                               CoveragePtr* sharedGate) {
    last = std::min(last, s.numSamples);
    // The switch is made only while no codes are stored, so codes already worked out are not
    // thrown away.
    if (!s.lazyDecode && s.codes.empty() && LazyEligible(s)) {
        // Nothing decoded since the last resize: the names can be computed where they are read.
        TouchSignals();
        s.lazyDecode = true;
        s.decodeCoverage.reset();
    }
    if (s.lazyDecode && !LazyEligible(s)) {
        TouchSignals();
        // Codes are worked out for every sample, while the lazy state is still in place, so
        // samples outside the range keep the name shown so far. Clearing lazyDecode or
        // decodeCoverage before the loop would lose what DecodedCode reads from.
        std::vector<std::uint16_t> codes(s.numSamples);
        for (std::uint32_t i = 0; i < s.numSamples; ++i)
            codes[i] = s.DecodedCode(i);
        s.codes = std::move(codes);
        s.lazyDecode = false;
        s.decodeCoverage.reset();
        s.creationValid = false;
    }
    s.decodeKind = static_cast<int>(kind);
    // Comes after the changes of form, so an empty range still settles whether the signal is lazy.
    if (first >= last)
        return;
    if (s.lazyDecode) {
        if (sharedGate != nullptr) {
            Adopt(s.decodeCoverage, *sharedGate, nullptr, s.numSamples);
        } else {
            TouchSignals();
            // Replaced by a copy even when not shared, so other signals on the old coverage do not
            // gain this range; the epoch moves first because a plan may still point to the old
            // one.
            s.decodeCoverage = s.decodeCoverage ? std::make_shared<SampleCoverage>(*s.decodeCoverage)
                                                : std::make_shared<SampleCoverage>(nullptr);
            s.decodeCoverage->Add(first, last - first);
        }
        return;
    }
    // Samples not decoded yet get code 0.
    if (s.codes.size() != s.numSamples)
        s.codes.resize(s.numSamples, 0);
    for (std::uint32_t i = first; i < last; ++i)
        s.codes[i] = DecodeOwned(s, i, static_cast<int>(kind), false);
}

void SignalUpdate::SetDecoded(SignalDef& s, DecoderPtr decoder, ListKind kind) {
    TouchSignals();
    s.decoder = std::move(decoder);
    s.decodeKind = static_cast<int>(kind);
    s.decodeCoverage.reset();
    s.codes.clear();
    s.lazyDecode = false;
    s.creationValid = false;
    // A null decoder ends here and leaves the signal undecoded, with its stored codes cleared.
    if (!s.decoder)
        return;
    bool fresh = true; // the members read nothing yet, so every sample has the value 0
    if (s.groupView) {
        for (const auto& m : s.groupView->Members())
            fresh = fresh && m.coverage == nullptr;
    } else {
        fresh = s.coverage == nullptr;
    }
    // While nothing has been read, each sample is zero and gets the same creation code, so one
    // code is worked out instead of numSamples of them.
    if (LazyEligible(s) && fresh) {
        s.lazyDecode = true;
        s.creationValid = true;
        if (s.groupPresent) {
            // Holds at least one byte so that the pointer is usable even for a width of 0.
            std::vector<std::uint8_t> zero(std::max(1, s.GroupBytes()), 0);
            s.creationCode = s.decoder->DecodeGroupCreation(zero.data(), nullptr, s.GroupBytes());
        } else {
            s.creationCode = s.decoder->DecodeSingle(false, false, false);
        }
        return;
    }
    // Samples that may hold values are decoded one by one. The kind passed is 0 because the
    // creation rule does not take it.
    s.codes.resize(s.numSamples);
    for (std::uint32_t i = 0; i < s.numSamples; ++i)
        s.codes[i] = DecodeOwned(s, i, 0, true);
}

void SignalUpdate::SetDataWords(SignalDef& s, std::uint32_t numSamples, std::vector<std::uint32_t> words,
                                bool masked, std::vector<std::uint32_t> maskWords) {
    // The signal owns its words from here on, but preferView is untouched, so a later Resize
    // without a mask returns a display signal to a view. Packing and decoding are left to the
    // caller.
    TouchSignals();
    const std::size_t size = (std::size_t(numSamples) + 31) / 32;
    s.numSamples = numSamples;
    s.dataPresent = true;
    s.viewMode = false;
    s.coverage.reset();
    s.data = std::move(words);
    // Fits the words to the sample count: missing ones become 0 and surplus ones are cut off.
    s.data.resize(size, 0);
    s.maskPresent = masked;
    s.mask.clear();
    if (masked) {
        s.mask = std::move(maskWords);
        s.mask.resize(size, 0);
    }
}

void SignalUpdate::UpdateFromSamples(SignalList& list, std::uint32_t first, std::uint32_t count,
                                     const std::uint8_t* samples) {
    if (count == 0 || samples == nullptr)
        return;
    // Capped so that the end of a block near the top of the 32-bit range cannot wrap below first.
    const std::uint32_t last = std::min<std::uint64_t>(std::uint64_t(first) + count, UINT32_MAX);
    UpdatePlan& plan = list.Plan();
    // All four conditions are needed: an unchanged epoch keeps the plan's pointers and indexes
    // valid, the same address means no coverage has to be moved to a new buffer, and fastFirst
    // keeps out blocks that reach signals without a coverage.
    if (plan.valid && plan.epoch == SignalEpoch() && plan.samples == samples && first >= plan.fastFirst) {
        RunPlan(list, plan, first, last, samples);
        return;
    }
    FullUpdate(list, first, last, samples);
    // Made after the full update, which may itself call TouchSignals; a plan made earlier would
    // already be out of date.
    MakePlan(list, samples);
}

void SignalUpdate::RunPlan(SignalList& list, const UpdatePlan& plan, std::uint32_t first, std::uint32_t last,
                           const std::uint8_t* samples) {
    // Follows the order of FullUpdate: bits, then groups, then decoding, because packing reads the
    // members' bits and decoding reads the packed groups.
    for (SampleCoverage* c : plan.data)
        c->Add(first, last - first);
    for (std::size_t k : plan.ownedBits) {
        SignalDef& s = list[k];
        if (first >= s.numSamples || !ValidBit(s.dataIndex))
            continue;
        const std::uint32_t end = std::min(last, s.numSamples);
        for (std::uint32_t i = first; i < end; ++i) {
            if (records::SampleBit(records::SampleAt(samples, i), s.dataIndex))
                s.data[i / 32] |= 1u << (i % 32);
        }
    }
    for (SampleCoverage* c : plan.gates)
        c->Add(first, last - first);
    // Starts at a multiple of 32, so first = 70 packs from 70 - 6 = 64. MakePlan lists only groups
    // that stay in owned form, so the null gate is not used.
    for (const auto& [start, end] : plan.ownedGroups)
        PackGroup(list, start, end, first - first % 32, last, nullptr);
    for (SampleCoverage* c : plan.decodes)
        c->Add(first, last - first);
    // These signals stay owned while the plan holds, so DecodeRange works on their codes and needs
    // no shared coverage.
    for (std::size_t k : plan.ownedDecodes)
        DecodeRange(list[k], list.Kind(), first, last, nullptr);
}

// Notes what the next block will have to do, as long as nothing in the list changes meanwhile.
void SignalUpdate::MakePlan(SignalList& list, const std::uint8_t* samples) {
    UpdatePlan& plan = list.Plan();
    // Begins as not valid, so an early return below sends the next block through FullUpdate again.
    plan = UpdatePlan{};
    plan.samples = samples;
    auto addUnique = [](std::vector<SampleCoverage*>& v, SampleCoverage* c) {
        if (c != nullptr && std::find(v.begin(), v.end(), c) == v.end())
            v.push_back(c);
    };
    auto needsSetUp = [&plan](std::uint32_t numSamples) {
        // A signal without a coverage has been skipped because the block began past its end. With
        // 100 samples it sets fastFirst to at least 100: a block at 128 may use the plan, while
        // one at 64 needs FullUpdate to give it a coverage.
        plan.fastFirst = std::max(plan.fastFirst, numSamples);
    };
    for (std::size_t k = 0; k < list.Size(); ++k) {
        SignalDef& s = list[k];
        if (s.dataPresent && ValidBit(s.dataIndex)) {
            if (!s.viewMode)
                plan.ownedBits.push_back(k);
            else if (s.coverage)
                addUnique(plan.data, s.coverage.get());
            else
                needsSetUp(s.numSamples);
        }
        if (s.IsStart() && s.groupPresent) {
            const std::size_t end = list.GroupEnd(k);
            if (s.groupView) {
                if (!ViewEligible(list, k, end) || SnapshotStale(list, k, end, *s.groupView))
                    return; // settled by the next full update
                if (s.groupCoverage)
                    addUnique(plan.gates, s.groupCoverage.get());
                else
                    needsSetUp(s.numSamples);
            } else if (s.groupData.empty() && ViewEligible(list, k, end)) {
                // PackGroup would turn this group into a view, a change of form that a plan cannot
                // express.
                return;
            } else {
                plan.ownedGroups.emplace_back(k, end);
            }
        }
        if (s.decoder) {
            const bool eligible = LazyEligible(s);
            // These are the two cases in which DecodeRange would change the signal's form, so no
            // plan is made.
            if ((s.lazyDecode && !eligible) || (!s.lazyDecode && s.codes.empty() && eligible))
                return;
            if (!s.lazyDecode)
                plan.ownedDecodes.push_back(k);
            else if (s.decodeCoverage)
                addUnique(plan.decodes, s.decodeCoverage.get());
            else
                needsSetUp(s.numSamples);
        }
    }
    plan.epoch = SignalEpoch();
    plan.valid = true;
}

void SignalUpdate::FullUpdate(SignalList& list, std::uint32_t first, std::uint32_t last,
                              const std::uint8_t* samples) {
    // 1. Bits. Display signals only note the range; owned bits are set from the records.
    CoverageSet dataSet;
    CoveragePtr freshData;
    for (auto& ptr : list) {
        SignalDef& s = *ptr;
        // Stands before the range test so that signals this block does not reach also leave the
        // old buffer.
        if (s.viewMode && s.coverage && s.coverage->Samples() != samples)
            s.coverage->SetSamples(samples);
        if (!s.dataPresent || !ValidBit(s.dataIndex) || first >= s.numSamples)
            continue;
        if (s.viewMode) {
            Adopt(s.coverage, freshData, samples, s.numSamples);
            dataSet.Add(s.coverage.get());
        } else {
            const std::uint32_t end = std::min(last, s.numSamples);
            for (std::uint32_t i = first; i < end; ++i) {
                if (records::SampleBit(records::SampleAt(samples, i), s.dataIndex))
                    s.data[i / 32] |= 1u << (i % 32);
            }
        }
    }
    // One mark serves all signals on a coverage, including those that have just joined freshData.
    dataSet.Mark(first, last - first);

    // 2. Groups, from the first sample rounded down to a whole word of bits.
    CoveragePtr freshGate;
    CoverageSet gateSet;
    const std::uint32_t packFirst = first - first % 32;
    for (std::size_t k = 0; k < list.Size(); ++k) {
        SignalDef& s = list[k];
        if (!s.IsStart() || !s.groupPresent)
            continue;
        const std::size_t end = list.GroupEnd(k);
        // Read before PackGroup, which may change the form. A view group gets the exact first:
        // with 70 samples and a block at 80, the rounded 64 would give it a gate although the
        // block lies past its end.
        const bool wasView = s.groupView != nullptr || (s.groupData.empty() && ViewEligible(list, k, end));
        PackGroup(list, k, end, wasView ? first : packFirst, last, &freshGate);
        if (s.groupView && s.groupCoverage)
            gateSet.Add(s.groupCoverage.get());
    }
    // Gates open after the bits were noted and all snapshots refreshed, so the new samples are in
    // place by then.
    gateSet.Mark(first, last - first);

    // 3. Decoded signals.
    CoveragePtr freshDecode;
    CoverageSet decodeSet;
    for (auto& ptr : list) {
        SignalDef& s = *ptr;
        if (!s.decoder)
            continue;
        // Must follow the groups, since both LazyEligible and DecodeOwned depend on the form
        // PackGroup has just settled.
        DecodeRange(s, list.Kind(), first, last, &freshDecode);
        if (s.lazyDecode && s.decodeCoverage)
            decodeSet.Add(s.decodeCoverage.get());
    }
    decodeSet.Mark(first, last - first);
}

void SignalUpdate::UpdateSignal(SignalList& list, SignalDef& signal, std::uint32_t count,
                                const std::uint8_t* samples) {
    const std::size_t index = list.IndexOf(&signal);
    TouchSignals();
    if (index >= list.Size())
        return;
    // A member cannot be resized alone, because the group is packed with one sample count; the
    // update therefore covers the group from Start to End, whichever member was passed.
    const std::size_t start = signal.grouped ? GroupStartOf(list, index) : index;
    const std::size_t end = list.GroupEnd(start);
    CoveragePtr shared;
    for (std::size_t k = start; k < end; ++k) {
        SignalDef& m = list[k];
        Resize(m, count);
        if (samples == nullptr || count == 0 || !ValidBit(m.dataIndex))
            continue;
        if (m.viewMode) {
            // Resize has just dropped the old coverage, so all view members join one new coverage
            // that belongs to this call.
            Adopt(m.coverage, shared, samples, count);
        } else {
            ExtractBits(m, 0, count, samples);
        }
    }
    // Must come before packing and decoding, which may read the members through this coverage.
    if (shared)
        shared->Add(0, count);
    SignalDef& s = list[start];
    if (s.IsStart())
        PackGroup(list, start, end, 0, count, nullptr);
    if (s.decoder)
        DecodeRange(s, list.Kind(), 0, count, nullptr);
}

// Expects `to` to be a copy of `from`, entry by entry, with its own coverages. If entries 0 and 5
// share a coverage in `from`, the copy in entry 0 is remembered and entry 5 is pointed at it, so
// one mark reaches both again.
void SignalUpdate::ShareCoverages(const SignalList& from, SignalList& to) {
    std::unordered_map<const SampleCoverage*, CoveragePtr> map;
    auto share = [&map](const CoveragePtr& original, CoveragePtr& copy) {
        if (!original)
            return;
        auto it = map.find(original.get());
        if (it != map.end())
            copy = it->second;
        else
            map.emplace(original.get(), copy);
    };
    for (std::size_t i = 0; i < from.Size() && i < to.Size(); ++i) {
        share(from[i].coverage, to[i].coverage);
        share(from[i].groupCoverage, to[i].groupCoverage);
        share(from[i].decodeCoverage, to[i].decodeCoverage);
    }
    // A second pass, because a snapshot can refer to coverages of later entries and the map has to
    // be complete.
    for (std::size_t i = 0; i < from.Size() && i < to.Size(); ++i) {
        if (!from[i].groupView)
            continue;
        to[i].groupView = from[i].groupView->Remapped([&map](const CoveragePtr& c) -> CoveragePtr {
            if (!c)
                return nullptr;
            auto it = map.find(c.get());
            // A coverage that no entry holds any more, kept alive by a stale snapshot, gets a copy
            // of its own.
            return it != map.end() ? it->second : std::make_shared<SampleCoverage>(*c);
        });
    }
}

std::size_t SignalUpdate::HeapBytes(const SignalList& list) {
    std::size_t total = 0;
    std::vector<const SampleCoverage*> seen;
    std::vector<const SignalDecoder*> decoders;
    // Coverages and decoders are shared between signals, so each is counted at its first
    // appearance only.
    auto count = [&](const CoveragePtr& c) {
        if (c && std::find(seen.begin(), seen.end(), c.get()) == seen.end()) {
            seen.push_back(c.get());
            total += sizeof(SampleCoverage) + c->HeapBytes();
        }
    };
    for (const auto& s : list) {
        total += sizeof(SignalDef) + s->HeapBytes();
        if (s->decoder && std::find(decoders.begin(), decoders.end(), s->decoder.get()) == decoders.end()) {
            decoders.push_back(s->decoder.get());
            total += sizeof(SignalDecoder) + s->decoder->HeapBytes();
        }
        count(s->coverage);
        count(s->groupCoverage);
        count(s->decodeCoverage);
        if (s->groupView) {
            total += sizeof(GroupView) + s->groupView->Members().size() * sizeof(GroupView::Member);
            // Snapshots may hold coverages that the signals have since replaced; these still take
            // memory and are counted here.
            for (const auto& m : s->groupView->Members())
                count(m.coverage);
        }
    }
    return total;
}

} // namespace signals
