#pragma once

#include <cstdint>
#include <vector>

namespace signals {
class SignalDef;
class SignalList;
} // namespace signals

namespace trace {

// The time stamps of a trace as a running sum, so that the time between any two samples is one
// subtraction instead of a walk over the samples between them. Each sample's time stamp is the time
// since the sample before it: a value of up to 32 bits whose bits 1..0 are a unit code u and whose
// higher bits are a count c, worth c · 1000^u nanoseconds (picoseconds on the power zoom display).
class SampleTimes {
public:
    // Sums the stamps read from sample bits `bits` (member j gives value bit j) of `count` records.
    void Build(const std::vector<int>& bits, const std::uint8_t* records, std::uint32_t count);
    void Clear();

    // Whether the sums were built from these bits over this buffer and count.
    bool BuiltFrom(const std::vector<int>& bits, const std::uint8_t* records, std::uint32_t count) const {
        return built && bits == memberBits && records == base && count == sampleCount;
    }
    std::uint32_t Count() const { return sampleCount; }

    // The sum of the stamps of samples min(a, b) + 1 .. max(a, b); 0 when either lies outside the trace.
    std::uint64_t Between(std::int32_t a, std::int32_t b) const;
    // The sum of every stamp (the time from the first sample to the last).
    std::uint64_t Total() const { return sums.empty() ? 0 : sums.back(); }
    // The smallest stamp above 0: the finest change a time of this trace shows. 0 when there is none.
    std::uint64_t MinStep() const { return minStep; }

    // The stamp of one record read from `bits`.
    static std::uint64_t StampOf(const std::uint8_t* record, const std::vector<int>& bits);

private:
    bool built = false;
    std::vector<int> memberBits;
    const std::uint8_t* base = nullptr;
    std::uint32_t sampleCount = 0;
    // sums[i] = stamps of samples 1 .. i (sample 0's stamp lies before the trace and is never counted).
    std::vector<std::uint64_t> sums;
    std::uint64_t minStep = 0;
};

// The list's time group: the first signal that is a group's Start member, is Permanent and has the base
// name TIME. Null when the list has none.
const signals::SignalDef* FindTimeGroup(const signals::SignalList& list);
// The sample bits of the members of the group that starts at `start`, member 0 first; empty when
// `start` is not a Start member of `list`.
std::vector<int> GroupMemberBits(const signals::SignalList& list, const signals::SignalDef& start);

} // namespace trace
