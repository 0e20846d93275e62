#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace signals {

class SampleCoverage;

// Any change to the shape of a signal list or to how a signal holds its data moves this counter on; an
// update plan is only used while the counter still has the value it had when the plan was made.
std::uint64_t SignalEpoch();
void TouchSignals();

// What UpdateFromSamples found it had to do for a list, kept so that the next block (usually 32 samples)
// costs a few range marks instead of a walk over every signal: the distinct coverages to mark, and the
// signals that own their bits and need the full treatment.
struct UpdatePlan {
    bool valid = false;
    std::uint64_t epoch = 0;
    const std::uint8_t* samples = nullptr;
    std::uint32_t fastFirst = 0; // blocks starting below this would reach signals not yet set up
    std::vector<SampleCoverage*> data, gates, decodes;
    std::vector<std::size_t> ownedBits, ownedDecodes;
    std::vector<std::pair<std::size_t, std::size_t>> ownedGroups; // start, end
};

} // namespace signals
