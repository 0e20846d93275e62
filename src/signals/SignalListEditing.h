#pragma once

#include "signals/SignalList.h"

#include <cstdint>

namespace signals {

class SignalCatalogs;

// The edits that the name panes, listings and pattern editors make to a list. Signals are passed as
// members of `list`; a signal that is not in the list leaves it unchanged.

// Sets Selected on `first` and, when it is grouped, on the following members up to its End.
void SelectGroup(SignalList& list, SignalDef& first, bool selected);
// Every selected grouped signal leaves its group: no group attributes, no packed value, no value text.
void UngroupSelected(SignalList& list);
void DeleteSelected(SignalList& list);
// Removes `signal` and, when it is grouped, the members after it up to its End.
void Delete(SignalList& list, SignalDef& signal);
// A signal with every default (DataIndex -1) before `before`, at the end when null or not in the list.
SignalDef& InsertBlank(SignalList& list, const SignalDef* before);
// Moves `signal` with its whole group: to the end without a target, behind the target's group when it
// stands before the target, else in front of the target.
void Move(SignalList& list, SignalDef& signal, const SignalDef* target);
// The signal gets the colour, which also becomes the catalog default of its decoded entry (by the entry's
// name) or bus signal (by its BaseName); the catalogs rewrite their colour file.
void SetColor(SignalDef& signal, std::uint32_t color, SignalCatalogs& catalogs);
// SetColor on every selected signal.
void SetColorOfSelected(SignalList& list, std::uint32_t color, SignalCatalogs& catalogs);

} // namespace signals
