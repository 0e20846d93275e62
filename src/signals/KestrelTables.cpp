#include "signals/CatalogTables.h"
#include "signals/SharedPatterns.h"

// The catalogs of the Kestrel VME board, which maps the VME lines onto the sample bits its own way and
// has no protocol checker.

namespace signals {
namespace {

// name, first bit, last bit, sample bit, colour, Waveform/State/Pattern flags
constexpr BusSignalText kBusSignals[] = {
    {"AD", 0, 63, 0, 0, {1, 1, 1}},
    {"AM", 0, 5, 88, 0, {1, 1, 1}},
    {"SYSRESET", 0, 0, 64, 0, {1, 1, 1}},
    {"BR", 0, 3, 65, 0, {1, 1, 1}},
    {"BBSY", 0, 0, 69, 0, {1, 1, 1}},
    {"BERR", 0, 0, 70, 0, {1, 1, 1}},
    {"DTACK", 0, 0, 71, 0, {1, 1, 1}},
    {"IRQ", 0, 6, 72, 0, {1, 1, 1}},
    {"IACK", 0, 0, 79, 0, {1, 1, 1}},
    {"BG", 3, 0, 80, 0, {1, 1, 1}},
    {"BCLR", 0, 0, 84, 0, {1, 1, 1}},
    {"DS", 0, 1, 85, 0, {1, 1, 1}},
    {"IACKI", 0, 0, 87, 0, {1, 1, 1}},
    {"AS", 0, 0, 96, 0, {1, 1, 1}},
    {"WRITE", 0, 0, 97, 0, {1, 1, 1}},
    {"LWORD", 0, 0, 98, 0, {1, 1, 1}},
    {"EXT", 0, 3, 100, 0, {1, 1, 1}},
    {"RETRY", 0, 0, 104, 0, {1, 1, 1}},
    {"RESP", 0, 0, 105, 0, {1, 1, 1}},
    {"FAIL", 0, 0, 106, 0, {1, 1, 1}},
    {"ACFAIL", 0, 0, 107, 0, {1, 1, 1}},
    {"CLK", 0, 0, 109, 0, {1, 1, 1}},
    {"ARANGE", 0, 1, 110, 0, {2, 2, 2}},
    {"DRANGE", 0, 1, 118, 0, {2, 2, 2}},
    {"TIME", 0, 17, 110, 0x00FF00, {6, 6, 2}},
};

constexpr PatternText kCommandPatterns[] = {
    {"Read", "1", 0},
    {"Write", "0", 0},
    {"All", "x", 3},
};

// name, decode kind, colour, Waveform/State/Pattern flags, anchor, applicability, sample bits, values
constexpr DecodedEntryText kDecodedSignals[] = {
    {"COMMAND", 3, 0, {1, 1, 1}, "AD[63:0]", 0, "97", kCommandPatterns},
    {"ADDRESS32", 14, 0, {1, 1, 1}, "AD[63:0]", 0, "0..31", {}, "00000000"},
    {"DATA32", 13, 0, {1, 1, 1}, "AD[63:0]", 0, "32..63", {}, "00000000"},
    {"ADDRESS64", 2, 0, {1, 1, 2}, "AD[63:0]", 2, "0..63", {}, "00000000 00000000"},
    {"DATA64", 1, 0, {1, 1, 2}, "AD[63:0]", 2, "0..63", {}, "00000000 00000000"},
    {"AM", 3, 0, {1, 1, 1}, "AD[63:0]", 0, "88..93", kAddressModifierPatterns},
    {"TIME", 4, 0, {0, 1, 2}, "AD[63:0]", 0, "110..127", {}, "000000"},
    {"DELTA", 5, 0, {2, 1, 2}, "AD[63:0]", 0, "100..101", {}, "DUMMY"},
    {"ACCUM", 17, 0, {2, 1, 2}, "AD[63:0]", 0, "100..101", {}, "DUMMY"},
    {"=<>", 0, 0, {2, 2, 1}, "DATA32", 0, "110..111", kComparePatterns},
    {"=<>", 0, 0, {2, 2, 1}, "AM", 0, "118..119", kComparePatterns},
    {"SAMPLE", 6, 0, {0, 0, 2}, "", 0, "110..111", {}, "DUMMY"},
};

} // namespace

const CatalogTables& KestrelTables() {
    static constexpr CatalogTables tables{kBusSignals, kDecodedSignals, {}};
    return tables;
}

} // namespace signals
