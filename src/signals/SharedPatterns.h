#pragma once

#include "signals/CatalogTables.h"

namespace signals {

// The VME address modifier codes, shared by every board that decodes AM.
inline constexpr PatternText kAddressModifierPatterns[] = {
    {"All", "xxxxxx", 3},
    {"A64 MBLT", "000000", 0},
    {"A64 STA", "000001", 0},
    {"A64 BLT", "000011", 0},
    {"A64 LCK", "000100", 0},
    {"A32 LCK", "000101", 0},
    {"A32 NON PRVL MBLT", "001000", 0},
    {"A32 NON PRVL DATA", "001001", 0},
    {"A32 NON PRVL PROG", "001010", 0},
    {"A32 NON PRVL BLT", "001011", 0},
    {"A32 SUPV MBLT", "001100", 0},
    {"A32 SUPV DATA", "001101", 0},
    {"A32 SUPV PROG", "001110", 0},
    {"A32 SUPV BLT", "001111", 0},
    {"USER DEF", "01xxxx", 0},
    {"2eVME/2eSST(6U)", "100000", 0},
    {"2eVME/2eSST(3U)", "100001", 0},
    {"A16 NON PRVL ACC", "101001", 0},
    {"A16 LCK", "101100", 0},
    {"A16 SUPV ACC", "101101", 0},
    {"CR/CSR", "101111", 0},
    {"A24 LCK", "110010", 0},
    {"A40 ACC", "110100", 0},
    {"A40 LCK", "110101", 0},
    {"A40 BLT", "110111", 0},
    {"A24 NON PRVL MBLT", "111000", 0},
    {"A24 NON PRVL DATA", "111001", 0},
    {"A24 NON PRVL PROG", "111010", 0},
    {"A24 NON PRVL BLT", "111011", 0},
    {"A24 SUPV MBLT", "111100", 0},
    {"A24 SUPV DATA", "111101", 0},
    {"A24 SUPV PROG", "111110", 0},
    {"A24 SUPV BLK", "111111", 0},
};

// The range comparator outcomes.
inline constexpr PatternText kComparePatterns[] = {
    {"=", "00", 0},
    {">", "01", 0},
    {"<", "10", 0},
    {"Any", "xx", 0},
};

// The anomaly flag.
inline constexpr PatternText kAnomalyPatterns[] = {
    {"None", "x", 0},
    {"Use Checklist", "1", 0},
};

// The decoded signals of the VME P2 and P0 connector boards (Kite, Shrike): their time columns only.
// name, decode kind, colour, Waveform/State/Pattern flags, anchor, applicability, sample bits, values
inline constexpr DecodedEntryText kConnectorDecodedSignals[] = {
    {"TIME", 4, 0, {0, 1, 2}, "CLK", 0, "110..127", {}, "000000"},
    {"DELTA", 5, 0, {2, 1, 2}, "CLK", 0, "100..101", {}, "DUMMY"},
    {"ACCUM", 17, 0, {2, 1, 2}, "CLK", 0, "100..101", {}, "DUMMY"},
    {"SAMPLE", 6, 0, {0, 0, 2}, "", 0, "110..111", {}, "DUMMY"},
};

} // namespace signals
