#pragma once

#include "signals/SampleCoverage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace signals {

// The packed value of a group of display signals, read from the sample records instead of being
// stored: a snapshot of the members taken when the group was last packed (their sample bits, sizes and
// coverages), and the runs of consecutive sample bits that let a 64-bit bus be gathered in a few shifts.
class GroupView {
public:
    struct Member {
        int dataIndex = -1;           // -1 (or a bit outside the record) packs as 0
        std::uint32_t numSamples = 0; // members of 0 samples are left out of the packing
        CoveragePtr coverage;         // null: nothing extracted yet
    };

    explicit GroupView(std::vector<Member> members);

    const std::vector<Member>& Members() const { return members; }
    int Bytes() const { return static_cast<int>((members.size() + 7) / 8); }

    // Writes the value of sample i into Bytes() bytes at `out`.
    void Value(std::uint32_t i, std::uint8_t* out) const;

    // A copy whose members use the coverages that `remap` gives for the old ones.
    template <typename Remap> std::shared_ptr<GroupView> Remapped(Remap&& remap) const {
        std::vector<Member> copy = members;
        for (Member& m : copy)
            m.coverage = remap(m.coverage);
        return std::make_shared<GroupView>(std::move(copy));
    }

private:
    static constexpr int kGatherBytes = 32; // groups up to 256 members are gathered in words

    struct Run {
        int sampleBit;
        int member;
        int length;
    };

    std::vector<Member> members;
    std::vector<Run> runs;
    SampleCoverage* common = nullptr; // every packed member shares this coverage
    std::uint32_t commonSamples = 0;  // the smallest size among them
};

using GroupViewPtr = std::shared_ptr<const GroupView>;

// Copies `length` bits of the 18-byte record `record`, from sample bit `from`, into `out` (of `outBytes`
// bytes) at bit `to`, by OR.
void CopyRecordBits(const std::uint8_t* record, int from, std::uint8_t* out, int outBytes, int to,
                    int length);

} // namespace signals
