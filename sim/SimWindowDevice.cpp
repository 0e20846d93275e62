#include "sim/SimWindowDevice.h"

#include <algorithm>

namespace sim {

SimWindowDevice::SimWindowDevice(const Setup& s, ParamMemory& memory) : setup(s), memory(memory) {
    retriesLeft = setup.retries;
}

SimWindowDevice::SimWindowDevice(const Setup& s)
    : setup(s), own(std::make_unique<ParamMemory>()), memory(*own) {
    retriesLeft = setup.retries;
}

void SimWindowDevice::Configure(const Setup& value) {
    setup = value;
    retriesLeft = setup.retries;
}

bool SimWindowDevice::Answer(SimCycle& cycle) {
    const std::uint64_t n = cycle.data.size();
    if (!setup.enabled || cycle.space != setup.space || n == 0 || cycle.address < setup.base ||
        cycle.address - setup.base >= setup.size || setup.size - (cycle.address - setup.base) < n)
        return false;
    ++claimed;
    if (setup.retries < 0) {
        cycle.termination = SimTermination::Retry;
        return true;
    }
    if (retriesLeft > 0) {
        --retriesLeft;
        cycle.termination = SimTermination::Retry;
        return true;
    }
    retriesLeft = setup.retries; // the next cycle is retried afresh
    std::size_t moving = n;
    if (setup.disconnectAfter > 0 && setup.disconnectAfter < n) {
        moving = setup.disconnectAfter;
        cycle.termination = SimTermination::Disconnect;
        cycle.moved = moving;
    }
    const auto offset = static_cast<std::uint32_t>(cycle.address - setup.base);
    if (cycle.write)
        memory.Write(offset, cycle.data.data(), moving);
    else
        memory.Read(offset, cycle.data.data(), moving);
    return true;
}

} // namespace sim
