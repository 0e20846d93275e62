/*
 * Constant catalog text for the PCI and PCI-X boards, bundled by PciTables into one object. The
 * bus-signal table lays the lines out on the sample bits, and the decoded table selects bits from
 * the same layout, so moving a line means changing both: COMMAND reads 64..71, the bits of C/BE.
 * Decoded rows point at the pattern and message arrays, which therefore stand above them. Their
 * anchors are texts that BuildDefault compares with names in the list, so "C/BE[7:0]" depends on
 * the width given to C/BE. Conventional and PCI-X variants of a column are separate rows with
 * different applicability numbers.
 */
#include "signals/CatalogTables.h"
#include "signals/SharedPatterns.h"

// The catalogs of the PCI and PCI-X boards: the bus lines of both bus widths, the command, address, data
// and PCI-X attribute columns, and the PCI protocol-check messages.

namespace signals {
namespace {

// name, first bit, last bit, sample bit, colour, Waveform/State/Pattern flags
constexpr BusSignalText kBusSignals[] = {
    {"AD", 0, 63, 0, 0, {1, 1, 1}},
    {"C/BE", 0, 7, 64, 0, {1, 1, 1}},
    {"PAR", 0, 0, 86, 0, {1, 1, 1}},
    {"PAR64", 0, 0, 87, 0, {1, 1, 1}},
    {"FRAME", 0, 0, 72, 0, {1, 1, 1}},
    {"IRDY", 0, 0, 74, 0, {1, 1, 1}},
    {"TRDY", 0, 0, 73, 0, {1, 1, 1}},
    {"DEVSEL", 0, 0, 76, 0, {1, 1, 1}},
    {"REQ64", 0, 0, 84, 0, {1, 1, 1}},
    {"ACK64", 0, 0, 85, 0, {1, 1, 1}},
    {"CLK", 0, 0, 109, 0, {1, 1, 1}},
    {"RST", 0, 0, 79, 0, {1, 1, 1}},
    {"PERR", 0, 0, 80, 0, {1, 1, 1}},
    {"SERR", 0, 0, 81, 0, {1, 1, 1}},
    {"TDI", 0, 0, 104, 0, {1, 1, 1}},
    {"TDO", 0, 0, 105, 0, {1, 1, 1}},
    {"TCK", 0, 0, 106, 0, {1, 1, 1}},
    {"TMS", 0, 0, 107, 0, {1, 1, 1}},
    {"TRST", 0, 0, 108, 0, {1, 1, 1}},
    {"IDSEL", 0, 0, 77, 0, {1, 1, 1}},
    {"BSTOP", 0, 0, 75, 0, {1, 1, 1}},
    {"BLOCK", 0, 0, 78, 0, {1, 1, 1}},
    {"REQ", 0, 0, 82, 0, {1, 1, 1}},
    {"GNT", 0, 0, 83, 0, {1, 1, 1}},
    {"SBO", 0, 0, 93, 0, {2, 2, 2}},
    {"SDONE", 0, 0, 92, 0, {2, 2, 2}},
    {"INTA", 0, 0, 88, 0, {1, 1, 1}},
    {"INTB", 0, 0, 89, 0, {1, 1, 1}},
    {"INTC", 0, 0, 90, 0, {1, 1, 1}},
    {"INTD", 0, 0, 91, 0, {1, 1, 1}},
    {"EXT", 0, 7, 96, 0, {1, 1, 1}},
    {"ADR/DATA", 0, 0, 95, 0, {2, 2, 2}},
    {"RANGE", 0, 1, 110, 0, {2, 2, 2}},
    {"ANOMALY", 0, 0, 94, 0, {2, 2, 2}},
    {"VIGILOR", 0, 7, 128, 0x0000FF, {2, 2, 2}},
    {"TIME", 0, 17, 110, 0x00FF00, {6, 6, 2}},
};

// Eight characters for sample bits 64..71, highest bit first: the right half is C/BE[3:0], the
// left half C/BE[7:4], and x accepts either level. In a dual address cycle C/BE[3:0] carries 1101
// and the real command is on C/BE[7:4], so 01101101 is DAC-Mem Rd. Rows overlap: xxxx0111 is
// covered by Mem Wr, Mem and All, so a match alone does not single out a row. Rows that span
// several commands have 3 as their last number, rows for one command 0. The codes 0100, 0101, 1000
// and 1001, reserved in conventional PCI, match nothing but All.
constexpr PatternText kCommandPatterns[] = {
    {"All", "xxxxxxxx", 3},
    {"Int Ack", "xxxx0000", 0},
    {"Spc Cyc", "xxxx0001", 0},
    {"I/O", "xxxx001x", 3},
    {"I/O Rd", "xxxx0010", 0},
    {"I/O Wr", "xxxx0011", 0},
    {"Mem", "xxxx011x", 3},
    {"Mem Rd", "xxxx0110", 0},
    {"Mem Wr", "xxxx0111", 0},
    {"Cfg", "xxxx101x", 3},
    {"Cfg Rd", "xxxx1010", 0},
    {"Cfg Wr", "xxxx1011", 0},
    {"Mem Rd Mult", "xxxx1100", 0},
    {"Mem Rd Line", "xxxx1110", 0},
    {"Mem Wr & Inv", "xxxx1111", 0},
    {"DAC-Int Ack", "00001101", 0},
    {"DAC-Spc Cyc", "00011101", 0},
    {"DAC-I/O", "001x1101", 3},
    {"DAC-I/O Rd", "00101101", 0},
    {"DAC-I/O Wr", "00111101", 0},
    {"DAC-Mem", "011x1101", 3},
    {"DAC-Mem Rd", "01101101", 0},
    {"DAC-Mem Wr", "01111101", 0},
    {"DAC-Cfg", "101x1101", 3},
    {"DAC-Cfg Rd", "10101101", 0},
    {"DAC-Cfg Wr", "10111101", 0},
    {"DAC-Mem Rd Mult", "11001101", 0},
    {"DAC-Mem Wr & Inv", "11111101", 0},
};

// Same bit layout as the conventional table, but several codes change their meaning: 1100 is Split
// Cmpl here and Mem Rd Mult there, 0110 is Mem Rd DW, and 1000 and 1001, unnamed there, are block
// transfers. The decoded table gives each of the two lists its own row over the same bits 64..71,
// with applicability 3 for this one and 4 for the other, so a board's columns depend on choosing
// the right list. Names repeat: Mem Rd Blk stands for both 1000 and 1110, and Mem Wr Blk for 1001
// and 1111, so a name does not lead back to a single bit pattern.
constexpr PatternText kCommandPciXPatterns[] = {
    {"All", "xxxxxxxx", 3},         {"Int Ack", "xxxx0000", 0},        {"Spc Cyc", "xxxx0001", 0},
    {"I/O", "xxxx001x", 3},         {"I/O Rd", "xxxx0010", 0},         {"I/O Wr", "xxxx0011", 0},
    {"Mem", "xxxx011x", 3},         {"Mem Rd DW", "xxxx0110", 0},      {"Mem Wr", "xxxx0111", 0},
    {"Mem Rd Blk", "xxxx1000", 0},  {"Mem Wr Blk", "xxxx1001", 0},     {"Cfg", "xxxx101x", 3},
    {"Cfg Rd", "xxxx1010", 0},      {"Cfg Wr", "xxxx1011", 0},         {"Split Cmpl", "xxxx1100", 0},
    {"Mem Rd Blk", "xxxx1110", 0},  {"Mem Wr Blk", "xxxx1111", 0},     {"DAC-Int Ack", "00001101", 0},
    {"DAC-Spc Cyc", "00011101", 0}, {"DAC-I/O", "001x1101", 3},        {"DAC-I/O Rd", "00101101", 0},
    {"DAC-I/O Wr", "00111101", 0},  {"DAC-Mem", "011x1101", 3},        {"DAC-Mem Rd", "01101101", 0},
    {"DAC-Mem Wr", "01111101", 0},  {"DAC-Cfg", "101x1101", 3},        {"DAC-Cfg Rd", "10101101", 0},
    {"DAC-Cfg Wr", "10111101", 0},  {"DAC-Mem Rd Blk", "11001101", 0}, {"DAC-Mem Wr Blk", "11111101", 0},
};

// One character for sample bit 95, the ADR/DATA line: 1 in an address phase, 0 in a data phase.
// Its decoded row has kind 0, so the views show the name of the matching pattern and not the bit.
// Both accepts either level and so overlaps the other two rows; a sample with bit 95 set fits
// Address and Both. It stands last, whereas the command lists begin with their catch-all, and its
// last number is 0 where theirs is 3. This list belongs to the row with applicability 4; the PCI-X
// row uses the list with attribute phases.
constexpr PatternText kAdrDataPatterns[] = {
    {"Address", "1", 0},
    {"Data", "0", 0},
    {"Both", "x", 0},
};

// Two characters for sample bits 93 and 95, higher bit first, so the left one is bit 95 with the
// same meaning as in the two-phase list. The right one, bit 93, marks an attribute phase and
// overrides the other, which is why Atr has x on the left. Address and Data must both ask for 0 on
// the right, or an attribute phase would match them as well. The first three rows thus divide the
// four combinations without overlap: 10 is Address, 00 is Data, and 01 and 11 are Atr. All covers
// every combination.
constexpr PatternText kAdrAtrDataPatterns[] = {
    {"Address", "10", 0},
    {"Data", "00", 0},
    {"Atr", "x1", 0},
    {"All", "xx", 0},
};

// The position of a text is its identity: the numbers at the line ends count from 1, so Target
// Retry, number 112, is at index 111. The reserved entries 102 to 111 hold their places so that
// the last three keep their numbers; removing or inserting a line renumbers all that follow. Byte
// lanes run in rising order within their blocks, so AD[23:16], lane 2, is 52 for the address
// phase, 60 for the data phase and 72 for the clock timing. The VIGILOR row uses this array over
// sample bits 128..135, eight bits that can hold values beyond the last entry.
constexpr const char* kCheckMessages[] = {
    "FRAME deasserted before IRDY asserted",                             // 1
    "FRAME asserted without IRDY or TRDY",                               // 2
    "FRAME not deasserted within 3 clocks after STOP",                   // 3
    "No FRAME within 16 clocks from GNT",                                // 4
    "No IRDY after FRAME asserted",                                      // 5
    "No IRDY within 8 clocks from FRAME",                                // 6
    "Invalid Command on CB/E[3:0]",                                      // 7
    "Invalid Command on CB/E[7:4] during DAC cycle",                     // 8
    "IRDY asserted during turnaround cycle",                             // 9
    "Address PAR error",                                                 // 10
    "Improper Master Abort - IRDY deasserted before TRDY/STOP asserted", // 11
    "FRAME asserted before GNT",                                         // 12
    "FRAME and IRDY high when STOP is asserted",                         // 13
    "Lock not released",                                                 // 14
    "LOCK asserted after target abort",                                  // 15
    "IRDY asserted when FRAME deasserted",                               // 16
    "TRDY asserted before DEVSEL",                                       // 17
    "LOCK asserted during address phase",                                // 18
    "AD[1:0] not 0 during MWI cycle",                                    // 19
    "Master Abort during  DEVSEL",                                       // 20
    "FRAME deasserted after DAC cycle",                                  // 21
    "Address does not match Byte Enables",                               // 22
    "No TRDY or STOP within 16 clocks from initial data phase",          // 23
    "No TRDY within 8 clocks after initial data phase",                  // 24
    "DEVSEL deassserted before tranasction complete",                    // 25
    "STOP not deasserted after FRAME deasserted",                        // 26
    "STOP not asserted when FRAME asserted",                             // 27
    "No target turnaround",                                              // 28
    "STOP deasserted with FRAME deasserted",                             // 29
    "TRDY asserted during  target abort",                                // 30
    "IRDY asserted before DEVSEL",                                       // 31
    "STOP asserted before DEVSEL",                                       // 32
    "Target responding to invalid command",                              // 33
    "Target response before DEVSEL",                                     // 34
    "Data PAR error",                                                    // 35
    "Address PAR64 error",                                               // 36
    "Data PAR64 error",                                                  // 37
    "No PERR after parity error",                                        // 38
    "PERR asserted during special cycle",                                // 39
    "PERR asserted during address cycle",                                // 40
    "Maximum write completion time exceeded",                            // 41
    "REQ to GNT time > 15 clocks",                                       // 42
    "REQ to GNT time > 30 clocks",                                       // 43
    "REQ to GNT time > 45 clocks",                                       // 44
    "REQ to GNT time > 60 clocks",                                       // 45
    "REQ to GNT time > 90 clocks",                                       // 46
    "Improper fast back-back cycle",                                     // 47
    "REQ64 not asserted with FRAME",                                     // 48
    "ACK64 not asserted with DEVSEL",                                    // 49
    "AD[7:0] Unstable during address phase",                             // 50
    "AD[15:8] Unstable during address phase",                            // 51
    "AD[23:16] Unstable during address phase",                           // 52
    "AD[31:24] Unstable during address phase",                           // 53
    "AD[39:32] Unstable during address phase",                           // 54
    "AD[47:40] Unstable during address phase",                           // 55
    "AD[55:48] Unstable during address phase",                           // 56
    "AD[63:56] Unstable during address phase",                           // 57
    "AD[7:0] Unstable during data phase",                                // 58
    "AD[15:8] Unstable during data phase",                               // 59
    "AD[23:16] Unstable during data phase",                              // 60
    "AD[31:24] Unstable during data phase",                              // 61
    "AD[39:32] Unstable during data phase",                              // 62
    "AD[47:40] Unstable during data phase",                              // 63
    "AD[55:48] Unstable during data phase",                              // 64
    "AD[63:56] Unstable during data phase",                              // 65
    "CBE[3:0] Unstable during address phase",                            // 66
    "CBE[7:4] Unstable during address phase",                            // 67
    "CBE[3:0] Unstable during data phase",                               // 68
    "CBE[7:4] Unstable during data phase",                               // 69
    "AD[7:0] not valid within 12ns of clock",                            // 70
    "AD[15:8] not valid within 12ns of clock",                           // 71
    "AD[23:16] not valid within 12ns of clock",                          // 72
    "AD[31:24] not valid within 12ns of clock",                          // 73
    "AD[39:32] not valid within 12ns of clock",                          // 74
    "AD[47:40] not valid within 12ns of clock",                          // 75
    "AD[55:48] not valid within 12ns of clock",                          // 76
    "AD[63:56] not valid within 12ns of clock",                          // 77
    "CBE[3:0] not valid within 12ns of clock",                           // 78
    "CBE[7:4] not valid within 12ns of clock",                           // 79
    "DEVSEL not valid within 12ns of clock",                             // 80
    "FRAME not valid within 12ns of clock",                              // 81
    "IRDY not valid within 12ns of clock",                               // 82
    "TRDY not valid within 12ns of clock",                               // 83
    "LOCK not valid within 12ns of clock",                               // 84
    "STOP not valid within 12ns of clock",                               // 85
    "REQ64 not valid within 12ns of clock",                              // 86
    "ACK64 not valid within 12ns of clock",                              // 87
    "PERR not valid within 12ns of clock",                               // 88
    "PAR not valid within 12ns of clock",                                // 89
    "PAR64 not valid within 12ns of clock",                              // 90
    "CLK Period < 15ns  (66 Mhz system)",                                // 91
    "CLK Period < 30ns  (33 Mhz system)",                                // 92
    "CLK High < 6ns  (66 Mhz system)",                                   // 93
    "CLK Low < 6ns  (66 Mhz system)",                                    // 94
    "CLK High < 11ns  (33 Mhz system)",                                  // 95
    "CLK Low < 11ns  (33 Mhz system)",                                   // 96
    "Gliches on CLK",                                                    // 97
    "RESET high to first Configuration access invalid",                  // 98
    "RESET high to first FRAME active invalid",                          // 99
    "RESET to REQ64 time invalid",                                       // 100
    "Gliches on RESET",                                                  // 101
    "Reserved (102)",                                                    // 102
    "Reserved (103)",                                                    // 103
    "Reserved (104)",                                                    // 104
    "Reserved (105)",                                                    // 105
    "Reserved (106)",                                                    // 106
    "Reserved (107)",                                                    // 107
    "Reserved (108)",                                                    // 108
    "Reserved (109)",                                                    // 109
    "Reserved (110)",                                                    // 110
    "Reserved (111)",                                                    // 111
    "Target Retry",                                                      // 112
    "Target Disconnect",                                                 // 113
    "Target Abort",                                                      // 114
};

// name, decode kind, colour, Waveform/State/Pattern flags, anchor, applicability, sample bits, values
constexpr DecodedEntryText kDecodedSignals[] = {
    {"COMMAND", 3, 0, {1, 1, 1}, "AD[63:0]", 4, "64..71", kCommandPatterns},
    {"COMMAND(PCI-X)", 3, 0, {1, 1, 1}, "AD[63:0]", 3, "64..71", kCommandPciXPatterns},
    {"ADDRESS32", 2, 0, {1, 1, 2}, "AD[63:0]", 1, "0..31", {}, "00000000"},
    {"DATA32", 1, 0, {1, 1, 2}, "AD[63:0]", 1, "0..31", {}, "00000000"},
    {"ADDRESS64", 2, 0, {1, 1, 2}, "AD[63:0]", 2, "0..63", {}, "00000000 00000000"},
    {"ADR64(PCI-X)", 2, 0, {1, 1, 2}, "AD[63:0]", 3, "0..63", {}, "00000000 00000000"},
    {"DATA64", 1, 0, {1, 1, 2}, "AD[63:0]", 2, "0..63", {}, "00000000 00000000"},
    {"DATA64(PCI-X)", 1, 0, {1, 1, 2}, "AD[63:0]", 3, "0..63", {}, "00000000 00000000"},
    {"ATTRIBUTE", 11, 0, {1, 1, 2}, "AD[63:0]", 3, "0..31", {}, "00000000"},
    {"TAG(PCI-X)", 7, 0, {1, 1, 1}, "AD[63:0]", 3, "24..28", {}, "00"},
    {"BUS#(PCI-X)", 8, 0, {1, 1, 1}, "AD[63:0]", 3, "16..23", {}, "00"},
    {"DEVICE#(PCI-X)", 9, 0, {1, 1, 1}, "AD[63:0]", 3, "11..15", {}, "00"},
    {"FUNCTION#(PCI-X)", 9, 0, {1, 1, 1}, "AD[63:0]", 3, "8..10", {}, "00"},
    {"BYTE CNT(PCI-X)", 10, 0, {1, 1, 1}, "AD[63:0]", 3, "0..7,64..67", {}, "000"},
    {"TIME", 4, 0, {0, 1, 2}, "AD[63:0]", 0, "110..127", {}, "000000"},
    {"DELTA", 5, 0, {2, 1, 2}, "AD[63:0]", 0, "100..101", {}, "DUMMY"},
    {"ACCUM", 17, 0, {2, 1, 2}, "AD[63:0]", 0, "100..101", {}, "DUMMY"},
    {"VIGILOR", 0, 0, {0, 1, 2}, "AD[63:0]", 0, "128..135", {}, nullptr, kCheckMessages},
    {"ADR/DATA", 0, 0, {2, 2, 1}, "AD[63:0]", 4, "95", kAdrDataPatterns},
    {"ADR/ATR/DATA", 0, 0, {2, 2, 1}, "AD[63:0]", 3, "93,95", kAdrAtrDataPatterns},
    {"=<>", 0, 0, {2, 2, 1}, "AD[63:0]", 0, "110..111", kComparePatterns},
    {"ANOMALY", 0, 0, {2, 2, 1}, "C/BE[7:0]", 0, "94", kAnomalyPatterns},
    {"SAMPLE", 6, 0, {0, 0, 2}, "", 0, "110..111", {}, "DUMMY"},
};

} // namespace

// The way into these tables from outside, as the arrays themselves have internal linkage. Each
// call returns the same object, which lives until the program ends, so a caller may keep the
// reference but cannot change the tables through it. The Kestrel board has a function of the same
// form, with an empty third part in place of the messages.
const CatalogTables& PciTables() {
    // Being constexpr, the object is built at compile time: it does not depend on the order in
    // which other static objects are initialised, and a row that is not a constant expression
    // stops the build. The initialisers go by position, bus signals, decoded signals, then check
    // messages, so they must follow the member order of CatalogTables. The message array appears
    // here as well as in the VIGILOR row, so both see the same texts and numbering.
    static constexpr CatalogTables tables{kBusSignals, kDecodedSignals, kCheckMessages};
    return tables;
}

} // namespace signals
