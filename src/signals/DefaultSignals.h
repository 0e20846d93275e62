#pragma once

#include "signals/CatalogTypes.h"
#include "signals/SignalList.h"

#include <cstdint>

namespace analyzer {
class BoardCapabilities;
}

namespace signals {

class SignalCatalogs;

// Sets the list's kind and appends the default signals of the catalogs' bus kind: every bus signal
// shown or permanent in the list kind's column, grouped when wider than one bit, then every decoded
// signal shown there whose applicability holds for `board`, placed before its anchor. Every signal gets
// numSamples rounded up to a multiple of 32 zero samples. Nothing already in the list is removed.
void BuildDefault(SignalList& list, const SignalCatalogs& catalogs, const analyzer::BoardCapabilities& board,
                  std::uint32_t numSamples, ListKind kind);

// Members firstBit .. lastBit of a bus signal (counted from its high end when it is reversed), grouped
// when more than one, inserted before `before` (at the end when null or not in the list). Returns the
// first member, or null when the range holds no bit.
SignalDef* InsertBusSignal(SignalList& list, const SignalDef* before, const BusSignal& busSignal,
                           int firstBit, int lastBit, std::uint32_t numSamples, std::uint32_t color,
                           std::int32_t radix, bool showValue);

// The members of a decoded signal (one per sample bit its patterns use that a bus signal holds),
// grouped under the entry's name and decoded at once. Returns the first member, or null when no bit of
// the entry is held by a bus signal.
SignalDef* InsertDecodedSignal(SignalList& list, const SignalDef* before, const SignalCatalogs& catalogs,
                               const DecodedSignal& decodedSignal, std::uint32_t numSamples,
                               std::uint32_t color, std::int32_t radix, bool showValue);

} // namespace signals
