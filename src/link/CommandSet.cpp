#include "link/CommandSet.h"

#include "link/BusConfig.h"

#include <cstring>

namespace analyzer {

namespace {

using K = SetUpKind;

// Indexed by command number - 1.
const CommandInfo kCommands[kCommandCount] = {
    {1, -1, -1, K::Caller, "Serial connection error sending firmware record %d."},
    {2, 15, 1, K::BaudCode, "Serial communications error setting baud rate."},
    {3, -1, -1, K::Caller, ""},
    {4, -1, -1, K::Caller, ""},
    {5, -1, -1, K::Caller, ""},
    {6, 260, 160, K::Builder, "Error sending trace control setup data to analyzer."},
    {7, 20, 240, K::Builder, "Error sending trace event setup data to analyzer."},
    {8, 420, 3, K::Builder, "Error sending trace parameter data to analyzer."},
    {9, -1, -1, K::Caller, ""},
    {10, -1, -1, K::Caller, ""},
    {11, 441, 4, K::SearchSample, "Error sending search sample to analyzer."},
    {12, 440, 1, K::SingleByte, "Error sending search control to analyzer."},
    {13, 445, 30, K::Builder, "Error sending search condition to analyzer."},
    {14, -1, -1, K::Caller, "Error sending start search to analyzer."},
    {15, 499, 241, K::Builder, "Error sending performance setup to analyzer."},
    {16, -1, -1, K::Caller, "Error sending start performance command to analyzer."},
    {17, -1, -1, K::Caller, "Error sending stop performance command to analyzer."},
    {18, 1532, 16, K::CopyFixed, "Error sending anomaly checklist to analyzer."},
    {19, -1, -1, K::Caller, "Error sending start anomaly detection command to analyzer."},
    {20, -1, -1, K::Caller, "Error sending stop anomaly detection command to analyzer."},
    {21, -1, -1, K::Caller, "Error sending start configuration command to analyzer."},
    {22, -1, -1, K::Caller, ""},
    {23, 850, 1, K::SingleByte, "Error sending configuration scan control to analyzer."},
    {24, 1516, 1, K::SingleByte, "Error sending compliance control to analyzer."},
    {25, 1518, 4, K::CopyFixed, "Error sending compliance test id to analyzer."},
    {26, -1, -1, K::Caller, "Error sending start compliance test command to analyzer."},
    {27, -1, -1, K::Caller, "Error sending stop compliance test command to analyzer."},
    {28, 802, 48, K::CopyFixed, "Error sending master setup to analyzer."},
    {29, 804, 9, K::CopyFixed, "Error sending master address to analyzer."},
    {30, 800, 1, K::SingleByte, "Error sending master control to analyzer."},
    {31, 816, 32, K::CopyFixed, "Error sending master file data to analyzer."},
    {32, -1, -1, K::Caller, "Error sending exerciser go command to analyzer."},
    {33, -1, -1, K::Caller, "Error sending exerciser stop command to analyzer."},
    {34, -1, -1, K::Caller, "Error sending start stimulus command to analyzer."},
    {35, -1, -1, K::Caller, "Error sending stop stimulus command to analyzer."},
    {36, 1410, 80, K::Builder, "Error sending stimulus control setup data to analyzer."},
    {37, 930, 480, K::Builder, "Error sending stimulus condition data to analyzer."},
    {38, 1522, 8, K::CopyFixed, "Error sending compliance target start address to analyzer."},
    {39, -1, -1, K::Caller, ""},
    {40, -1, -1, K::Caller, ""},
    {41, 18, 2, K::BusConfig, "Communications error with analyzer. Check serial port connections."},
    {42, 924, 4, K::CopyFixed, "Error sending master attributes to analyzer."},
    {43, 1600, 240, K::Builder, "Error sending stimulus condition data to analyzer."},
    {44, 1490, 12, K::CopyFixed, "Error sending target setup to analyzer."},
    {45, 1503, 11, K::CopyFixed, "Error sending target address to analyzer."},
    {46, -1, -1, K::Caller, "Error reading target data from analyzer."},
    {47, -1, -1, K::CopyCaller, "Error sending target data to analyzer."},
    {48, -1, -1, K::Caller, "Error sending start backplane test command to analyzer."},
    {49, -1, -1, K::Caller, "Error sending stop backplane test command to analyzer."},
    {50, 1552, 28, K::CopyFixed, "Error sending backplane test signals to analyzer."},
    {51, 1550, 1, K::SingleByte, "Error sending backplane sensitivity to analyzer."},
    {52, -1, -1, K::Caller, ""},
};

constexpr std::uint32_t kRates[] = {9600, 19200, 28800, 38400, 57600, 115200, 750000};

std::vector<std::uint8_t> CopyOf(const void* source, size_t length) {
    std::vector<std::uint8_t> block(length, 0);
    if (source != nullptr && length > 0)
        std::memcpy(block.data(), source, length);
    return block;
}

} // namespace

const CommandInfo& CommandSet::Info(std::uint32_t command) {
    return kCommands[command - 1];
}

std::uint8_t CommandSet::BaudCode(std::uint32_t rate) {
    for (std::uint8_t code = 1; code < std::size(kRates); ++code)
        if (kRates[code] == rate)
            return code;
    return 0;
}

std::uint32_t CommandSet::RateOfBaudCode(std::uint8_t code) {
    return code < std::size(kRates) ? kRates[code] : kRates[0];
}

std::vector<std::uint32_t> CommandSet::Rates() {
    return {std::begin(kRates), std::end(kRates)};
}

void CommandSet::RegisterBuilder(std::uint32_t command, BlockBuilder builder) {
    if (IsValid(command))
        builders[command] = std::move(builder);
}

void CommandSet::SetUp(LinkCommand& command) const {
    if (!IsValid(command.command))
        return;
    const CommandInfo& info = Info(command.command);
    if (info.kind == K::BaudCode)
        command.param[2] = BaudCode(command.param[0]);
    if (info.kind != K::Caller && info.kind != K::BaudCode) {
        command.block = BuildBlock(command, info);
        command.blockBuilt = true;
    }
    if (info.address >= 0)
        command.param[0] = static_cast<std::uint32_t>(info.address);
    if (info.length >= 0)
        command.param[1] = static_cast<std::uint32_t>(info.length);
}

std::vector<std::uint8_t> CommandSet::BuildBlock(const LinkCommand& command, const CommandInfo& info) const {
    const size_t length = info.length >= 0 ? static_cast<size_t>(info.length) : command.param[1];
    std::vector<std::uint8_t> block;
    switch (info.kind) {
    case K::SearchSample:
        block = {static_cast<std::uint8_t>((command.param[1] & 0xFF) * 2),
                 static_cast<std::uint8_t>(command.param[0] & 0xFF),
                 static_cast<std::uint8_t>(command.param[0] >> 8 & 0xFF),
                 static_cast<std::uint8_t>(command.param[0] >> 16 & 0xFF)};
        break;
    case K::SingleByte:
        block = {static_cast<std::uint8_t>(command.param[0] & 0xFF)};
        break;
    case K::CopyFixed:
    case K::CopyCaller:
        block = CopyOf(command.data, length);
        break;
    case K::BusConfig:
        if (command.data != nullptr) {
            BusConfigRegister reg = EncodeBusConfig(*static_cast<const BusConfig*>(command.data));
            block.assign(reg.begin(), reg.end());
        }
        break;
    case K::Builder:
        if (builders[command.command])
            block = builders[command.command](command);
        break;
    default:
        break;
    }
    // Every block has exactly the command's length, zero where nothing was written.
    block.resize(length, 0);
    return block;
}

} // namespace analyzer
