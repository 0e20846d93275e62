/*
 * Holds the constant rows that describe a VSB sample and hands them out as one set. The decoded
 * rows address the sample bits at which the bus rows place their lines, so both tables have to
 * change together; RANGE overlaps the first two bits of TIME.
 */
#include "signals/CatalogTables.h"
#include "signals/SharedPatterns.h"

// The catalogs of the VSB board.

namespace signals {
namespace {

// name, first bit, last bit, sample bit, colour, Waveform/State/Pattern flags
constexpr BusSignalText kBusSignals[] = {
    {"AD", 0, 63, 0, 0, {4, 4, 4}},     {"SPACE", 0, 1, 64, 0, {1, 1, 1}},
    {"SIZE", 0, 1, 66, 0, {1, 1, 1}},   {"WR", 0, 0, 68, 0, {1, 1, 1}},
    {"LOCK", 0, 0, 69, 0, {1, 1, 1}},   {"WAIT", 0, 0, 70, 0, {1, 1, 1}},
    {"AC", 0, 0, 71, 0, {1, 1, 1}},     {"PAS", 0, 0, 72, 0, {1, 1, 1}},
    {"ASACK", 0, 1, 73, 0, {1, 1, 1}},  {"ACK", 0, 0, 75, 0, {1, 1, 1}},
    {"ERR", 0, 0, 76, 0, {1, 1, 1}},    {"CACHE", 0, 0, 77, 0, {1, 1, 1}},
    {"IRQ", 0, 0, 78, 0, {1, 1, 1}},    {"DS", 0, 0, 79, 0, {1, 1, 1}},
    {"BREQ", 0, 0, 80, 0, {1, 1, 1}},   {"BGIN", 0, 0, 81, 0, {1, 1, 1}},
    {"BGOUT", 0, 0, 82, 0, {1, 1, 1}},  {"BUSY", 0, 0, 83, 0, {1, 1, 1}},
    {"GA", 0, 2, 84, 0, {1, 1, 1}},     {"CLK", 0, 0, 109, 0, {1, 1, 1}},
    {"TDI", 0, 0, 104, 0, {1, 1, 1}},   {"TDO", 0, 0, 105, 0, {1, 1, 1}},
    {"TCK", 0, 0, 106, 0, {1, 1, 1}},   {"TMS", 0, 0, 107, 0, {1, 1, 1}},
    {"TRST", 0, 0, 108, 0, {1, 1, 1}},  {"EXT", 0, 7, 96, 0, {1, 1, 1}},
    {"EXP", 0, 7, 136, 0, {1, 1, 1}},   {"ADR/DATA", 0, 0, 95, 0, {2, 2, 2}},
    {"RANGE", 0, 1, 110, 0, {2, 2, 2}}, {"TIME", 0, 17, 110, 0x00FF00, {6, 6, 2}},
};

// The COMMAND row reads bits 64..65 (SPACE) and 68 (WR), the highest bit being the leftmost
// character. "011" is thus WR 0 with SPACE 3, a system write, and "111" the matching read. SPACE 0
// has no row of its own and fits only "All".
constexpr PatternText kCommandPatterns[] = {
    {"All", "xxx", 3},    {"Sys Wr", "011", 0}, {"Sys Rd", "111", 0}, {"I/O Wr", "010", 0},
    {"I/O Rd", "110", 0}, {"Alt Wr", "001", 0}, {"Alt Rd", "101", 0},
};

// name, decode kind, colour, Waveform/State/Pattern flags, anchor, applicability, sample bits, values
constexpr DecodedEntryText kDecodedSignals[] = {
    {"COMMAND", 3, 0, {1, 1, 1}, "AD[63:0]", 0, "64..65,68", kCommandPatterns},
    {"ADDRESS32", 16, 0, {1, 1, 1}, "AD[63:0]", 0, "0..31", {}, "00000000"},
    {"DATA32", 15, 0, {1, 1, 1}, "AD[63:0]", 0, "32..63", {}, "00000000"},
    {"TIME", 4, 0, {0, 1, 2}, "AD[63:0]", 0, "110..127", {}, "000000"},
    {"DELTA", 5, 0, {2, 1, 2}, "AD[63:0]", 0, "100..101", {}, "DUMMY"},
    {"ACCUM", 17, 0, {2, 1, 2}, "AD[63:0]", 0, "100..101", {}, "DUMMY"},
    {"=<>", 0, 0, {2, 2, 1}, "AD[63:0]", 0, "110..111", kComparePatterns},
    {"SAMPLE", 6, 0, {0, 0, 2}, "", 0, "110..111", {}, "DUMMY"},
};

} // namespace

const CatalogTables& VsbTables() {
    // Static because a reference to it is returned. The empty third member means that this board
    // has no protocol-check messages.
    static constexpr CatalogTables tables{kBusSignals, kDecodedSignals, {}};
    return tables;
}

} // namespace signals
