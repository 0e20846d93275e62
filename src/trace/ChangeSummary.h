#pragma once

#include "trace/RecordMask.h"

#include <cstdint>
#include <vector>

namespace trace {

// Which sample bits change where, summarised per block of display lines, so that a waveform zoomed out
// to thousands of lines per pixel asks "does this row change in these lines?" in a few word operations
// instead of walking every record. Line l "changes" in the bits where its record differs from line
// l − 1's. Level 0 holds, per block of 32 lines, every bit that changes at one of its lines; each level
// above ORs 8 blocks of the level below. A row's value at the first and last line of a block is read
// from those lines' records, which stay in memory beside the summary.
//
// The summary is kept per record bit rather than per signal, so it answers for any row: the signal
// lists may gain, lose or reorder signals without it being rebuilt. It reads the records it was built
// over (and the line map, when lines are a filter's subset of the samples); the owner rebuilds it when
// either changes. Blocks may be summarised in any order as their samples arrive (whole blocks of 32
// lines, as the upload reads them): a block's entry is recomputed whenever it or the block before it
// (whose last line it compares with) arrives. A record that has not arrived is never read: it may be
// being written at that moment.
class ChangeSummary {
public:
    static constexpr std::uint32_t kBlockLines = 32;
    static constexpr std::uint32_t kFanOut = 8;

    // Forgets everything.
    void Clear();
    // Sized for `count` lines, line i being record i of `records`, or record lineMap[i] when a map is
    // given; nothing is summarised until Update or Build.
    void Reset(const std::uint8_t* records, std::uint32_t count, const std::int32_t* lineMap = nullptr);
    // Reset and summarise every line.
    void Build(const std::uint8_t* records, std::uint32_t count, const std::int32_t* lineMap = nullptr);
    // Lines first .. first + count − 1 have arrived (or changed): their blocks, and the block after
    // them once it has arrived, are summarised again.
    void Update(std::uint32_t first, std::uint32_t count);

    bool IsOver(const std::uint8_t* records, std::uint32_t count,
                const std::int32_t* lineMap = nullptr) const {
        return records == base && count == lineCount && lineMap == map && base != nullptr;
    }
    std::uint32_t Count() const { return lineCount; }
    // The sample index of a line, and its record.
    std::int32_t SampleOf(std::uint32_t line) const {
        return map != nullptr ? map[line] : static_cast<std::int32_t>(line);
    }
    const std::uint8_t* Record(std::uint32_t line) const {
        return base + static_cast<std::size_t>(SampleOf(line)) * kRecordSize;
    }
    // The bits in which line b differs from line a.
    RecordMask Step(std::uint32_t a, std::uint32_t b) const { return RecordMask::Diff(Record(a), Record(b)); }
    // The bits that change at some line of from + 1 .. to − 1: what changes inside the lines from .. to − 1,
    // not counting the step into `from`.
    RecordMask Inner(std::uint32_t from, std::uint32_t to) const;
    // The run of lines around `line` in which none of `bits` changes: its first line (where the bits
    // last changed, or 0) and its end (the next line where they change, or Count()).
    std::uint32_t RunStart(std::uint32_t line, const RecordMask& bits) const;
    std::uint32_t RunEnd(std::uint32_t line, const RecordMask& bits) const;

private:
    static constexpr std::size_t kRecordSize = 18;
    void SummariseBlock(std::uint32_t block);
    void RefreshParents(std::uint32_t firstBlock, std::uint32_t lastBlock);

    const std::uint8_t* base = nullptr;
    const std::int32_t* map = nullptr;
    std::uint32_t lineCount = 0;
    // levels[0][b]: the bits changing at lines 32b .. 32b + 31; levels[k][b] ORs levels[k − 1][8b .. 8b + 7].
    std::vector<std::vector<RecordMask>> levels;
    std::vector<std::uint64_t> blockLines; // lines per block of each level
    std::vector<bool> arrived;             // per block of level 0: its lines are there to be read
};

} // namespace trace
