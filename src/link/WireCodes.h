#pragma once

#include <cstdint>

namespace analyzer {

// The byte the board answers every frame and data block with (the engine supplies it over USB).
inline constexpr std::uint8_t kAcknowledge = '*';

// The first byte of a 2-byte frame: which register the operand sets, or a function to run.
enum class FrameOpcode : std::uint8_t {
    Execute = 2,       // the operand is a board function
    AddressLow = 4,    // address bits 0..7
    AddressMiddle = 6, // address bits 8..15
    AddressHigh = 8,   // address bits 16..23
    CountLow = 10,     // count bits 0..7
    CountHigh = 12,    // count bits 8..15
};

// The board's functions: the operand of an Execute frame.
enum class BoardFunction : std::uint8_t {
    ReadBlock = 1,
    WriteBlock = 2, // the data block follows
    ReadSamplesBeforeTrigger = 3,
    ReadSamplesFromTrigger = 5,
    ReadTargetMemory = 9,
    WriteTargetMemory = 10, // the data block follows
    StartCapture = 11,
    StopCapture = 12,
    StartSearch = 13,
    StartPerformance = 15,
    StopPerformance = 16,
    StartAnomalyDetection = 17,
    StopAnomalyDetection = 18,
    StartComplianceTest = 19,
    StopComplianceTest = 20,
    StartConfigScan = 21,
    Function22 = 22,
    ExerciserGo = 23,
    ExerciserStop = 24,
    StartStimulus = 25,
    StopStimulus = 26,
    ApplyBaudRate = 29,
    LoadFirmwareRecord = 30, // the data block follows
    ReadPowerZoomFirst = 35,
    ReadPowerZoomSecond = 36,
    StartBackplaneTest = 39,
    StopBackplaneTest = 40,
};

constexpr std::uint8_t Code(FrameOpcode opcode) {
    return static_cast<std::uint8_t>(opcode);
}

constexpr std::uint8_t Code(BoardFunction function) {
    return static_cast<std::uint8_t>(function);
}

} // namespace analyzer
