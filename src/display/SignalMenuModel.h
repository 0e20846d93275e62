#pragma once

#include "signals/CatalogTypes.h"
#include "signals/SignalList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace signals {
class SignalCatalogs;
}

namespace display {

// The command numbers of the signal popup menu, the same in every signal pane.
enum SignalMenuCommand : int {
    kMenuCollapse = 20000,
    kMenuExpand = 20001,
    kMenuChangeSignal = 20003,
    kMenuInsertSignal = 20004,
    kMenuDeleteSignal = 20005,
    kMenuInsertBlank = 20006,
    kMenuChangeColor = 20007,
    kMenuBinary = 20010,
    kMenuHex = 20011,
    kMenuOctal = 20012,
    kMenuPatternValue = 20100,
};

// "Collapse" is offered on a selected signal while more than one signal or group is selected (a group
// counts once).
bool CollapseEnabled(const signals::SignalList& list, const signals::SignalDef& clicked);
// "Expand" is offered on a group member whose group may be ungrouped.
bool ExpandEnabled(const signals::SignalList& list, const signals::SignalDef& clicked);
// Makes the selected signals one group: the later ones are moved to follow the first selected one in
// list order, the first becomes Start and the last End, and the group is built with its value shown.
void GroupSelected(signals::SignalList& list);

// What the Change Signal dialog offers and decides, without the dialog.
struct SignalChoice {
    const signals::BusSignal* bus = nullptr;
    const signals::DecodedSignal* decoded = nullptr;
    const std::string& Name() const;
    bool MultiBit() const { return bus != nullptr && bus->BitCount() > 1; }
};

class ChangeSignalModel {
public:
    enum TypeFilter { kAll = 0, kBus = 1, kDecoded = 2, kDefined = 3 };
    // The Type chosen last, kept for the whole run.
    static int& LastTypeFilter();

    // The entries of the catalogs that the Type offers for a list of `kind`, in catalog order.
    static std::vector<SignalChoice> Entries(const signals::SignalCatalogs& catalogs, signals::ListKind kind,
                                             int typeFilter);
    // The entry named like the signal (BaseName of a bus signal, GroupName of a decoded one), else 0;
    // -1 for an empty list.
    static int InitialIndex(const std::vector<SignalChoice>& entries, const signals::SignalDef* signal);
    // The radix the dialog starts with: Binary and Octal as they are, Hex for anything else.
    static int StartRadix(int radix);
    // The range message for a bus signal's LSB and MSB; empty when they may be taken.
    static std::string RangeMessage(const SignalChoice& choice, int lsb, int msb);
    // Whether OK replaces `signal` (null: an insertion, always a new entry) by `choice` with the range.
    static bool ReplacesSignal(const signals::SignalDef* signal, const SignalChoice& choice, int lsb,
                               int msb);
};

// Replaces `signal` (with its group) by the chosen entry at the same place in the list, with the given
// colour, radix and value flag, the new group selected. Returns its first member (null when the entry
// holds no bits; the old signal is then gone as well).
signals::SignalDef* ReplaceSignal(signals::SignalList& list, signals::SignalDef& signal,
                                  const signals::SignalCatalogs& catalogs, const SignalChoice& choice,
                                  int lsb, int msb, std::uint32_t numSamples, std::uint32_t color, int radix,
                                  bool showValue);
// Inserts the chosen entry before `before` (at the end when null).
signals::SignalDef* InsertSignal(signals::SignalList& list, const signals::SignalDef* before,
                                 const signals::SignalCatalogs& catalogs, const SignalChoice& choice, int lsb,
                                 int msb, std::uint32_t numSamples, std::uint32_t color, int radix,
                                 bool showValue);

} // namespace display
