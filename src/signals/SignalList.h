#pragma once

#include "signals/SignalDef.h"
#include "signals/SignalTypes.h"
#include "signals/UpdatePlan.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace signals {

// An ordered list of owned signals and the purpose it serves. Deleting the list deletes its signals;
// copying it copies the kind and every signal (display signals keep reading the same sample buffer
// through coverages of their own).
class SignalList {
public:
    SignalList() = default;
    explicit SignalList(ListKind kind) : kind(kind) {}
    SignalList(const SignalList& other);
    SignalList& operator=(const SignalList& other);
    SignalList(SignalList&& other) noexcept;
    SignalList& operator=(SignalList&& other) noexcept;

    ListKind Kind() const { return kind; }
    void SetKind(ListKind k) {
        kind = k;
        TouchSignals();
    }

    std::size_t Size() const { return signals.size(); }
    bool Empty() const { return signals.empty(); }
    SignalDef& At(std::size_t i) { return *signals[i]; }
    const SignalDef& At(std::size_t i) const { return *signals[i]; }
    SignalDef& operator[](std::size_t i) { return *signals[i]; }
    const SignalDef& operator[](std::size_t i) const { return *signals[i]; }

    // Position of `signal` in the list; Size() when it is not in it (or null).
    std::size_t IndexOf(const SignalDef* signal) const;
    bool Contains(const SignalDef* signal) const { return IndexOf(signal) < Size(); }
    // Index one past the last member of the group that the entry at `index` belongs to (index + 1 for
    // an ungrouped signal).
    std::size_t GroupEnd(std::size_t index) const;

    // Inserts before `index` (appends when index >= Size()); returns the inserted signal.
    SignalDef& Insert(std::size_t index, std::unique_ptr<SignalDef> signal);
    SignalDef& Append(std::unique_ptr<SignalDef> signal) { return Insert(Size(), std::move(signal)); }
    std::unique_ptr<SignalDef> Take(std::size_t index);
    void Clear() {
        signals.clear();
        TouchSignals();
    }

    // Bytes that the signals hold beyond the sample records they read.
    std::size_t HeapBytes() const;

    auto begin() { return signals.begin(); }
    auto end() { return signals.end(); }
    auto begin() const { return signals.begin(); }
    auto end() const { return signals.end(); }

    // Kept by SignalUpdate between blocks of samples.
    UpdatePlan& Plan() const { return plan; }

private:
    ListKind kind = ListKind::Waveform;
    mutable UpdatePlan plan;
    std::vector<std::unique_ptr<SignalDef>> signals;
};

} // namespace signals
