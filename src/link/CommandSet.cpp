/*
 * Turns the values a caller puts in a command into the address, length and data block that go to
 * the board. A constant table holds one row per command, and SetUp reads the row, builds the block
 * from the caller's parameters and only then replaces those parameters with the fixed address and
 * length. The same file maps baud rates to code bytes and back through a second table.
 */
#include "link/CommandSet.h"

#include <algorithm>

namespace analyzer {

namespace {

using K = SetUpKind;
using Id = LinkCommandId;

// In command order.
const CommandInfo kCommands[kCommandCount] = {
    {Id::LoadFirmwareRecord, -1, -1, K::CopyCaller, "Serial connection error sending firmware record %d."},
    {Id::ChangeBaudRate, 15, 1, K::BaudCode, "Serial communications error setting baud rate."},
    {Id::ReadBlock, -1, -1, K::Caller, ""},
    {Id::ReadSamplesBeforeTrigger, -1, -1, K::Caller, ""},
    {Id::ReadSamplesFromTrigger, -1, -1, K::Caller, ""},
    {Id::WriteTraceLevels, 260, 160, K::Builder, "Error sending trace control setup data to analyzer."},
    {Id::WriteTraceEvents, 20, 240, K::Builder, "Error sending trace event setup data to analyzer."},
    {Id::WriteTraceParameters, 420, 3, K::Builder, "Error sending trace parameter data to analyzer."},
    {Id::StartCapture, -1, -1, K::Caller, ""},
    {Id::StopCapture, -1, -1, K::Caller, ""},
    {Id::WriteSearchSample, 441, 4, K::SearchSample, "Error sending search sample to analyzer."},
    {Id::WriteSearchControl, 440, 1, K::SingleByte, "Error sending search control to analyzer."},
    {Id::WriteSearchCondition, 445, 30, K::Builder, "Error sending search condition to analyzer."},
    {Id::StartSearch, -1, -1, K::Caller, "Error sending start search to analyzer."},
    {Id::WritePerformanceSetup, 499, 241, K::Builder, "Error sending performance setup to analyzer."},
    {Id::StartPerformance, -1, -1, K::Caller, "Error sending start performance command to analyzer."},
    {Id::StopPerformance, -1, -1, K::Caller, "Error sending stop performance command to analyzer."},
    {Id::WriteAnomalyChecklist, 1532, 16, K::CopyFixed, "Error sending anomaly checklist to analyzer."},
    {Id::StartAnomalyDetection, -1, -1, K::Caller,
     "Error sending start anomaly detection command to analyzer."},
    {Id::StopAnomalyDetection, -1, -1, K::Caller,
     "Error sending stop anomaly detection command to analyzer."},
    {Id::StartConfigScan, -1, -1, K::Caller, "Error sending start configuration command to analyzer."},
    {Id::RunFunction22, -1, -1, K::Caller, ""},
    {Id::WriteConfigScanControl, 850, 1, K::SingleByte,
     "Error sending configuration scan control to analyzer."},
    {Id::WriteComplianceControl, 1516, 1, K::SingleByte, "Error sending compliance control to analyzer."},
    {Id::WriteComplianceTestId, 1518, 4, K::CopyFixed, "Error sending compliance test id to analyzer."},
    {Id::StartComplianceTest, -1, -1, K::Caller, "Error sending start compliance test command to analyzer."},
    {Id::StopComplianceTest, -1, -1, K::Caller, "Error sending stop compliance test command to analyzer."},
    {Id::WriteMasterSetup, 802, 48, K::CopyFixed, "Error sending master setup to analyzer."},
    {Id::WriteMasterAddress, 804, 9, K::CopyFixed, "Error sending master address to analyzer."},
    {Id::WriteMasterControl, 800, 1, K::SingleByte, "Error sending master control to analyzer."},
    {Id::WriteMasterFileData, 816, 32, K::CopyFixed, "Error sending master file data to analyzer."},
    {Id::ExerciserGo, -1, -1, K::Caller, "Error sending exerciser go command to analyzer."},
    {Id::ExerciserStop, -1, -1, K::Caller, "Error sending exerciser stop command to analyzer."},
    {Id::StartStimulus, -1, -1, K::Caller, "Error sending start stimulus command to analyzer."},
    {Id::StopStimulus, -1, -1, K::Caller, "Error sending stop stimulus command to analyzer."},
    {Id::WriteStimulusLevels, 1410, 80, K::Builder, "Error sending stimulus control setup data to analyzer."},
    {Id::WriteStimulusPatterns, 930, 480, K::Builder, "Error sending stimulus condition data to analyzer."},
    {Id::WriteComplianceTargetStart, 1522, 8, K::CopyFixed,
     "Error sending compliance target start address to analyzer."},
    {Id::ReadPowerZoomFirst, -1, -1, K::Caller, ""},
    {Id::ReadPowerZoomSecond, -1, -1, K::Caller, ""},
    {Id::WriteBusConfig, 18, 2, K::Builder,
     "Communications error with analyzer. Check serial port connections."},
    {Id::WriteMasterAttributes, 924, 4, K::CopyFixed, "Error sending master attributes to analyzer."},
    {Id::WriteStimulusEvents, 1600, 240, K::Builder, "Error sending stimulus condition data to analyzer."},
    {Id::WriteTargetSetup, 1490, 12, K::CopyFixed, "Error sending target setup to analyzer."},
    {Id::WriteTargetAddress, 1503, 11, K::CopyFixed, "Error sending target address to analyzer."},
    {Id::ReadTargetMemory, -1, -1, K::Caller, "Error reading target data from analyzer."},
    {Id::WriteTargetMemory, -1, -1, K::CopyCaller, "Error sending target data to analyzer."},
    {Id::StartBackplaneTest, -1, -1, K::Caller, "Error sending start backplane test command to analyzer."},
    {Id::StopBackplaneTest, -1, -1, K::Caller, "Error sending stop backplane test command to analyzer."},
    {Id::WriteBackplaneSignals, 1552, 28, K::CopyFixed, "Error sending backplane test signals to analyzer."},
    {Id::WriteBackplaneSensitivity, 1550, 1, K::SingleByte,
     "Error sending backplane sensitivity to analyzer."},
    {Id::KeepAlive, -1, -1, K::Caller, ""},
};

// The index of a rate is its code, so reordering or inserting entries changes what the board is
// told. Index 0 is also the fallback in both directions.
constexpr std::uint32_t kRates[] = {9600, 19200, 28800, 38400, 57600, 115200, 750000};

} // namespace

// Command numbers start at 1 and table rows at 0, so the rows must stay in command order. There is
// no range check here: the caller has to pass a valid command, as SetUp ensures with IsValid.
const CommandInfo& CommandSet::Info(LinkCommandId command) {
    return kCommands[Number(command) - 1];
}

// The search starts at code 1 because 0 is the answer both for 9600 and for a rate not in the
// table. For example, 115200 gives 5, while 14400 gives 0.
std::uint8_t CommandSet::BaudCode(std::uint32_t rate) {
    for (std::uint8_t code = 1; code < std::size(kRates); ++code)
        if (kRates[code] == rate)
            return code;
    return 0;
}

std::uint32_t CommandSet::RateOfBaudCode(std::uint8_t code) {
    // A code of 7 or more reads as 9600 instead of indexing past the table.
    return code < std::size(kRates) ? kRates[code] : kRates[0];
}

std::vector<std::uint32_t> CommandSet::Rates() {
    return {std::begin(kRates), std::end(kRates)};
}

// Runs on the caller's original parameters and overwrites some of them, so a second run needs them
// restored first. For WriteSearchSample with param[0] = 0x012345 and param[1] = 1, the block
// becomes 02 45 23 01, and then param[0] = 441 and param[1] = 4. An invalid command is left
// untouched.
void CommandSet::SetUp(LinkCommand& command) {
    if (!IsValid(command.command))
        return;
    const CommandInfo& info = Info(command.command);
    // The rate has to be read before the fixed address 15 replaces it in param[0].
    if (info.kind == K::BaudCode)
        command.param[2] = BaudCode(command.param[0]);
    // Built before the two assignments below, since the search sample and single byte kinds take
    // their data from param[0] and param[1]. The excluded kinds leave the block as it was.
    if (info.kind != K::Caller && info.kind != K::BaudCode)
        command.block = BuildBlock(command, info);
    // A negative address or length in the row means the caller's value stays in place.
    if (info.address >= 0)
        command.param[0] = static_cast<std::uint32_t>(info.address);
    if (info.length >= 0)
        command.param[1] = static_cast<std::uint32_t>(info.length);
}

// Returns a block of exactly the command's length, whatever the source supplied: shorter data is
// padded with zeros and longer data is cut.
std::vector<std::uint8_t> CommandSet::BuildBlock(const LinkCommand& command, const CommandInfo& info) {
    // With no fixed length, as for firmware records and target memory, the caller's count in
    // param[1] decides.
    const std::size_t length = info.length >= 0 ? static_cast<std::size_t>(info.length) : command.param[1];
    std::vector<std::uint8_t> block;
    switch (info.kind) {
    case K::SearchSample:
        // The side from param[1] is stored doubled, so 1 is sent as 2; the distance follows as 24
        // bits, low byte first, and its top byte is dropped.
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
        // The minimum keeps the copy inside the caller's bytes when fewer were given than the
        // command sends. With 10 bytes for a 16-byte command, 10 are copied and the resize adds 6
        // zeros.
        block.assign(command.bytes.begin(), command.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                        length, command.bytes.size())));
        break;
    case K::Builder:
        // Calling an empty std::function would throw; without a builder the block ends up all
        // zeros.
        if (command.buildBlock)
            block = command.buildBlock(command);
        break;
    default:
        break;
    }
    // Every block has exactly the command's length, zero where nothing was written.
    block.resize(length, 0);
    return block;
}

} // namespace analyzer
