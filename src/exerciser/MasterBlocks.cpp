#include "exerciser/MasterBlocks.h"

#include <algorithm>

namespace exerciser {

namespace {

void PutValue(std::vector<std::uint8_t>& block, std::size_t at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        block[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint8_t Choice(int index) {
    return index < 0 ? 0 : static_cast<std::uint8_t>(index);
}

} // namespace

std::vector<std::uint8_t> MasterSetupBlock(const MasterCommand& command,
                                           const analyzer::BoardCapabilities& board,
                                           std::uint32_t firstLength,
                                           const std::array<std::uint8_t, kMasterDataBytes>& data) {
    std::vector<std::uint8_t> block(kMasterSetupBytes, 0);
    block[0] = Choice(command.addressSpace);
    block[1] = Choice(command.addressSize);
    PutValue(block, 2, command.start);
    block[10] = static_cast<std::uint8_t>(firstLength);
    block[11] = Choice(command.dataSize);
    block[12] = Choice(command.dataCycle);
    block[13] = Choice(command.dataType);
    std::copy(data.begin(), data.end(), block.begin() + 14);
    if (board.IsVmeFamily()) {
        block[46] = static_cast<std::uint8_t>(command.addressModifier & 0x3F);
        block[47] = static_cast<std::uint8_t>(command.busRequestLevel & 0xFF);
    }
    return block;
}

std::vector<std::uint8_t> MasterAttributeBlock(const MasterCommand& command) {
    return {static_cast<std::uint8_t>(command.tag), static_cast<std::uint8_t>(command.busNumber),
            static_cast<std::uint8_t>(command.deviceNumber),
            static_cast<std::uint8_t>(command.functionNumber)};
}

std::vector<std::uint8_t> MasterAddressRecord(std::uint64_t address, std::uint32_t length) {
    std::vector<std::uint8_t> record(kMasterAddressBytes, 0);
    PutValue(record, 0, address);
    record[8] = static_cast<std::uint8_t>(length);
    return record;
}

std::uint8_t MasterControlCode(int command) {
    static constexpr std::uint8_t kCodes[] = {1, 2, 4, 5, 6, 7};
    return command >= 0 && command < 6 ? kCodes[command] : 0;
}

std::vector<std::string> MasterStatusLines(std::uint8_t status) {
    std::vector<std::string> lines;
    if (status & kStatusNoDeviceSelect)
        lines.push_back("No Device Select");
    if (status & kStatusNoTargetAck)
        lines.push_back("No Target Ack");
    if (status & kStatusNoBusGrant)
        lines.push_back("No Bus Grant");
    if ((status & 7) == kStatusPass)
        lines.push_back("Pass");
    else if ((status & 7) == kStatusFail)
        lines.push_back("Fail");
    return lines;
}

std::array<std::uint8_t, kMasterDataBytes> ValueData(std::uint64_t value) {
    std::array<std::uint8_t, kMasterDataBytes> data{};
    for (int i = 0; i < 8; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return data;
}

std::array<std::uint8_t, kMasterDataBytes> NextFileData(const std::vector<std::uint8_t>& file,
                                                        std::uint32_t& position) {
    std::array<std::uint8_t, kMasterDataBytes> data{};
    if (position >= file.size())
        return data;
    const std::size_t take = std::min<std::size_t>(kMasterDataBytes, file.size() - position);
    std::copy_n(file.begin() + position, take, data.begin());
    position += static_cast<std::uint32_t>(take);
    return data;
}

} // namespace exerciser
