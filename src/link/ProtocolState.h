#pragma once

#include "link/WireCodes.h"

#include <cstdint>
#include <optional>

namespace analyzer {

// The steps a command goes through on the wire. Each state sends one frame or data block and waits
// for the board's answer; the command table says which states a command runs, in which order. The
// value is the state's number in the table and in diagnostic messages.
enum class ProtocolState : std::uint32_t {
    Start = 0, // before the first state: the table's row for it gives the first
    AddressLow = 1,
    AddressMiddle = 2,
    AddressHigh = 3,
    CountLow = 4,
    CountHigh = 5,
    FirmwareFunction = 6,
    FirmwareData = 7,      // the record's bytes
    BaudWriteFunction = 8, // a block write of one byte, the code
    BaudCode = 9,          // the code byte alone, the low byte of param[2]
    ApplyBaud = 10,
    ReadBlock = 11,
    ReadSamplesBeforeTrigger = 12,
    ReadSamplesFromTrigger = 13,
    WriteFunction = 14,
    WriteData = 15, // the block built at set-up
    StimulusWriteFunction = 16,
    StimulusWriteData = 17, // the same on the wire as WriteFunction, WriteData
    StartCapture = 18,
    StopCapture = 19,
    StartSearch = 20,
    StartPerformance = 21,
    StopPerformance = 22,
    StartAnomalyDetection = 23,
    StopAnomalyDetection = 24,
    StartConfigScan = 25,
    Function22 = 26,
    StartComplianceTest = 27,
    StopComplianceTest = 28,
    ExerciserGo = 29,
    ExerciserStop = 30,
    StartStimulus = 31,
    StopStimulus = 32,
    ReadPowerZoomFirst = 33,
    ReadPowerZoomSecond = 34,
    ReadTargetMemory = 35,
    WriteTargetMemory = 36,
    StartBackplaneTest = 37,
    StopBackplaneTest = 38,
    Finished = 39, // nothing more is sent: the command has succeeded
};

// What the board answers in a state: '*' alone, or '*', data, '*'.
enum class StateReply {
    Acknowledge,
    Block,   // param[1] bytes of memory
    Records, // param[1] sample records of 18 bytes
};

constexpr std::uint32_t Number(ProtocolState state) {
    return static_cast<std::uint32_t>(state);
}

// A state that sends something (every state but Start and Finished).
constexpr bool IsSendingState(ProtocolState state) {
    return Number(state) >= Number(ProtocolState::AddressLow) &&
           Number(state) <= Number(ProtocolState::StopBackplaneTest);
}

StateReply ReplyOf(ProtocolState state);
// The board function of a state that sends an Execute frame; none for the others.
std::optional<BoardFunction> FunctionOf(ProtocolState state);

} // namespace analyzer
