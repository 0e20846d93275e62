#pragma once

#include "link/LinkCommand.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace analyzer {

// How a command's parameter set-up turns the caller's parameters into what is sent.
enum class SetUpKind {
    Caller,       // the caller's parameters are used as they are
    BaudCode,     // command 2: the rate becomes a code byte at address 15
    SearchSample, // command 11
    SingleByte,   // the low byte of param[0]
    CopyFixed,    // a copy of the fixed length from `data`
    CopyCaller,   // command 47: a copy of param[1] bytes from `data`
    Builder,      // a block builder registered by the module that owns the block
    BusConfig,    // command 41: the bus configuration register from the BusConfig in `data`
};

// What the command set fixes for one command number.
struct CommandInfo {
    std::uint32_t number;
    int address; // -1: the caller's
    int length;  // -1: the caller's
    SetUpKind kind;
    const char* failureMessage; // shown by the module that uses it; "" when there is none
};

// Builds a data block of a structured command from its parameters.
using BlockBuilder = std::function<std::vector<std::uint8_t>(const LinkCommand&)>;

// The 52 commands' fixed addresses, lengths and data blocks, and the builders that modules register
// for the blocks they own.
class CommandSet {
public:
    static const CommandInfo& Info(std::uint32_t command);
    static bool IsValid(std::uint32_t command) { return command >= 1 && command <= kCommandCount; }
    static std::uint8_t BaudCode(std::uint32_t rate);
    static std::uint32_t RateOfBaudCode(std::uint8_t code);
    // Every rate the board can be moved to, lowest first.
    static std::vector<std::uint32_t> Rates();

    void RegisterBuilder(std::uint32_t command, BlockBuilder builder);
    // The parameter set-up: fixed address and length, and the command's data block.
    void SetUp(LinkCommand& command) const;

private:
    std::vector<std::uint8_t> BuildBlock(const LinkCommand& command, const CommandInfo& info) const;
    std::array<BlockBuilder, kCommandCount + 1> builders;
};

} // namespace analyzer
