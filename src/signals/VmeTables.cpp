/*
 * Holds the constant rows that describe a VME sample and hands them out as one set. A bus row
 * places a line in the sample by its sample bit: AM, bits 0 to 5 from 64, fills bits 64..69, and
 * the decoded AM row reads those same bits, so moving a line means changing both tables. Some bits
 * appear under several names: ANOMALY shares bit 109 with CLK, and ARANGE and DRANGE lie inside
 * the bits of TIME. The anchor column spells a bus row with its range, as "AM[5:0]", or names a
 * decoded row such as ADDRESS32.
 */
#include "signals/CatalogTables.h"
#include "signals/SharedPatterns.h"

// The catalogs of the VME boards (VME, 2eVME and 2eSST): the bus lines, cycle type, address modifier,
// address and data columns, and the VME protocol-check messages.

namespace signals {
namespace {

// name, first bit, last bit, sample bit, colour, Waveform/State/Pattern flags
constexpr BusSignalText kBusSignals[] = {
    {"AD", 0, 63, 0, 0, {4, 4, 4}},
    {"AM", 0, 5, 64, 0, {1, 1, 1}},
    {"AS", 0, 0, 72, 0, {1, 1, 1}},
    {"DS", 0, 1, 73, 0, {1, 1, 1}},
    {"LWORD", 0, 0, 77, 0, {1, 1, 1}},
    {"DTACK", 0, 0, 75, 0, {1, 1, 1}},
    {"BERR", 0, 0, 76, 0, {1, 1, 1}},
    {"WRITE", 0, 0, 78, 0, {1, 1, 1}},
    {"IACK", 0, 0, 95, 0, {1, 1, 1}},
    {"IACKI", 0, 0, 108, 0, {1, 1, 1}},
    {"IRQ", 0, 6, 88, 0, {1, 1, 1}},
    {"BR", 0, 3, 80, 0, {1, 1, 1}},
    {"BG", 0, 3, 84, 0, {1, 1, 1}},
    {"BBSY", 0, 0, 70, 0, {1, 1, 1}},
    {"BCLR", 0, 0, 71, 0, {1, 1, 1}},
    {"SYSRESET", 0, 0, 79, 0, {1, 1, 1}},
    {"RETRY", 0, 0, 104, 0, {1, 1, 1}},
    {"RESP", 0, 0, 105, 0, {1, 1, 1}},
    {"FAIL", 0, 0, 106, 0, {1, 1, 1}},
    {"ACFAIL", 0, 0, 107, 0, {1, 1, 1}},
    {"CLK", 0, 0, 109, 0, {1, 1, 1}},
    {"EXT", 0, 7, 96, 0, {1, 1, 1}},
    {"ARANGE", 0, 1, 110, 0, {2, 2, 2}},
    {"DRANGE", 0, 1, 118, 0, {2, 2, 2}},
    {"ANOMALY", 0, 0, 109, 0, {2, 2, 2}},
    {"TIME", 0, 17, 110, 0x00FF00, {6, 6, 2}},
    {"VIGILOR", 0, 7, 128, 0x0000FF, {2, 2, 2}},
};

// The COMMAND row applies these patterns to sample bits 78 (WRITE) and 95 (IACK). The leftmost
// character belongs to the higher bit, so "10" means IACK high and WRITE low, a write, since both
// lines are active low on the VME bus. With IACK low the cycle is an interrupt acknowledge
// whatever WRITE is, hence the x. The first three rows cover the four bit combinations without
// overlap, while "All" fits each of them. "All" stands last here but first in the VSB table, so a
// row index does not carry over between the boards.
constexpr PatternText kCommandPatterns[] = {
    {"Read", "11", 0},
    {"Write", "10", 0},
    {"Interrupt", "0x", 0},
    {"All", "xx", 3},
};

// The position of a text is its identity: the trailing numbers count from 1, so message n sits at
// index n - 1, and message 16 is element 15. Inserting or removing a line in the middle renumbers
// all that follow, so the order has to be kept. Some wordings occur twice, once for data cycles
// and once for interrupt acknowledge cycles; messages 16 and 47 differ only in the rule number in
// brackets, (2.29) against (4.17), so that number must stay in the text. The VIGILOR row of the
// decoded table refers to this same array.
constexpr const char* kCheckMessages[] = {
    "Illegal Combination of DS[1:0]*, A1 and LWORD* (2.10a)",                // 1
    "Use of reserved Address Modifiers (2.30)",                              // 2
    "BLT cycle crossing 256 byte boundary (2.12a)",                          // 3
    "MBLT cycle crossing 2048 byte boundary (2.78)",                         // 4
    "BLT cycle mixing data widths (2.79)",                                   // 5
    "BLT cycle using unaligned transfers (2.80)",                            // 6
    "LOCK* stays asserted after master released (2.82)",                     // 7
    "BBSY* stays asserted after last locked transfer (2.83)",                // 8
    "Lock Command not terminated (2.84)",                                    // 9
    "Retry during data phase (2.91)",                                        // 10
    "Both DTACK* and BERR*  active (2.13a)",                                 // 11
    "Data bus driven before end of previous cycle (2.14a)",                  // 12
    "Data not maintained until DS* goes high (2.16)",                        // 13
    "DS* driven high before acknowledge (2.17a)",                            // 14
    "Bus driven before AS* inactive (2.27)",                                 // 15
    "AS* driven low before AS* is inactive for 60ns (2.29)",                 // 16
    "AS* driven low before IACK* is inactive for 35ns (2.30)",               // 17
    "DSA* low before DTACK* and BERR* are high (2.35)",                      // 18
    "DSA* low before AS* is low (2.36)",                                     // 19
    "DSA* low before both DS0* and DS1* are high for 40 ns (2.37)",          // 20
    "DSA* low before WRITE* is valid for 35 ns (2.38)",                      // 21
    "Address invalid before DTACK* or BERR* (2.40)",                         // 22
    "Address invalid for RMW cycle before second DTACK* or BERR* (2.41)",    // 23
    "Address Modifier invalid before last DTACK* or BERR* (2.42)",           // 24
    "Address changed before 40ns after AS* low (2.43)",                      // 25
    "AS* held low less then 40ns (2.45)",                                    // 26
    "DSA* not held low until falling edge of DTACK*, RETRY*, BERR* (2.46a)", // 27
    "Data changed before DTACK*, RETRY* or BERR* (2.48)",                    // 28
    "WRITE* level changed before DSB* is high for 10ns (2.49)",              // 29
    "DS[1:0] not high within 200ns of RETRY* (2.95)",                        // 30
    "DTACK* or BERR* driven low before 30ns after DSA* goes low (2.55)",     // 31
    "DTACK* driven before 30ns after first falling edge of DSA* (2.97)",     // 32
    "Data changed before DSA* goes high (2.56a)",                            // 33
    "DTACK* or BERR* goes high before both DS0* and DS1* are high (2.57)",   // 34
    "RETRY* goes low before 30ns after DSA* goes low (2.99)",                // 35
    "RETRY* goes low before 30ns after falling edge of DSA* (2.100)",        // 36
    "DTACK* or BERR* driven low before 225ns after RETRY* is low (2.101)",   // 37
    "RETRY* goes high before both DS1* and DS0* are high (2.103)",           // 38
    "RETRY* not high after both DS1* and DS0* are high for 30ns (2.104)",    // 39
    "New Bus Grant before rising edge of BBSY* (3.6)",                       // 40
    "BGIN*[3:0] driven low before BBSY* is high for 40ns (3.15)",            // 41
    "BBSY* low for less then 90ns (3.7)",                                    // 42
    "BBSY* low less then 30ns after release of bus request (3.9)",           // 43
    "BBSY* goes high before bus grant goes high (3.10)",                     // 44
    "Bus request withdrawn less then 50ns after BBSY* goes low (3.11)",      // 45
    "IACK* driven before AS* goes high (4.15)",                              // 46
    "AS* driven low before AS* is inactive for 60ns (4.17)",                 // 47
    "AS* driven low before IACK* is active for 35ns (4.18)",                 // 48
    "AS* high for less then 40ns between consecutive INTA cycles (4.19)",    // 49
    "DSA* low before DTACK* and BERR* are high (4.20)",                      // 50
    "DSA* low before AS* is low (4.21)",                                     // 51
    "DSA* low before both DS0* and DS1* are high for 40 ns (4.22)",          // 52
    "DSA* low before WRITE* is valid for 35 ns (4.23)",                      // 53
    "DSB* low more then 10ns after DSA* is low (4.24)",                      // 54
    "Interrupt Acknowledge code valid until falling edge of DTACK* (4.25)",  // 55
    "IACK* goes high before falling edge of DTACK* or BERR* (4.26)",         // 56
    "AS* goes high before DTACK* or BERR* goes low (4.27)",                  // 57
    "AS* held low less then 40ns (4.28)",                                    // 58
    "DSA* driven high before DTACK* or BERR* go low (4.29)",                 // 59
    "DSB* driven high before DTACK* or BERR* go low (4.30)",                 // 60
    "WRITE* high for less then 10ns after data strobes are high (4.31)",     // 61
    "DTACK* or BERR* driven low before 30ns after DSA* goes low (4.37)",     // 62
    "Data changed before DSA* goes high (4.38)",                             // 63
    "DTACK* or BERR* goes high before both DS0* and DS1* are high (4.39)",   // 64
    "SYSRESET* not held for 200ms (5.2)",                                    // 65
    "No SYSCLK when  SYSRESET* is low (5.3)",                                // 66
    "No data acknowledge",                                                   // 67
};

// name, decode kind, colour, Waveform/State/Pattern flags, anchor, applicability, sample bits, values
constexpr DecodedEntryText kDecodedSignals[] = {
    {"COMMAND", 3, 0, {1, 1, 1}, "AM[5:0]", 0, "78,95", kCommandPatterns},
    {"ADDRESS32", 14, 0, {1, 1, 1}, "AM[5:0]", 0, "0..31", {}, "00000000"},
    {"DATA32", 13, 0, {1, 1, 1}, "AM[5:0]", 0, "32..63", {}, "00000000"},
    {"ADDRESS64", 2, 0, {1, 1, 2}, "AM[5:0]", 2, "0..63", {}, "00000000 00000000"},
    {"DATA64", 1, 0, {1, 1, 2}, "AM[5:0]", 2, "0..63", {}, "00000000 00000000"},
    {"AM", 3, 0, {1, 1, 1}, "AM[5:0]", 0, "64..69", kAddressModifierPatterns},
    {"TIME", 4, 0, {0, 1, 2}, "AM[5:0]", 0, "110..127", {}, "000000"},
    {"DELTA", 5, 0, {2, 1, 2}, "AM[5:0]", 0, "100..101", {}, "DUMMY"},
    {"ACCUM", 17, 0, {2, 1, 2}, "AM[5:0]", 0, "100..101", {}, "DUMMY"},
    {"VIGILOR", 0, 0, {0, 1, 2}, "AM[5:0]", 0, "128..135", {}, nullptr, kCheckMessages},
    {"=<>", 0, 0, {2, 2, 1}, "ADDRESS32", 0, "110..111", kComparePatterns},
    {"=<>", 0, 0, {2, 2, 1}, "DATA32", 0, "118..119", kComparePatterns},
    {"ANOMALY", 0, 0, {2, 2, 1}, "AM[5:0]", 0, "109", kAnomalyPatterns},
    {"SAMPLE", 6, 0, {0, 0, 2}, "", 0, "110..111", {}, "DUMMY"},
};

} // namespace

// Gives out a reference to one constant set that lives until the program ends, so a caller may
// keep the reference and has nothing to free. The set is fixed at compile time, which makes the
// call independent of the order in which other static objects are initialised.
const CatalogTables& VmeTables() {
    // The local has to be static because a reference to it is returned. The initialisers go by
    // position: bus rows, decoded rows, check messages. The message array is named both here and
    // in the VIGILOR row, so one edit reaches both uses.
    static constexpr CatalogTables tables{kBusSignals, kDecodedSignals, kCheckMessages};
    return tables;
}

} // namespace signals
