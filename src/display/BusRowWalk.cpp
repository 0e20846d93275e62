/*
 * Compares each sample of a row with the one before it, either as packed values or as masked raw
 * records, and gathers value runs along the way. CompareRecords, where used, comes before Before,
 * because Before stores only what the chosen comparison reads. Next then follows once per line,
 * and TakeRuns comes last, since it hands the runs over and empties the walk's lists.
 */
#include "display/BusRowWalk.h"

#include "signals/SignalDef.h"

#include <algorithm>
#include <cstring>

namespace display::waveform {

namespace {

constexpr int kSampleNumberKind = 6;
static_assert(signals::kSampleBytes == 18, "records are compared as two words and a half word");

// Copying the bytes permits reads at unaligned addresses, which 18-byte records produce. Byte
// order is irrelevant, as the words are only tested for differing bits.
std::uint64_t Word(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Whether two records differ in the bits of `mask`.
bool MaskedDiffer(const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* mask) {
    const std::uint64_t low = (Word(a) ^ Word(b)) & Word(mask);
    const std::uint64_t mid = (Word(a + 8) ^ Word(b + 8)) & Word(mask + 8);
    const unsigned high = ((a[16] ^ b[16]) & mask[16]) | ((a[17] ^ b[17]) & mask[17]);
    return (low | mid | high) != 0;
}

} // namespace

// The clamp keeps the later memcmp inside the packed arrays. An ungrouped signal uses one byte,
// holding 0 or 1.
BusRowWalk::BusRowWalk(const signals::SignalDef& signal, bool collectRuns)
    : signal(signal), collectRuns(collectRuns),
      sampleNumber(signal.IsDecoded() && signal.Decoded()->decodeKind == kSampleNumberKind),
      decoded(signal.IsDecoded()),
      bytes(signal.grouped ? std::clamp(signal.GroupBytes(), 0, signals::kSampleBytes) : 1) {}

void BusRowWalk::Read(std::uint32_t sample, Packed& out) const {
    if (signal.grouped)
        signal.GroupValue(sample, out.data());
    else
        out[0] = signal.DataBit(sample) ? 1 : 0;
}

// Without a base or members the packed comparison stays in force. The base pointer is kept, so the
// records must outlive the walk.
void BusRowWalk::CompareRecords(const std::uint8_t* base, const std::vector<int>& memberBits) {
    if (base == nullptr || memberBits.empty())
        return;
    records = base;
    mask.fill(0);
    // Bit 10, for example, sets 0x04 in mask byte 1.
    for (int bit : memberBits)
        if (bit >= 0 && bit < signals::kSampleBits)
            mask[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1u << (bit % 8));
}

void BusRowWalk::Before(std::uint32_t sample) {
    if (sampleNumber)
        return;
    if (records != nullptr)
        previousRecord = records + std::size_t(sample) * signals::kSampleBytes;
    else
        Read(sample, previous);
    havePrevious = true;
}

// Also stores the sample as the new previous one, so it must run exactly once per line.
bool BusRowWalk::Changed(std::uint32_t sample) {
    bool changed = !havePrevious;
    if (records != nullptr) {
        const std::uint8_t* record = records + std::size_t(sample) * signals::kSampleBytes;
        changed = changed || MaskedDiffer(record, previousRecord, mask.data());
        previousRecord = record;
    } else {
        Read(sample, current);
        changed = changed || std::memcmp(previous.data(), current.data(), static_cast<std::size_t>(bytes)) != 0;
        previous = current;
    }
    havePrevious = true;
    return changed;
}

bool BusRowWalk::Next(std::int32_t line, std::uint32_t sample) {
    bool transition;
    bool newRun;
    if (sampleNumber) {
        transition = sample > 0;
        newRun = true;
    } else {
        // Read before Changed, which sets havePrevious. A line with nothing to its left is no
        // transition.
        const bool first = !havePrevious;
        const bool changed = Changed(sample);
        transition = !first && changed;
        // The first line walked opens a run even if its value equals the sample given to Before.
        newRun = runs.empty() || changed;
        // Different packed values can share a pattern code, so a transition may fall inside a run.
        if (decoded && collectRuns) {
            const std::uint16_t code = signal.DecodedCode(sample);
            newRun = runs.empty() || code != runCode;
            runCode = code;
        }
    }
    if (collectRuns) {
        if (newRun) {
            runs.push_back({line, line + 1, {}});
            runSamples.push_back(sample);
        } else {
            runs.back().endLine = line + 1;
        }
    }
    return transition;
}

std::vector<ValueRun> BusRowWalk::TakeRuns(const trace::ListingContext& context, std::int32_t minLinesForText) {
    // A label stands alone like the value column: a time stamp shows its own time.
    trace::ListingContext alone = context;
    alone.filtered = false;
    alone.previousSample = -1;
    // Each label is taken from the first sample of its run; shorter runs keep an empty text.
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].endLine - runs[i].firstLine >= minLinesForText)
            runs[i].text = trace::ListingValueText(alone, signal, static_cast<std::int32_t>(runSamples[i]));
    runSamples.clear();
    return std::move(runs);
}

} // namespace display::waveform
