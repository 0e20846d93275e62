#include "sim/SimSequencer.h"

#include "sim/ParamMemory.h"

namespace sim {

SimTraceSetup SimTraceSetup::Read(const ParamMemory& memory) {
    SimTraceSetup setup;
    std::uint8_t parameters[3];
    memory.Read(kParameterAddress, parameters, 3);
    setup.clockValue = parameters[0];
    setup.triggerValue = parameters[1];
    setup.zoomValue = parameters[2];
    std::uint8_t events[kEventBlockBytes];
    std::uint8_t levels[kLevelBlockBytes];
    memory.Read(kEventAddress, events, kEventBlockBytes);
    memory.Read(kLevelAddress, levels, kLevelBlockBytes);
    static_cast<sequencer::SequencerProgram&>(setup) = FromBlocks(events, levels);
    return setup;
}

} // namespace sim
