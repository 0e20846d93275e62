/*
 * Backs the signal menu and the change and insert dialogs: it decides which commands are enabled,
 * groups the selected signals, lists the catalog signals on offer and puts a choice into the list.
 * A SignalChoice points to either a bus signal or a decoded one, and that decides how it is named,
 * checked and inserted. Replacing and inserting share InsertChoice, which also leaves the new
 * signal as the only selection.
 */
#include "display/SignalMenuModel.h"

#include "platform/Format.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalListEditing.h"
#include "signals/SignalUpdate.h"

#include <algorithm>

namespace display {

namespace {

// Walks back from a member to the start of its group. An ungrouped signal is its own start, and
// the walk ends at index 0 at the latest.
std::size_t StartOf(const signals::SignalList& list, std::size_t index) {
    while (index > 0 && list[index].grouped && !list[index].IsStart())
        --index;
    return index;
}

int ShowColumnOf(signals::ListKind kind) {
    switch (kind) {
    case signals::ListKind::Waveform:
        return signals::kShowWaveform;
    case signals::ListKind::State:
        return signals::kShowState;
    default:
        return signals::kShowPattern;
    }
}

const std::string& CurrentName(const signals::SignalDef& signal) {
    return signal.grouped ? signal.groupName : signal.name;
}

} // namespace

// Collapsing needs at least two units, where a unit is a single signal or a group. A selected
// group of three plus one single signal makes two; the group alone makes one, so there is nothing
// to join.
bool CollapseEnabled(const signals::SignalList& list, const signals::SignalDef& clicked) {
    if (!clicked.selected || !list.Contains(&clicked))
        return false;
    int units = 0;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        if (!list[i].selected)
            continue;
        // A group counts once: only its first selected member is counted.
        if (list[i].grouped && i > 0 && list[i - 1].selected && list[i - 1].grouped && !list[i].IsStart())
            continue;
        ++units;
    }
    return units > 1;
}

// An index at or past the list's size means that the signal is not in the list. The attribute is
// read from the group's start, whichever member was clicked.
bool ExpandEnabled(const signals::SignalList& list, const signals::SignalDef& clicked) {
    const std::size_t index = list.IndexOf(&clicked);
    if (index >= list.Size() || !clicked.grouped)
        return false;
    return (list[StartOf(list, index)].groupAttribute & signals::kNoUngroup) == 0;
}

// The pointers gathered here stay valid during the moves, because Take and Insert pass on
// ownership of the same objects.
void GroupSelected(signals::SignalList& list) {
    std::vector<signals::SignalDef*> selected;
    for (auto& s : list)
        if (s->selected)
            selected.push_back(s.get());
    if (selected.empty())
        return;
    // Take the later ones out and put them back right after the first, in list order.
    std::size_t at = list.IndexOf(selected[0]) + 1;
    // With A, C and E selected in A b C d E, C goes to index 1 and E to index 2, which gives A C E
    // b d.
    for (std::size_t k = 1; k < selected.size(); ++k) {
        const std::size_t from = list.IndexOf(selected[k]);
        std::unique_ptr<signals::SignalDef> moved = list.Take(from);
        if (from < at)
            --at;
        list.Insert(at++, std::move(moved));
    }
    for (std::size_t k = 0; k < selected.size(); ++k) {
        signals::SignalDef& s = *selected[k];
        signals::SignalUpdate::ReleaseGroup(s);
        // The first signal gets the start mark and the last the end mark; a lone selected signal
        // gets both. The marks must be in place before Group runs on the first one.
        s.grouped = true;
        s.groupAttribute = 0;
        if (k == 0)
            s.groupAttribute |= signals::kGroupStart;
        if (k + 1 == selected.size())
            s.groupAttribute |= signals::kGroupEnd;
    }
    signals::Group(list, *selected[0]);
    selected[0]->showValue = true;
}

// The empty name is a static, so the returned reference stays valid for a choice with neither
// pointer set.
const std::string& SignalChoice::Name() const {
    static const std::string none;
    return bus ? bus->name : decoded ? decoded->name : none;
}

// Callers assign through the reference, so the filter lasts until the program ends.
int& ChangeSignalModel::LastTypeFilter() {
    static int filter = kAll;
    return filter;
}

std::vector<SignalChoice> ChangeSignalModel::Entries(const signals::SignalCatalogs& catalogs,
                                                     signals::ListKind kind, int typeFilter) {
    // Entries point to the catalog items instead of copying them, so they must not outlive those
    // items. Bus signals come before decoded ones.
    std::vector<SignalChoice> entries;
    const int column = ShowColumnOf(kind);
    if (typeFilter == kAll || typeFilter == kBus)
        for (const auto& b : catalogs.BusSignals())
            if ((b.show[static_cast<std::size_t>(column)] & signals::kNotInDefault) == 0)
                entries.push_back({&b, nullptr});
    if (typeFilter == kAll || typeFilter == kDecoded)
        for (const auto& d : catalogs.DecodedSignals())
            if ((d.show[static_cast<std::size_t>(column)] & signals::kNotInDefault) == 0)
                entries.push_back({nullptr, &d});
    // The user-defined signals behind DEFINED have no catalog yet.
    return entries;
}

