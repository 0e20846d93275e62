/*
 * Expands a compact list of states per command into a flat table of transitions, which the link
 * can follow one step at a time. The constructor chains each list from Start to Finished, Next
 * looks up a single step, and Sequence walks the steps to recover the list. The table is built
 * once and is read-only afterwards. A state may occur only once within a command, because a step
 * is found by command and state alone.
 */
#include "link/CommandStateTable.h"

#include <initializer_list>

namespace analyzer {

namespace {

using S = ProtocolState;
using Id = LinkCommandId;

// Every command that carries an address or a count sends both first.
std::vector<S> AddressAndCountThen(std::initializer_list<S> rest) {
    // The order is the order of sending: three address parts, low first, then two count parts.
    std::vector<S> states = {S::AddressLow, S::AddressMiddle, S::AddressHigh, S::CountLow, S::CountHigh};
    states.insert(states.end(), rest);
    return states;
}

struct CommandStates {
    Id command;
    std::vector<S> states;
};

// The state sequence of every command, in command order.
std::vector<CommandStates> Sequences() {
    // Most writes share this list and differ only in the address, length and block that the
    // command set supplies.
    const std::vector<S> write = AddressAndCountThen({S::WriteFunction, S::WriteData});
    const std::vector<S> stimulusWrite =
        AddressAndCountThen({S::StimulusWriteFunction, S::StimulusWriteData});
    return {
        {Id::LoadFirmwareRecord, AddressAndCountThen({S::FirmwareFunction, S::FirmwareData})},
        {Id::ChangeBaudRate, AddressAndCountThen({S::BaudWriteFunction, S::BaudCode, S::ApplyBaud})},
        {Id::ReadBlock, AddressAndCountThen({S::ReadBlock})},
        {Id::ReadSamplesBeforeTrigger, AddressAndCountThen({S::ReadSamplesBeforeTrigger})},
        {Id::ReadSamplesFromTrigger, AddressAndCountThen({S::ReadSamplesFromTrigger})},
        {Id::WriteTraceLevels, write},
        {Id::WriteTraceEvents, write},
        {Id::WriteTraceParameters, write},
        {Id::StartCapture, {S::StartCapture}},
        {Id::StopCapture, {S::StopCapture}},
        {Id::WriteSearchSample, write},
        {Id::WriteSearchControl, write},
        {Id::WriteSearchCondition, write},
        {Id::StartSearch, {S::StartSearch}},
        {Id::WritePerformanceSetup, write},
        {Id::StartPerformance, {S::StartPerformance}},
        {Id::StopPerformance, {S::StopPerformance}},
        {Id::WriteAnomalyChecklist, write},
        {Id::StartAnomalyDetection, {S::StartAnomalyDetection}},
        {Id::StopAnomalyDetection, {S::StopAnomalyDetection}},
        {Id::StartConfigScan, {S::StartConfigScan}},
        {Id::RunFunction22, {S::Function22}},
        {Id::WriteConfigScanControl, write},
        {Id::WriteComplianceControl, write},
        {Id::WriteComplianceTestId, write},
        {Id::StartComplianceTest, {S::StartComplianceTest}},
        {Id::StopComplianceTest, {S::StopComplianceTest}},
        {Id::WriteMasterSetup, write},
        {Id::WriteMasterAddress, write},
        {Id::WriteMasterControl, write},
        {Id::WriteMasterFileData, write},
        {Id::ExerciserGo, {S::ExerciserGo}},
        {Id::ExerciserStop, {S::ExerciserStop}},
        {Id::StartStimulus, {S::StartStimulus}},
        {Id::StopStimulus, {S::StopStimulus}},
        {Id::WriteStimulusLevels, stimulusWrite},
        {Id::WriteStimulusPatterns, stimulusWrite},
        {Id::WriteComplianceTargetStart, write},
        {Id::ReadPowerZoomFirst, AddressAndCountThen({S::ReadPowerZoomFirst})},
        {Id::ReadPowerZoomSecond, AddressAndCountThen({S::ReadPowerZoomSecond})},
        {Id::WriteBusConfig, write},
        {Id::WriteMasterAttributes, write},
        {Id::WriteStimulusEvents, stimulusWrite},
        {Id::WriteTargetSetup, write},
        {Id::WriteTargetAddress, write},
        {Id::ReadTargetMemory, AddressAndCountThen({S::ReadTargetMemory})},
        {Id::WriteTargetMemory, AddressAndCountThen({S::WriteTargetMemory, S::WriteData})},
        {Id::StartBackplaneTest, {S::StartBackplaneTest}},
        {Id::StopBackplaneTest, {S::StopBackplaneTest}},
        {Id::WriteBackplaneSignals, write},
        {Id::WriteBackplaneSensitivity, write},
        {Id::KeepAlive, {S::AddressLow}},
    };
}

} // namespace

// The static local is built on the first call, and the language guarantees that concurrent first
// calls construct it only once.
const CommandStateTable& CommandStateTable::Instance() {
    static const CommandStateTable table;
    return table;
}

// A list of n states yields n + 1 rows. StartCapture has one state and gives Start to
// StartCapture, then StartCapture to Finished; ReadBlock has six and gives seven rows.
CommandStateTable::CommandStateTable() {
    for (const CommandStates& sequence : Sequences()) {
        ProtocolState state = S::Start;
        for (ProtocolState next : sequence.states) {
            rows.push_back({sequence.command, state, next});
            state = next;
        }
        // After the loop `state` is the last state of the list, so this row closes the chain.
        rows.push_back({sequence.command, state, S::Finished});
    }
    // The closing row has command number 0, which is not a valid command.
    rows.push_back({Id{}, S::Start, S::Start});
}

// Scans linearly and returns the first match. The validity test keeps the closing row from
// matching, though Start is returned either way. Asking for the step after Finished also gives
// Start, since no row begins there.
ProtocolState CommandStateTable::Next(LinkCommandId command, ProtocolState state) const {
    for (const StateRow& row : rows)
        if (row.command == command && row.state == state && IsValid(row.command))
            return row.next;
    return S::Start;
}

std::vector<ProtocolState> CommandStateTable::Sequence(LinkCommandId command) const {
    std::vector<ProtocolState> states;
    // Stopping on Start as well as Finished ends the walk when a lookup fails, so an invalid
    // command gives an empty list instead of an endless loop.
    for (ProtocolState s = Next(command, S::Start); s != S::Start && s != S::Finished; s = Next(command, s))
        states.push_back(s);
    return states;
}

} // namespace analyzer
