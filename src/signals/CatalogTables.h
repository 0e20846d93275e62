#pragma once

#include "signals/BusKind.h"
#include "signals/CatalogTypes.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace signals {

// The compiled-in tables behind the signal catalogs, one set per bus kind, written in a compact text form
// that reads like the board documentation and is expanded into the stored records on first use.

// One bus signal. The first and last bit are written as the board documentation numbers them: a first bit
// above the last marks a signal whose bits run from the high sample bit down.
struct BusSignalText {
    const char* name;
    int firstBit;
    int lastBit;
    int sampleBit;
    std::uint32_t colour;
    std::array<int, 3> show; // Waveform, State, Pattern
};

// One named value of a decoded signal: one character per sample bit of the entry, highest sample bit
// first; '0', '1', or 'x' for don't care.
struct PatternText {
    const char* name;
    const char* values;
    int exclusion; // list kinds in which the value never matches
};

// One decoded signal. The sample bits are written as a list of bits and ranges ("64..71", "0..7,64..67",
// "93,95"). An entry has exactly one of: named values, a width template (a value-type entry whose one
// pattern is all zeros), or check-code messages (code n is named by message n and has the value n, the
// lowest sample bit least significant).
struct DecodedEntryText {
    const char* name;
    int decodeKind; // a DecodeKind, as the board documentation numbers it
    std::uint32_t colour;
    std::array<int, 3> show;
    const char* anchor; // "" for none
    int applicability;
    const char* bits;
    std::span<const PatternText> patterns;
    const char* widthTemplate = nullptr;
    std::span<const char* const> messages = {};
};

struct CatalogTables {
    std::span<const BusSignalText> busSignals;
    std::span<const DecodedEntryText> decodedSignals;
    // The check-code messages for the bus kind; message of code n at index n - 1.
    std::span<const char* const> checkMessages;
};

// Ends the sample-bit list of a stored decode record.
inline constexpr std::uint32_t kEndOfBits = 0xFFFFFFFF;

// One stored record of a decoded-signal table: a record with an empty bit list (only kEndOfBits) starts a
// new entry, each following record with bits adds one pattern to it. `values` runs parallel to `bits`
// (without the end mark) with 0, 1 or 3 per listed bit.
struct DecodeRecord {
    std::string name;
    DecodeKind decodeKind = DecodeKind::Name;
    std::uint32_t colour = 0;
    std::array<int, 3> show{};
    std::string anchor;
    int applicability = 0;
    int exclusion = 0;
    std::vector<std::uint32_t> bits;
    std::vector<std::uint8_t> values;

    bool StartsEntry() const { return bits.size() <= 1; }
};

const CatalogTables& PciTables();
const CatalogTables& VmeTables();
const CatalogTables& KestrelTables();
const CatalogTables& KiteTables();
const CatalogTables& ShrikeTables();
const CatalogTables& VsbTables();
const CatalogTables& TablesOf(BusKind kind);

// The decoded-signal table of the bus kind in its stored record form, expanded once.
const std::vector<DecodeRecord>& DecodeRecordsOf(BusKind kind);

// Expands the compact entries into stored records. Throws std::logic_error on a malformed entry (a value
// string whose length differs from the bit count, an unreadable bit list), which only a mistyped table
// can cause.
std::vector<DecodeRecord> ExpandDecodeRecords(std::span<const DecodedEntryText> entries);

// Sample bits of a bit list such as "0..7,64..67", in the order written.
std::vector<int> ParseBitList(const char* text);

// The VIGILOR message of a check code for the bus kind; empty for code 0, for codes beyond the table and for
// bus kinds that have no check codes.
std::string VigilorMessage(BusKind kind, int code);

} // namespace signals