int ChangeSignalModel::InitialIndex(const std::vector<SignalChoice>& entries,
                                    const signals::SignalDef* signal) {
    if (entries.empty())
        return -1;
    if (signal)
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const SignalChoice& e = entries[i];
            // A bus entry is matched by base name and a decoded one by group name. The Decoded()
            // tests keep a decoded signal from matching a bus entry of the same name. Without a
            // match the first entry is chosen.
            if ((e.bus && e.bus->name == signal->baseName && !signal->Decoded()) ||
                (e.decoded && signal->Decoded() && e.decoded->name == signal->groupName))
                return static_cast<int>(i);
        }
    return 0;
}

// Any radix other than binary and octal starts as hexadecimal.
int ChangeSignalModel::StartRadix(int radix) {
    return radix == signals::kBinary || radix == signals::kOctal ? radix : signals::kHex;
}

// An empty text means that the range is accepted. For a bus with bits 2 to 31, LSB 1 fails the
// first test, MSB 32 the second, and LSB 8 with MSB 4 the last.
std::string ChangeSignalModel::RangeMessage(const SignalChoice& choice, int lsb, int msb) {
    if (!choice.MultiBit())
        return {};
    if (lsb < choice.bus->lowBit)
        return platform::Format("LSB must be >= %d.", choice.bus->lowBit);
    if (msb > choice.bus->highBit)
        return platform::Format("MSB must be <= %d.", choice.bus->highBit);
    if (msb < lsb)
        return "MSB must be >= LSB.";
    return {};
}

bool ChangeSignalModel::ReplacesSignal(const signals::SignalDef* signal, const SignalChoice& choice, int lsb,
                                       int msb) {
    if (!choice.bus && !choice.decoded)
        return false;
    if (!signal)
        return true;
    // Only names are compared, with the range as part of them: choosing bits 15 to 0 of a signal
    // shown with 31 to 0 replaces it, while a different colour or radix alone does not.
    std::string name = choice.Name();
    if (choice.MultiBit())
        name = platform::Format("%s[%d:%d]", name.c_str(), msb, lsb);
    return name != CurrentName(*signal);
}

namespace {

signals::SignalDef* InsertChoice(signals::SignalList& list, const signals::SignalDef* before,
                                 const signals::SignalCatalogs& catalogs, const SignalChoice& choice, int lsb,
                                 int msb, std::uint32_t numSamples, std::uint32_t color, int radix,
                                 bool showValue) {
    signals::SignalDef* first = nullptr;
    if (choice.bus) {
        // The bit numbers become offsets from the bus's lowest bit: with lowBit 2, an LSB of 4
        // becomes 2. A single-bit signal uses offset 0 for both.
        const int low = choice.MultiBit() ? lsb - choice.bus->lowBit : 0;
        const int high = choice.MultiBit() ? msb - choice.bus->lowBit : 0;
        first = signals::InsertBusSignal(list, before, *choice.bus, low, high, numSamples, color, radix,
                                         showValue);
    } else if (choice.decoded) {
        first = signals::InsertDecodedSignal(list, before, catalogs, *choice.decoded, numSamples, color,
                                             radix, showValue);
    }
    // The old selection is cleared only after a successful insertion; otherwise it stays and null
    // is returned.
    if (first) {
        for (auto& s : list)
            s->selected = false;
        signals::SelectGroup(list, *first, true);
    }
    return first;
}

} // namespace

signals::SignalDef* ReplaceSignal(signals::SignalList& list, signals::SignalDef& signal,
                                  const signals::SignalCatalogs& catalogs, const SignalChoice& choice,
                                  int lsb, int msb, std::uint32_t numSamples, std::uint32_t color, int radix,
                                  bool showValue) {
    const std::size_t index = list.IndexOf(&signal);
    if (index >= list.Size())
        return nullptr;
    // The whole group is replaced, whichever member was passed. The signal following it is looked
    // up before the deletion, as the indexes no longer hold afterwards: for a group at 2 to 4, end
    // is 5 and the new signal goes before the one at 5.
    const std::size_t start = StartOf(list, index);
    const std::size_t end = list.GroupEnd(start);
    const signals::SignalDef* after = end < list.Size() ? &list[end] : nullptr;
    signals::Delete(list, list[start]);
    return InsertChoice(list, after, catalogs, choice, lsb, msb, numSamples, color, radix, showValue);
}

signals::SignalDef* InsertSignal(signals::SignalList& list, const signals::SignalDef* before,
                                 const signals::SignalCatalogs& catalogs, const SignalChoice& choice, int lsb,
                                 int msb, std::uint32_t numSamples, std::uint32_t color, int radix,
                                 bool showValue) {
    return InsertChoice(list, before, catalogs, choice, lsb, msb, numSamples, color, radix, showValue);
}

} // namespace display
