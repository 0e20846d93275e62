/*
 * Answers two questions about a protocol state with plain switches: what shape the board's reply
 * has, and which board function, if any, the state's frame executes. Both are pure lookups that
 * share no data. Their defaults cover the states not listed, so a newly added state compiles
 * without a case here and quietly takes the default answer.
 */
#include "link/ProtocolState.h"

namespace analyzer {

StateReply ReplyOf(ProtocolState state) {
    using S = ProtocolState;
    switch (state) {
    case S::ReadBlock:
    case S::ReadTargetMemory:
        return StateReply::Block;
    case S::ReadSamplesBeforeTrigger:
    case S::ReadSamplesFromTrigger:
    case S::ReadPowerZoomFirst:
    case S::ReadPowerZoomSecond:
        return StateReply::Records;
    // Besides the commands that return no data, the address, count and data-writing states end up
    // here, and so do Start and Finished, which send nothing.
    default:
        return StateReply::Acknowledge;
    }
}

std::optional<BoardFunction> FunctionOf(ProtocolState state) {
    using S = ProtocolState;
    using F = BoardFunction;
    switch (state) {
    case S::FirmwareFunction:
        return F::LoadFirmwareRecord;
    // Three separate states map to the same block write, so the function alone does not identify
    // the state.
    case S::BaudWriteFunction:
    case S::WriteFunction:
    case S::StimulusWriteFunction:
        return F::WriteBlock;
    case S::ApplyBaud:
        return F::ApplyBaudRate;
    case S::ReadBlock:
        return F::ReadBlock;
    case S::ReadSamplesBeforeTrigger:
        return F::ReadSamplesBeforeTrigger;
    case S::ReadSamplesFromTrigger:
        return F::ReadSamplesFromTrigger;
    case S::StartCapture:
        return F::StartCapture;
    case S::StopCapture:
        return F::StopCapture;
    case S::StartSearch:
        return F::StartSearch;
    case S::StartPerformance:
        return F::StartPerformance;
    case S::StopPerformance:
        return F::StopPerformance;
    case S::StartAnomalyDetection:
        return F::StartAnomalyDetection;
    case S::StopAnomalyDetection:
        return F::StopAnomalyDetection;
    case S::StartConfigScan:
        return F::StartConfigScan;
    case S::Function22:
        return F::Function22;
    case S::StartComplianceTest:
        return F::StartComplianceTest;
    case S::StopComplianceTest:
        return F::StopComplianceTest;
    case S::ExerciserGo:
        return F::ExerciserGo;
    case S::ExerciserStop:
        return F::ExerciserStop;
    case S::StartStimulus:
        return F::StartStimulus;
    case S::StopStimulus:
        return F::StopStimulus;
    case S::ReadPowerZoomFirst:
        return F::ReadPowerZoomFirst;
    case S::ReadPowerZoomSecond:
        return F::ReadPowerZoomSecond;
    case S::ReadTargetMemory:
        return F::ReadTargetMemory;
    case S::WriteTargetMemory:
        return F::WriteTargetMemory;
    case S::StartBackplaneTest:
        return F::StartBackplaneTest;
    case S::StopBackplaneTest:
        return F::StopBackplaneTest;
    // Address and count frames, raw data blocks, Start and Finished execute no function, so
    // callers must test the optional before using it.
    default:
        return std::nullopt;
    }
}

} // namespace analyzer
