/*
 * Applies user edits to a signal list: selecting, ungrouping, deleting, moving and colouring. The
 * functions look up a signal's index from its address and widen it to the group's range where the
 * signal is grouped. Indexes go stale with each removal or insertion, so the loops and lookups are
 * arranged around that.
 */
#include "signals/SignalListEditing.h"

#include "signals/SignalCatalogs.h"
#include "signals/SignalUpdate.h"

#include <vector>

namespace signals {

namespace {

// Walks back to the Start, and also stops behind an ungrouped signal or another group's End, so a
// group lacking its Start does not run into the one before.
std::size_t GroupStart(const SignalList& list, std::size_t index) {
    std::size_t i = index;
    while (i > 0 && list[i].grouped && !list[i].IsStart() && list[i - 1].grouped && !list[i - 1].IsEnd())
        --i;
    return i;
}

} // namespace

void SelectGroup(SignalList& list, SignalDef& first, bool selected) {
    const std::size_t index = list.IndexOf(&first);
    if (index >= list.Size())
        return;
    // Runs from the given member onward; members in front of it keep their selection.
    const std::size_t end = first.grouped ? list.GroupEnd(index) : index + 1;
    for (std::size_t i = index; i < end; ++i)
        list[i].selected = selected;
}

void UngroupSelected(SignalList& list) {
    for (auto& s : list) {
        if (!s->selected || !s->grouped)
            continue;
        s->grouped = false;
        s->groupAttribute = 0;
        s->showValue = false;
        SignalUpdate::ReleaseGroup(*s);
    }
}

void DeleteSelected(SignalList& list) {
    // Goes backwards because each removal shifts only the entries behind it, which have been
    // visited already.
    for (std::size_t i = list.Size(); i-- > 0;) {
        if (list[i].selected)
            list.Take(i);
    }
}

void Delete(SignalList& list, SignalDef& signal) {
    const std::size_t index = list.IndexOf(&signal);
    if (index >= list.Size())
        return;
    const std::size_t end = signal.grouped ? list.GroupEnd(index) : index + 1;
    for (std::size_t i = end; i-- > index;)
        list.Take(i);
}

SignalDef& InsertBlank(SignalList& list, const SignalDef* before) {
    // IndexOf gives Size() for null or a stranger, which makes this an append.
    return list.Insert(list.IndexOf(before), std::make_unique<SignalDef>());
}

void Move(SignalList& list, SignalDef& signal, const SignalDef* target) {
    const std::size_t index = list.IndexOf(&signal);
    if (index >= list.Size() || &signal == target)
        return;
    const std::size_t from = signal.grouped ? GroupStart(list, index) : index;
    const std::size_t to = signal.grouped ? list.GroupEnd(from) : index + 1;
    std::size_t targetIndex = list.IndexOf(target);
    if (target != nullptr && targetIndex >= list.Size())
        return;
    // A target inside the moved group leaves everything where it is.
    if (target != nullptr && targetIndex >= from && targetIndex < to)
        return;

    std::vector<std::unique_ptr<SignalDef>> moved;
    // Takes at the same index each time, as the next member slides into the gap.
    for (std::size_t i = from; i < to; ++i)
        moved.push_back(list.Take(from));

    std::size_t at = list.Size();
    if (target != nullptr) {
        // Looked up again because the removal may have shifted it. In A B C, moving A to C leaves
        // B C with the target at 1, so A goes in at 2: B C A. Moving C to A finds the target at 0
        // and gives C A B.
        targetIndex = list.IndexOf(target);
        if (targetIndex >= from) // the signal stood before the target
            at = target->grouped ? list.GroupEnd(GroupStart(list, targetIndex)) : targetIndex + 1;
        else
            at = targetIndex;
    }
    // Advancing the position keeps the members in their old order.
    for (auto& s : moved)
        list.Insert(at++, std::move(s));
}

void SetColor(SignalDef& signal, std::uint32_t color, SignalCatalogs& catalogs) {
    signal.color = color;
    if (const DecodedSignal* entry = signal.Decoded())
        catalogs.SetDecodedSignalColour(entry->name, color);
    else
        catalogs.SetBusSignalColour(signal.baseName, color);
}

void SetColorOfSelected(SignalList& list, std::uint32_t color, SignalCatalogs& catalogs) {
    for (auto& s : list) {
        if (s->selected)
            SetColor(*s, color, catalogs);
    }
}

} // namespace signals
