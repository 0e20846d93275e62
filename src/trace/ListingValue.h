#pragma once

#include "link/BoardCapabilities.h"
#include "records/RecordMask.h"

#include <cstdint>
#include <string>

namespace signals {
class SignalDef;
class SignalList;
} // namespace signals

namespace trace {

class SampleTimes;

// What the ACCUM column and the times from the trigger show for a capture whose trigger never fired.
inline constexpr const char* kNotTriggered = "not triggered";

// What the text of a state listing cell depends on besides the column and the sample: the trace, its
// numbering and markers, the board that captured it and the row drawn before.
struct ListingContext {
    const signals::SignalList* list = nullptr; // the State list the column belongs to
    const std::uint8_t* records = nullptr;     // record 0 of the samples (18 bytes each)
    std::uint32_t sampleCount = 0;
    std::int32_t sampleNumberOffset = 0; // sample number of index 0 (-255 on the power zoom display)
    std::int32_t trigger = -1;           // trigger sample index; -1 when there is none
    bool triggered = true;               // false: a capture stopped before its trigger fired
    bool powerZoom = false;              // times are picoseconds
    bool filtered = false;               // a filter hides samples: TIME shows the time since the row above
    std::int32_t previousSample = -1;    // the sample of the row drawn above; -1 for the first row
    analyzer::BoardCapabilities board;
    // Running time sums over the list's TIME group, built for these records; null when the list has no
    // such group (the time columns then stay empty).
    const SampleTimes* times = nullptr;
};

// The text of the column that `signal` heads (a group's Start member or an ungrouped signal) for sample
// `index`: decoded columns by their decode kind and the bus-cycle rules (names, addresses and data only
// in their bus phase, disabled PCI byte lanes blanked, VME address widths from the address modifier,
// PCI-X attribute phases, time stamps and accumulated times); groups as their value in their radix;
// single signals as 1 or 0. Empty cells are empty texts.
std::string ListingValueText(const ListingContext& context, const signals::SignalDef& signal,
                             std::int32_t index);

// What the text of a column's cell depends on, so that a walk over many samples can tell where the
// text may change without making it: two samples equal in `bits` have the same text, unless `perSample`
// says the text moves on with every sample (the sample number, the accumulated time). `fromRecords` is
// false when the column's values are not read from the sample records (its bits were edited), and the
// bits then say nothing about its members.
struct CellBits {
    records::RecordMask bits;
    records::RecordMask members; // the bits of the column's own signal or group members
    bool perSample = false;
    bool fromRecords = true;
};
CellBits ListingCellBits(const ListingContext& context, const signals::SignalDef& signal);

// The time from the trigger to sample `index` as ACCUM shows it: the time text of the time stamps in
// between, signed before the trigger; empty without a trigger (fired or known) or time stamps.
std::string TimeFromTrigger(const ListingContext& context, std::int32_t index);
// The characters of the widest text the column of `signal` can show in this trace (at least the catalog's
// value width), for sizing it.
int ListingValueChars(const ListingContext& context, const signals::SignalDef& signal);
// The characters of the widest sample number from `first` to `last`.
int ListingSampleChars(std::int32_t first, std::int32_t last);

// The column title: the group name of a grouped signal, else its name.
const std::string& ListingColumnTitle(const signals::SignalDef& signal);

// Bus-cycle helpers, exposed for the listing's tests and for the waveform's value texts.
// Blanks each of the 16 lowest hex digits (counted from the right, blanks skipped) whose byte lane is
// disabled: digit d belongs to C/BE bit d div 2, and a set C/BE bit disables its lane.
std::string BlankDisabledLanes(const std::string& hexText, std::uint8_t byteEnables);
// Blanks the leading address digits that the VME address modifier `am` does not use.
std::string BlankUnusedVmeAddress(const std::string& hexText, int am);

} // namespace trace
