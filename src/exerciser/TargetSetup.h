#pragma once

#include "link/BoardCapabilities.h"

#include <cstdint>
#include <string>
#include <vector>

namespace exerciser {

enum class TargetCommand : int { None, Read, Write };

// What a Target window holds: the window of bus addresses the analyzer answers as a target, how it
// answers, and the range of its target memory that Go fills or reads back. Choices are indexes (-1 for
// none).
struct TargetSetup {
    int addressSpace = 0;
    std::uint64_t addressModifier = 0x0D;
    std::uint64_t busStart = 0;
    int windowLength = 24; // index: 0 is "0", n is 2^(n-1) bytes
    int dataSize = 2;
    int waitStates = 0;
    int response = 0;
    std::uint64_t targetStart = 0;
    std::uint64_t targetEnd = 0;
    int dataType = 0; // 0 Value, 1 File
    std::uint64_t dataValue = 0;
    std::string dataFile;
    bool enableTarget = false;
    int command = 1; // TargetCommand

    bool FromFile() const { return dataType == 1; }
    bool Selected(TargetCommand c) const { return command == static_cast<int>(c); }
    bool operator==(const TargetSetup&) const = default;
};

struct TargetChoices {
    // "Memory", "I/O", "Config"; on the VME family only "Memory".
    static std::vector<std::string> AddressSpaces(const analyzer::BoardCapabilities& board);
    static const std::vector<std::string>& WindowLengths();
    static const std::vector<std::string>& WaitStates();
    static const std::vector<std::string>& Responses();
    static const std::vector<std::string>& DataTypes();
    static const std::vector<std::string>& Commands();
    // Bytes of the window at `index`: 0 for index 0, else 2^(index-1).
    static std::uint32_t WindowBytes(int index);
};

// The bytes a target run sends.
inline constexpr std::size_t kTargetSetupBytes = 12;
inline constexpr std::size_t kTargetHeaderBytes = 11;
inline constexpr std::uint32_t kTargetBlockBytes = 248;

// The 12-byte setup block: the window, its space (or the address modifier on the VME family), data
// size, response and wait states, the command and the enable bit.
std::vector<std::uint8_t> TargetSetupBlock(const TargetSetup& setup,
                                           const analyzer::BoardCapabilities& board);
// The 11-byte data header: the data value and the data type.
std::vector<std::uint8_t> TargetDataHeader(const TargetSetup& setup);
// The next write block of 248 bytes: file bytes from `position` (advancing it), zeros after the end of
// the file data; without file data the value's 8 bytes repeated.
std::vector<std::uint8_t> TargetWriteBlock(const std::vector<std::uint8_t>& fileData, std::uint32_t& position,
                                           std::uint64_t value);

} // namespace exerciser
