/*
 * Stores and serves the bits, mask, packed group value and decoded code of one signal. A read
 * takes one of two paths: from words the signal owns, or from the sample records, where a coverage
 * decides which samples count as extracted. Decoding sits on top of the other two, since it feeds
 * the group value or the single bit to the shared decoder. Reads outside the held range give
 * zeros, and out-of-range writes are dropped. Changes of storage form, such as a copy or a new
 * mask, raise a global epoch by which others can notice them.
 */
#include "signals/SignalDef.h"

#include "records/SampleRecord.h"
#include "signals/UpdatePlan.h"

#include <atomic>
#include <cstring>

namespace signals {

namespace {

// Shared by all signals in the process, so a change to one list also raises the number seen by
// users of another.
std::atomic<std::uint64_t> epoch{1};

// Copies the coverage object, not just the pointer, so two signals that shared one coverage end up
// with two. SignalList's copy constructor restores the sharing afterwards.
CoveragePtr Clone(const CoveragePtr& c) {
    return c ? std::make_shared<SampleCoverage>(*c) : nullptr;
}

// Sample 37 is bit 5 of word 1. An index past the last word reads as 0.
bool Bit(const std::vector<std::uint32_t>& words, std::uint32_t i) {
    const std::size_t w = i / 32;
    return w < words.size() && ((words[w] >> (i % 32)) & 1) != 0;
}

void SetBit(std::vector<std::uint32_t>& words, std::uint32_t i, bool on) {
    const std::size_t w = i / 32;
    if (w >= words.size())
        return;
    if (on)
        words[w] |= 1u << (i % 32);
    else
        words[w] &= ~(1u << (i % 32));
}

} // namespace

// Relaxed order makes the counter itself atomic but orders no other memory: seeing a new number
// does not prove that the signal changes behind it are visible to this thread.
std::uint64_t SignalEpoch() {
    return epoch.load(std::memory_order_relaxed);
}
void TouchSignals() {
    epoch.fetch_add(1, std::memory_order_relaxed);
}

SignalDef::SignalDef(const SignalDef& other) {
    *this = other;
}

// Copies field by field because the coverages need cloning; a field added to the class must be
// added here too, or copies silently lose it.
SignalDef& SignalDef::operator=(const SignalDef& other) {
    if (this == &other)
        return *this;
    TouchSignals();
    name = other.name;
    baseName = other.baseName;
    groupName = other.groupName;
    bitIndex = other.bitIndex;
    dataIndex = other.dataIndex;
    height = other.height;
    width = other.width;
    color = other.color;
    selected = other.selected;
    showValue = other.showValue;
    grouped = other.grouped;
    groupAttribute = other.groupAttribute;
    groupBitCount = other.groupBitCount;
    radix = other.radix;
    hidden = other.hidden;
    permanent = other.permanent;
    bitReverse = other.bitReverse;

    numSamples = other.numSamples;
    dataPresent = other.dataPresent;
    viewMode = other.viewMode;
    preferView = other.preferView;
    data = other.data;
    maskPresent = other.maskPresent;
    mask = other.mask;
    groupPresent = other.groupPresent;
    groupData = other.groupData;
    groupMaskPresent = other.groupMaskPresent;
    groupMask = other.groupMask;
    decoder = other.decoder; // immutable, shared
    lazyDecode = other.lazyDecode;
    decodeKind = other.decodeKind;
    creationValid = other.creationValid;
    creationCode = other.creationCode;
    codes = other.codes;

    // A copy must not see what is later extracted into the original.
    coverage = Clone(other.coverage);
    groupCoverage = Clone(other.groupCoverage);
    decodeCoverage = Clone(other.decodeCoverage);
    // The group view refers to coverages as well, so each one it hands to the callback is cloned
    // like those above.
    groupView =
        other.groupView ? other.groupView->Remapped([](const CoveragePtr& c) { return Clone(c); }) : nullptr;
    return *this;
}

bool SignalDef::GateOpen(std::uint32_t i) const {
    return coverage != nullptr && coverage->Samples() != nullptr && coverage->Contains(i);
}

bool SignalDef::DataBit(std::uint32_t i) const {
    if (!dataPresent || i >= numSamples)
        return false;
    if (!viewMode)
        return Bit(data, i);
    // A blank line has dataIndex -1 and therefore reads as 0 for every sample.
    if (dataIndex < 0 || dataIndex >= records::kSampleBits || !GateOpen(i))
        return false;
    return records::SampleBit(records::SampleAt(coverage->Samples(), i), dataIndex);
}

std::vector<std::uint32_t> SignalDef::DataWords() const {
    // Rounds up, so 33 samples give 2 words. The cast comes before the addition so that a 64-bit
    // size_t cannot wrap near the top of the 32-bit range.
    const std::size_t words = (std::size_t(numSamples) + 31) / 32;
    if (!dataPresent)
        return {};
    if (!viewMode) {
        std::vector<std::uint32_t> copy = data;
        copy.resize(words, 0);
        return copy;
    }
    // Goes through DataBit for each sample, so samples not extracted yet come out as 0.
    std::vector<std::uint32_t> out(words, 0);
    for (std::uint32_t i = 0; i < numSamples; ++i) {
        if (DataBit(i))
            out[i / 32] |= 1u << (i % 32);
    }
    return out;
}

void SignalDef::Materialize() {
    if (!viewMode)
        return;
    TouchSignals();
    // The words must be built while viewMode and coverage are still set; after the reset DataWords
    // would return the old owned words instead.
    data = DataWords();
    viewMode = false;
    coverage.reset();
}

void SignalDef::SetDataBit(std::uint32_t i, bool on) {
    if (!dataPresent || i >= numSamples)
        return;
    // Even a write that changes nothing turns a view into owned bits, because SetBit works on the
    // owned words only.
    Materialize();
    SetBit(data, i, on);
}

bool SignalDef::MaskBit(std::uint32_t i) const {
    return maskPresent && i < numSamples && Bit(mask, i);
}

void SignalDef::SetMaskBit(std::uint32_t i, bool on) {
    if (maskPresent && i < numSamples)
        SetBit(mask, i, on);
}

void SignalDef::CreateMask() {
    // Masked signals are edited bit by bit, so they keep their bits themselves.
    Materialize();
    TouchSignals();
    // A mask that already exists is overwritten with zeros too.
    mask.assign((std::size_t(numSamples) + 31) / 32, 0);
    maskPresent = true;
}

void SignalDef::ReleaseMask() {
    TouchSignals();
    mask.clear();
    maskPresent = false;
}

// The caller provides room for GroupBytes() bytes, and exactly that many are written on every
// path.
void SignalDef::GroupValue(std::uint32_t i, std::uint8_t* out) const {
    const int bytes = GroupBytes();
    if (!groupPresent || i >= numSamples) {
        std::memset(out, 0, bytes);
        return;
    }
    // One read of each pointer: the link's thread may replace them while a view reads.
    const GroupView* view = groupView.get();
    if (view != nullptr) {
        const SampleCoverage* gate = groupCoverage.get();
        // The byte counts differ when groupBitCount no longer fits the view. Zeros are written
        // then, since the view's own size could overrun the caller's buffer.
        if (gate == nullptr || !gate->Contains(i) || view->Bytes() != bytes) {
            std::memset(out, 0, bytes);
            return;
        }
        view->Value(i, out);
        return;
    }
    // Values lie back to back: with 12 members a value takes 2 bytes, so sample 3 occupies bytes 6
    // and 7.
    const std::size_t at = std::size_t(i) * bytes;
    if (at + bytes <= groupData.size())
        std::memcpy(out, groupData.data() + at, bytes);
    else
        std::memset(out, 0, bytes);
}

void SignalDef::GroupMaskValue(std::uint32_t i, std::uint8_t* out) const {
    const int bytes = GroupBytes();
    const std::size_t at = std::size_t(i) * bytes;
    if (groupMaskPresent && i < numSamples && at + bytes <= groupMask.size())
        std::memcpy(out, groupMask.data() + at, bytes);
    else
        std::memset(out, 0, bytes);
}

std::uint16_t SignalDef::DecodedCode(std::uint32_t i) const {
    if (!decoder || i >= numSamples)
        return 0;
    if (!lazyDecode)
        return i < codes.size() ? codes[i] : 0;
    // A sample not decoded yet reports the code found at creation, if that is valid, and otherwise
    // 0 for no match.
    if (decodeCoverage == nullptr || !decodeCoverage->Contains(i))
        return creationValid ? creationCode : 0;
    if (groupPresent) {
        // Groups up to kSampleBytes wide use the stack buffer, which spares an allocation for each
        // sample read; wider ones use the vector.
        std::uint8_t value[records::kSampleBytes + 1] = {};
        std::vector<std::uint8_t> wide;
        std::uint8_t* buffer = value;
        if (GroupBytes() > records::kSampleBytes) {
            wide.resize(GroupBytes());
            buffer = wide.data();
        }
        GroupValue(i, buffer);
        return decoder->DecodeGroup(buffer, nullptr, GroupBytes(), decodeKind);
    }
    return decoder->DecodeSingle(DataBit(i), false, false);
}

const std::string* SignalDef::DecodedValue(std::uint32_t i) const {
    return decoder ? decoder->PatternName(DecodedCode(i)) : nullptr;
}

std::size_t SignalDef::HeapBytes() const {
    // Counts capacity rather than size, as spare room is held too. Coverages and group views,
    // which several signals may share, are left out.
    std::size_t n = data.capacity() * 4 + mask.capacity() * 4 + groupData.capacity() + groupMask.capacity() +
                    codes.capacity() * 2;
    return n;
}

} // namespace signals
