#pragma once

#include "exerciser/MasterCommand.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace exerciser {

// The bytes a master run sends. The setup block is written at 802 and so overlays the address record
// (804: the start address and the first length) and the data (816), which later transfers rewrite on
// their own.

inline constexpr std::size_t kMasterSetupBytes = 48;
inline constexpr std::size_t kMasterAttributeBytes = 4;
inline constexpr std::size_t kMasterAddressBytes = 9;
inline constexpr std::size_t kMasterDataBytes = 32;
// The most bytes one master transfer moves.
inline constexpr std::uint32_t kMasterTransferLimit = 32;

// The analyzer addresses the master reads back.
inline constexpr std::uint32_t kMasterStatusAddress = 801;
inline constexpr std::uint32_t kMasterDataAddress = 816;

// The setup block of a run: the command's choices and the first transfer with its 32 data bytes.
std::vector<std::uint8_t> MasterSetupBlock(const MasterCommand& command,
                                           const analyzer::BoardCapabilities& board,
                                           std::uint32_t firstLength,
                                           const std::array<std::uint8_t, kMasterDataBytes>& data);
// Tag, bus, device and function number, the low byte of each (PCI-X mode).
std::vector<std::uint8_t> MasterAttributeBlock(const MasterCommand& command);
// The address of a transfer and its length.
std::vector<std::uint8_t> MasterAddressRecord(std::uint64_t address, std::uint32_t length);
// The control code of the selected command (0 without one); add kContinueBit after the first transfer.
std::uint8_t MasterControlCode(int command);
inline constexpr std::uint8_t kContinueBit = 0x80;

// The status byte of a transfer.
inline constexpr std::uint8_t kStatusBusy = 0x80;
inline constexpr std::uint8_t kStatusNoDeviceSelect = 0x40;
inline constexpr std::uint8_t kStatusNoTargetAck = 0x20;
inline constexpr std::uint8_t kStatusNoBusGrant = 0x10;
inline constexpr std::uint8_t kStatusPass = 1;
inline constexpr std::uint8_t kStatusFail = 2;

// The results lines of a final status, in the order they are listed.
std::vector<std::string> MasterStatusLines(std::uint8_t status);
inline bool MasterStatusFinal(std::uint8_t status) {
    return (status & kStatusBusy) == 0;
}

// The data of a transfer from a value: its 8 bytes, least significant first, then zeros.
std::array<std::uint8_t, kMasterDataBytes> ValueData(std::uint64_t value);
// The next up to 32 bytes of `file` from `position` (advancing it), zeros after them.
std::array<std::uint8_t, kMasterDataBytes> NextFileData(const std::vector<std::uint8_t>& file,
                                                        std::uint32_t& position);

} // namespace exerciser
