#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace signals {
struct DecodedSignal;
struct DecodePattern;
} // namespace signals

namespace display {

// The rules of the Command dialog over a command entry of the decoded catalog: the commands offered
// (the DAC forms left out), how a DAC form is shown (its command with "DAC" ticked), and which pattern
// a choice means. A pattern's first eight used sample bits give its value and fixed-mask bytes; a DAC
// form has the low four of them fixed at 1101.
class CommandChoice {
public:
    struct Bits {
        std::uint32_t value = 0;
        std::uint32_t mask = 0;
    };

    static Bits FirstEightBits(const signals::DecodePattern& pattern);
    static bool IsDacForm(const signals::DecodePattern& pattern);
    // The pattern indexes the list offers, in catalog order.
    static std::vector<int> Offered(const signals::DecodedSignal& entry);
    // The offered pattern to select for the cell's current name, and whether DAC is ticked (never on a
    // VME board); -1 when the name is not found.
    static int Initial(const signals::DecodedSignal& entry, const std::string& currentName, bool vmeBoard,
                       bool* dac);
    // The pattern index a choice means; -1 when no pattern has exactly that value and mask.
    static int Result(const signals::DecodedSignal& entry, int chosenPattern, bool dac);
};

} // namespace display
