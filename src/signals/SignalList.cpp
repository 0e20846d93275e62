/*
 * Keeps the ordered list of owned signals and answers where a signal or its group lies in it.
 * Signals live behind unique pointers, so references to them survive insertions and removals of
 * their neighbours, while indexes do not. Changes to the list's membership raise the signal epoch.
 */
#include "signals/SignalList.h"

#include "signals/SignalUpdate.h"

namespace signals {

// The plan is not copied; the new list starts with a default one.
SignalList::SignalList(const SignalList& other) : kind(other.kind) {
    signals.reserve(other.signals.size());
    for (const auto& s : other.signals)
        signals.push_back(std::make_unique<SignalDef>(*s));
    // Each copied signal got coverages of its own; give back the sharing of the original list so that
    // the copy costs no more than it did.
    SignalUpdate::ShareCoverages(other, *this);
}

SignalList::SignalList(SignalList&& other) noexcept : kind(other.kind), signals(std::move(other.signals)) {
    TouchSignals();
}

// The target keeps its own plan, although its signals are now different ones.
SignalList& SignalList::operator=(SignalList&& other) noexcept {
    kind = other.kind;
    signals = std::move(other.signals);
    TouchSignals();
    return *this;
}

SignalList& SignalList::operator=(const SignalList& other) {
    if (this != &other) {
        // Copying into a temporary first leaves this list unchanged if an allocation throws.
        SignalList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::size_t SignalList::IndexOf(const SignalDef* signal) const {
    if (signal == nullptr)
        return signals.size();
    for (std::size_t i = 0; i < signals.size(); ++i) {
        if (signals[i].get() == signal)
            return i;
    }
    return signals.size();
}

// With a Start at 2 and an End at 4 the result is 5, from any of the three members. A group
// without an End stops before the next Start, the next ungrouped signal or the end of the list.
std::size_t SignalList::GroupEnd(std::size_t index) const {
    if (index >= signals.size())
        return signals.size();
    if (!signals[index]->grouped || signals[index]->IsEnd())
        return index + 1;
    std::size_t i = index + 1;
    while (i < signals.size() && signals[i]->grouped && !signals[i]->IsStart()) {
        if (signals[i]->IsEnd())
            return i + 1;
        ++i;
    }
    return i;
}

SignalDef& SignalList::Insert(std::size_t index, std::unique_ptr<SignalDef> signal) {
    if (index > signals.size())
        index = signals.size();
    // Taken before the move, which leaves the pointer null.
    SignalDef& ref = *signal;
    TouchSignals();
    signals.insert(signals.begin() + static_cast<std::ptrdiff_t>(index), std::move(signal));
    return ref;
}

// The index must be below Size(); it is not checked here.
std::unique_ptr<SignalDef> SignalList::Take(std::size_t index) {
    TouchSignals();
    std::unique_ptr<SignalDef> s = std::move(signals[index]);
    signals.erase(signals.begin() + static_cast<std::ptrdiff_t>(index));
    return s;
}

std::size_t SignalList::HeapBytes() const {
    return SignalUpdate::HeapBytes(*this);
}

} // namespace signals
