#pragma once

#include <cstdint>

namespace analyzer {

// The link's 52 commands, each named by what it does on the board. The value is the command's number,
// which indexes the command table and the protocol state table and is shown in diagnostic messages.
enum class LinkCommandId : std::uint32_t {
    LoadFirmwareRecord = 1,       // one Intel HEX data record to the board's loader
    ChangeBaudRate = 2,           // the rate as a code byte at 15, then applied
    ReadBlock = 3,                // any block of the parameter memory
    ReadSamplesBeforeTrigger = 4, // sample records counted back from the trigger
    ReadSamplesFromTrigger = 5,   // sample records counted on from the trigger
    WriteTraceLevels = 6,         // the trace control setup: sequencer levels L1..L8
    WriteTraceEvents = 7,         // the trace event setup: up to eight event patterns
    WriteTraceParameters = 8,     // sample clock, trigger position and power zoom clock
    StartCapture = 9,
    StopCapture = 10,
    WriteSearchSample = 11,    // where the search starts, and on which side of the trigger
    WriteSearchControl = 12,   // the search's direction
    WriteSearchCondition = 13, // the pattern searched for
    StartSearch = 14,
    WritePerformanceSetup = 15,
    StartPerformance = 16,
    StopPerformance = 17,
    WriteAnomalyChecklist = 18,
    StartAnomalyDetection = 19,
    StopAnomalyDetection = 20,
    StartConfigScan = 21,
    RunFunction22 = 22, // a board function no module uses
    WriteConfigScanControl = 23,
    WriteComplianceControl = 24,
    WriteComplianceTestId = 25,
    StartComplianceTest = 26,
    StopComplianceTest = 27,
    WriteMasterSetup = 28,
    WriteMasterAddress = 29,
    WriteMasterControl = 30,
    WriteMasterFileData = 31,
    ExerciserGo = 32,
    ExerciserStop = 33,
    StartStimulus = 34,
    StopStimulus = 35,
    WriteStimulusLevels = 36,   // the stimulus control setup
    WriteStimulusPatterns = 37, // the stimulus condition data
    WriteComplianceTargetStart = 38,
    ReadPowerZoomFirst = 39,  // the 255 power zoom records before the trigger
    ReadPowerZoomSecond = 40, // the 256 power zoom records from the trigger on
    WriteBusConfig = 41,
    WriteMasterAttributes = 42,
    WriteStimulusEvents = 43,
    WriteTargetSetup = 44,
    WriteTargetAddress = 45,
    ReadTargetMemory = 46,
    WriteTargetMemory = 47,
    StartBackplaneTest = 48,
    StopBackplaneTest = 49,
    WriteBackplaneSignals = 50,
    WriteBackplaneSensitivity = 51,
    KeepAlive = 52, // the address-low frame alone, over USB
};

inline constexpr int kCommandCount = 52;

constexpr std::uint32_t Number(LinkCommandId command) {
    return static_cast<std::uint32_t>(command);
}

constexpr bool IsValid(LinkCommandId command) {
    return Number(command) >= 1 && Number(command) <= kCommandCount;
}

} // namespace analyzer
