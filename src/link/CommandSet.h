#pragma once

#include "link/LinkCommand.h"

#include <cstdint>
#include <vector>

namespace analyzer {

// How a command's parameter set-up turns what the caller gave into what is sent.
enum class SetUpKind {
    Caller,       // the caller's parameters are used as they are
    BaudCode,     // the rate in param[0] becomes a code byte at address 15
    SearchSample, // the side of the trigger and the distance from it, 4 bytes
    SingleByte,   // the low byte of param[0]
    CopyFixed,    // the command's fixed length of `bytes`
    CopyCaller,   // param[1] bytes of `bytes`; address and count stay the caller's
    Builder,      // the block the command's own builder makes
};

// What the command set fixes for one command.
struct CommandInfo {
    LinkCommandId command;
    int address; // -1: the caller's
    int length;  // -1: the caller's
    SetUpKind kind;
    const char* failureMessage; // shown by the module that uses it; "" when there is none
};

// The 52 commands' fixed addresses, lengths and data blocks.
class CommandSet {
public:
    static const CommandInfo& Info(LinkCommandId command);
    static std::uint8_t BaudCode(std::uint32_t rate);
    static std::uint32_t RateOfBaudCode(std::uint8_t code);
    // Every rate the board can be moved to, lowest first.
    static std::vector<std::uint32_t> Rates();

    // The parameter set-up: fixed address and length, and the command's data block.
    static void SetUp(LinkCommand& command);

private:
    static std::vector<std::uint8_t> BuildBlock(const LinkCommand& command, const CommandInfo& info);
};

} // namespace analyzer
