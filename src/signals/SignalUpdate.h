#pragma once

#include "signals/SignalDecoder.h"
#include "signals/SignalDef.h"
#include "signals/SignalList.h"

#include <cstddef>
#include <cstdint>

namespace signals {

// Sizing signals, taking their bits over from sample records, packing groups and decoding. `samples`
// is always record 0 of the sample buffer (record i at byte 18·i). Display signals (Waveform and State
// lists) keep reading that buffer afterwards, so it must stay in place, holding every record that was
// handed over, for as long as the lists read it (the trace upload's buffer does); a later call with a
// new address moves every display signal of the list onto the new buffer.
class SignalUpdate {
public:
    static void Resize(SignalDef& signal, std::uint32_t numSamples);
    static void ExtractBits(SignalDef& signal, std::uint32_t first, std::uint32_t count,
                            const std::uint8_t* samples);
    // Builds the group name (a decoded group keeps its entry's name) and packs the group that starts at
    // `start`; returns the index after its End.
    static std::size_t Group(SignalList& list, std::size_t start);
    static void UpdateFromSamples(SignalList& list, std::uint32_t first, std::uint32_t count,
                                  const std::uint8_t* samples);
    static void UpdateSignal(SignalList& list, SignalDef& signal, std::uint32_t count,
                             const std::uint8_t* samples);

    // Gives a signal its data for `numSamples` samples (zeros) as a new member of a list of `kind`.
    static void InitData(SignalDef& signal, std::uint32_t numSamples, ListKind kind);
    // Sets the decoded entry and computes the names of every sample by the creation rule.
    static void SetDecoded(SignalDef& signal, DecoderPtr decoder, ListKind kind);
    static void ReleaseGroup(SignalDef& signal);
    // Sets Data words read from a file (owned bits).
    static void SetDataWords(SignalDef& signal, std::uint32_t numSamples, std::vector<std::uint32_t> words,
                             bool masked, std::vector<std::uint32_t> maskWords);

    static void ShareCoverages(const SignalList& from, SignalList& to);
    static std::size_t HeapBytes(const SignalList& list);

private:
    static void FullUpdate(SignalList& list, std::uint32_t first, std::uint32_t last,
                           const std::uint8_t* samples);
    static void RunPlan(SignalList& list, const UpdatePlan& plan, std::uint32_t first, std::uint32_t last,
                        const std::uint8_t* samples);
    static void MakePlan(SignalList& list, const std::uint8_t* samples);
    static void PackOwned(SignalList& list, std::size_t start, std::size_t end, std::uint32_t first,
                          std::uint32_t last);
    static void PackGroup(SignalList& list, std::size_t start, std::size_t end, std::uint32_t first,
                          std::uint32_t last, CoveragePtr* sharedGate);
    static bool ViewEligible(const SignalList& list, std::size_t start, std::size_t end);
    static std::shared_ptr<GroupView> Snapshot(const SignalList& list, std::size_t start, std::size_t end);
    static bool SnapshotStale(const SignalList& list, std::size_t start, std::size_t end,
                              const GroupView& view);
    static bool LazyEligible(const SignalDef& signal);
    static void DecodeRange(SignalDef& signal, ListKind kind, std::uint32_t first, std::uint32_t last,
                            CoveragePtr* sharedGate);
    static std::uint16_t DecodeOwned(const SignalDef& signal, std::uint32_t i, int kind, bool creation);
};

// The list operations, as the views and documents call them.
inline void Resize(SignalDef& signal, std::uint32_t numSamples) {
    SignalUpdate::Resize(signal, numSamples);
}
inline void ExtractBits(SignalDef& signal, std::uint32_t first, std::uint32_t count,
                        const std::uint8_t* samples) {
    SignalUpdate::ExtractBits(signal, first, count, samples);
}
// Group (list, start): `start` must be a member of `list`.
void Group(SignalList& list, SignalDef& start);
inline void UpdateFromSamples(SignalList& list, std::uint32_t first, std::uint32_t count,
                              const std::uint8_t* samples) {
    SignalUpdate::UpdateFromSamples(list, first, count, samples);
}
inline void UpdateSignal(SignalList& list, SignalDef& signal, std::uint32_t count,
                         const std::uint8_t* samples) {
    SignalUpdate::UpdateSignal(list, signal, count, samples);
}

} // namespace signals
