#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace analyzer {
class BoardCapabilities;
}
namespace platform {
class MessageSink;
}
namespace signals {
class SignalCatalogs;
class SignalList;
} // namespace signals

namespace trace {

class TraceSetup;

// One address or data field of the setup wizard: nothing (no condition), a single value, or a range
// "A to B". Each value carries a care mask: a nibble typed as "x" is a don't-care nibble.
struct WizardValue {
    bool single = false;
    bool range = false;
    std::uint64_t lowValue = 0;
    std::uint64_t lowMask = 0;
    std::uint64_t highValue = 0;
    std::uint64_t highMask = 0;

    bool Given() const { return single || range; }
    friend bool operator==(const WizardValue&, const WizardValue&) = default;
};

// Up to sixteen hexadecimal digits or "x" after trimming blanks, read from the last character backward;
// the digits not given are 0 and cared for. False for any other character, or more than sixteen.
bool ParseHexPattern(const std::string& text, std::uint64_t& value, std::uint64_t& mask);
// A whole field, trimmed and in any case: empty, a value, or two values joined by "to". Nothing, after
// showing "Invalid value string '%s'." with the field's text, when a part is not a value.
std::optional<WizardValue> ParseWizardValue(const std::string& text, platform::MessageSink& messages);

// The choices of the wizard's Cycle and Direction rows, by the position of their buttons.
enum class WizardCycle : int { Memory = 0, Io = 1, Configuration = 2, All = 3 };
// PCI: Read, Write, Both. VME: Read, Write, Interrupt, All.
enum WizardDirection : int { kRead = 0, kWrite = 1, kBoth = 2, kVmeInterrupt = 2, kVmeAll = 3 };

// One of the wizard's two questions: what to trigger on, or what to store.
struct WizardAnswer {
    WizardCycle cycle = WizardCycle::All;
    int direction = kBoth;
    std::string address;
    std::string data;
};

struct WizardAnswers {
    WizardAnswer trigger;
    WizardAnswer store;
};

// The wizard's answers on a board: the PCI answers preset (All, Both) or the VME ones (Memory, All).
WizardAnswers DefaultWizardAnswers(const analyzer::BoardCapabilities& board);

// The command pattern of a PCI cycle and direction: Mem Rd 7, Mem Wr 8, Mem 6, I/O Rd 4, I/O Wr 5,
// I/O 3, Cfg Rd 10, Cfg Wr 11, Cfg 9, All 0. On VME boards the direction itself.
int WizardCycleCode(const WizardAnswer& answer, bool vme);

// Turns the answers into a whole setup: parses the trigger address and data and the store address and
// data in this order (the first failure shows its message and leaves the setup as it was), then resets
// the setup for the board and writes the trigger program, the Store condition of every level used and
// the events (trigger E1..E4 and store E5..E8 on PCI boards, E1, E2 and E3, E4 on VME boards). Parts of
// an event whose signal the bus's event list lacks are skipped. True when the setup was built.
bool BuildWizardSetup(TraceSetup& setup, const WizardAnswers& answers,
                      const signals::SignalCatalogs& catalogs, const analyzer::BoardCapabilities& board,
                      platform::MessageSink& messages);

} // namespace trace
