/*
 * Assembles a group's value from the sample records, with member j at bit j of the output. The
 * constructor does the sorting once: it joins neighbouring members into runs and finds out whether
 * all packed members share one coverage and size. Value then chooses by that result: shared groups
 * are gathered run by run, in words up to 32 bytes and through CopyRecordBits beyond, and mixed
 * groups are read bit by bit.
 */
#include "signals/GroupView.h"

#include "records/SampleRecord.h"
#include "signals/CatalogTypes.h"

#include <algorithm>
#include <cstring>

namespace signals {

namespace {

// A member that fails this still occupies its bit in the output, which stays 0.
bool Packs(const GroupView::Member& m) {
    return m.dataIndex >= 0 && m.dataIndex < records::kSampleBits && m.numSamples > 0;
}

} // namespace

void CopyRecordBits(const std::uint8_t* record, int from, std::uint8_t* out, int outBytes, int to,
                    int length) {
    while (length > 0) {
        // A bit offset of up to 7 plus 56 bits fits in one 64-bit load. Loading bytes straight
        // into a word relies on little-endian order.
        const int chunk = std::min(length, 56);
        std::uint64_t bits = 0;
        const int srcByte = from / 8;
        // Stops at the end of the record: from bit 120, byte 15, 3 bytes of the 18 are read.
        std::memcpy(&bits, record + srcByte, std::min(8, records::kSampleBytes - srcByte));
        bits >>= from % 8;
        bits &= (std::uint64_t(1) << chunk) - 1;

        const int dstByte = to / 8;
        // Limited in the same way, so nothing past `outBytes` is read or written.
        const int dstLen = std::min(8, outBytes - dstByte);
        std::uint64_t dst = 0;
        std::memcpy(&dst, out + dstByte, dstLen);
        dst |= bits << (to % 8);
        std::memcpy(out + dstByte, &dst, dstLen);

        from += chunk;
        to += chunk;
        length -= chunk;
    }
}

GroupView::GroupView(std::vector<Member> list) : members(std::move(list)) {
    bool uniform = true;
    bool any = false;
    for (int j = 0; j < static_cast<int>(members.size()); ++j) {
        const Member& m = members[j];
        if (!Packs(m))
            continue;
        if (!any) {
            common = m.coverage.get();
            commonSamples = m.numSamples;
            any = true;
        } else if (m.coverage.get() != common || m.numSamples != commonSamples) {
            uniform = false;
        }
        commonSamples = std::min(commonSamples, m.numSamples);
        if (!runs.empty()) {
            Run& last = runs.back();
            // A run grows when both the member and its sample bit follow on. Sample bits 0, 1, 2,
            // 5 give a run of three and a run of one.
            if (last.member + last.length == j && last.sampleBit + last.length == m.dataIndex) {
                ++last.length;
                continue;
            }
        }
        runs.push_back({m.dataIndex, j, 1});
    }
    // Mixed members drop the runs, which sends Value to the bitwise path. If all share a null
    // coverage the runs stay, and Value writes zeros.
    if (!uniform || common == nullptr) {
        common = nullptr;
        if (!uniform)
            runs.clear();
    }
}

void GroupView::Value(std::uint32_t i, std::uint8_t* out) const {
    const int bytes = Bytes();
    if (!runs.empty()) {
        // Every packed member reads the same records through the same coverage.
        if (common == nullptr || i >= commonSamples || !common->Contains(i) || common->Samples() == nullptr) {
            std::memset(out, 0, bytes);
            return;
        }
        const std::uint8_t* record = common->Samples() + std::size_t(i) * records::kSampleBytes;
        if (bytes > kGatherBytes) {
            // Cleared first because CopyRecordBits only adds bits by OR.
            std::memset(out, 0, bytes);
            for (const Run& run : runs)
                CopyRecordBits(record, run.sampleBit, out, bytes, run.member, run.length);
            return;
        }
        // The record padded so that any 8 bytes from a bit's byte can be loaded at once.
        std::uint8_t padded[records::kSampleBytes + 8] = {};
        std::memcpy(padded, record, records::kSampleBytes);
        // One word more than the value needs, so the spill below has room.
        std::uint64_t words[kGatherBytes / 8 + 1] = {};
        for (const Run& run : runs) {
            int from = run.sampleBit, to = run.member, length = run.length;
            while (length > 0) {
                const int chunk = std::min(length, 56);
                std::uint64_t bits;
                std::memcpy(&bits, padded + from / 8, 8);
                bits = (bits >> (from % 8)) & ((std::uint64_t(1) << chunk) - 1);
                words[to / 64] |= bits << (to % 64);
                // At bit 60 a chunk of 10 puts 4 bits in this word and 6 in the next. The test
                // also keeps the shift below 64.
                if (to % 64 + chunk > 64)
                    words[to / 64 + 1] |= bits >> (64 - to % 64);
                from += chunk;
                to += chunk;
                length -= chunk;
            }
        }
        std::memcpy(out, words, bytes);
        return;
    }
    std::memset(out, 0, bytes);
    for (std::size_t j = 0; j < members.size(); ++j) {
        const Member& m = members[j];
        if (!Packs(m) || i >= m.numSamples || m.coverage == nullptr || !m.coverage->Contains(i) ||
            m.coverage->Samples() == nullptr)
            continue;
        // Member 10 sets bit 2 of byte 1.
        if (records::SampleBit(records::SampleAt(m.coverage->Samples(), i), m.dataIndex))
            out[j / 8] |= static_cast<std::uint8_t>(1u << (j % 8));
    }
}

} // namespace signals
