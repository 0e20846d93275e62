#include "exerciser/TargetSetup.h"

#include <algorithm>

namespace exerciser {

std::vector<std::string> TargetChoices::AddressSpaces(const analyzer::BoardCapabilities& board) {
    if (board.IsVmeFamily())
        return {"Memory"};
    return {"Memory", "I/O", "Config"};
}

const std::vector<std::string>& TargetChoices::WindowLengths() {
    static const std::vector<std::string> lengths{
        "0",      "1",      "2",      "4",    "8",    "16",   "32",    "64",    "128",
        "256",    "512",    "1 KB",   "2 KB", "4 KB", "8 KB", "16 KB", "32 KB", "64 KB",
        "128 KB", "256 KB", "512 KB", "1 MB", "2 MB", "4 MB", "8 MB"};
    return lengths;
}

const std::vector<std::string>& TargetChoices::WaitStates() {
    static const std::vector<std::string> states = [] {
        std::vector<std::string> texts;
        for (int n = 0; n < 16; ++n)
            texts.push_back(std::to_string(n));
        return texts;
    }();
    return states;
}

const std::vector<std::string>& TargetChoices::Responses() {
    static const std::vector<std::string> responses{"Normal", "Retry", "Disconnect"};
    return responses;
}

const std::vector<std::string>& TargetChoices::DataTypes() {
    static const std::vector<std::string> types{"Value", "File"};
    return types;
}

const std::vector<std::string>& TargetChoices::Commands() {
    static const std::vector<std::string> commands{"None", "Read", "Write"};
    return commands;
}

std::uint32_t TargetChoices::WindowBytes(int index) {
    return index <= 0 || index > 24 ? 0 : 1u << (index - 1);
}

namespace {

std::uint8_t Bits(int index, int width) {
    return index < 0 ? 0 : static_cast<std::uint8_t>(index & ((1 << width) - 1));
}

} // namespace

std::vector<std::uint8_t> TargetSetupBlock(const TargetSetup& setup,
                                           const analyzer::BoardCapabilities& board) {
    std::vector<std::uint8_t> block(kTargetSetupBytes, 0);
    for (int i = 0; i < 8; ++i)
        block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(setup.busStart >> (8 * i));
    block[8] = setup.windowLength < 0 ? 0 : static_cast<std::uint8_t>(setup.windowLength);
    block[9] = board.IsVmeFamily() ? static_cast<std::uint8_t>((setup.addressModifier & 0x3F) << 2)
                                   : Bits(setup.addressSpace, 2);
    block[10] = static_cast<std::uint8_t>(Bits(setup.dataSize, 2) | Bits(setup.response, 2) << 2 |
                                          Bits(setup.waitStates, 4) << 4);
    block[11] = static_cast<std::uint8_t>(Bits(setup.command, 2) | (setup.enableTarget ? 0x80 : 0));
    return block;
}

std::vector<std::uint8_t> TargetDataHeader(const TargetSetup& setup) {
    std::vector<std::uint8_t> header(kTargetHeaderBytes, 0);
    for (int i = 0; i < 8; ++i)
        header[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(setup.dataValue >> (8 * i));
    header[10] = setup.FromFile() ? 1 : 0;
    return header;
}

std::vector<std::uint8_t> TargetWriteBlock(const std::vector<std::uint8_t>& fileData, std::uint32_t& position,
                                           std::uint64_t value) {
    std::vector<std::uint8_t> block(kTargetBlockBytes, 0);
    if (fileData.empty()) {
        for (std::uint32_t i = 0; i < kTargetBlockBytes; ++i)
            block[i] = static_cast<std::uint8_t>(value >> (8 * (i % 8)));
        return block;
    }
    if (position < fileData.size()) {
        const std::size_t take = std::min<std::size_t>(kTargetBlockBytes, fileData.size() - position);
        std::copy_n(fileData.begin() + position, take, block.begin());
        position += static_cast<std::uint32_t>(take);
    }
    return block;
}

} // namespace exerciser
