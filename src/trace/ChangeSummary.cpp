#include "trace/ChangeSummary.h"

#include <algorithm>

namespace trace {

void ChangeSummary::Clear() {
    base = nullptr;
    map = nullptr;
    lineCount = 0;
    levels.clear();
    levels.shrink_to_fit();
    blockLines.clear();
    arrived.clear();
}

void ChangeSummary::Reset(const std::uint8_t* records, std::uint32_t count, const std::int32_t* lineMap) {
    Clear();
    if (records == nullptr || count == 0)
        return;
    base = records;
    map = lineMap;
    lineCount = count;
    // Levels up to the one whose single block covers every line.
    std::uint64_t blocks = (std::uint64_t{count} + kBlockLines - 1) / kBlockLines;
    std::uint64_t size = kBlockLines;
    for (;;) {
        levels.emplace_back(static_cast<std::size_t>(blocks));
        blockLines.push_back(size);
        if (blocks <= 1)
            break;
        blocks = (blocks + kFanOut - 1) / kFanOut;
        size *= kFanOut;
    }
    arrived.assign(levels[0].size(), false);
}

void ChangeSummary::Build(const std::uint8_t* records, std::uint32_t count, const std::int32_t* lineMap) {
    Reset(records, count, lineMap);
    if (levels.empty())
        return;
    const auto blocks = static_cast<std::uint32_t>(levels[0].size());
    arrived.assign(blocks, true);
    for (std::uint32_t b = 0; b < blocks; ++b)
        SummariseBlock(b);
    RefreshParents(0, blocks - 1);
}

void ChangeSummary::SummariseBlock(std::uint32_t block) {
    // The step into the block's first line is left out until the block before it has arrived.
    const std::uint32_t first =
        std::max<std::uint32_t>(block * kBlockLines + (block > 0 && !arrived[block - 1] ? 1 : 0), 1);
    const auto end = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{block} * kBlockLines + kBlockLines, lineCount));
    RecordMask changes;
    if (map == nullptr) {
        // Consecutive records: each one is compared with the one before it in memory.
        const std::uint8_t* previous = base + static_cast<std::size_t>(first - 1) * kRecordSize;
        for (std::uint32_t line = first; line < end; ++line) {
            const std::uint8_t* record = previous + kRecordSize;
            changes |= RecordMask::Diff(previous, record);
            previous = record;
        }
    } else {
        for (std::uint32_t line = first; line < end; ++line)
            changes |= Step(line - 1, line);
    }
    levels[0][block] = changes;
}

void ChangeSummary::RefreshParents(std::uint32_t firstBlock, std::uint32_t lastBlock) {
    for (std::size_t level = 1; level < levels.size(); ++level) {
        firstBlock /= kFanOut;
        lastBlock /= kFanOut;
        const std::vector<RecordMask>& below = levels[level - 1];
        for (std::uint32_t b = firstBlock; b <= lastBlock; ++b) {
            RecordMask changes;
            const std::size_t end = std::min<std::size_t>(std::size_t{b} * kFanOut + kFanOut, below.size());
            for (std::size_t c = std::size_t{b} * kFanOut; c < end; ++c)
                changes |= below[c];
            levels[level][b] = changes;
        }
    }
}

void ChangeSummary::Update(std::uint32_t first, std::uint32_t count) {
    if (levels.empty() || count == 0 || first >= lineCount)
        return;
    // The line after the range compares with the range's last line, so its block is summarised again.
    const auto last =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{first} + count, lineCount - 1));
    const std::uint32_t firstBlock = first / kBlockLines;
    const std::uint32_t lastBlock = last / kBlockLines;
    const std::uint32_t endBlock = (first + count - 1) / kBlockLines; // the last block that arrived
    for (std::uint32_t b = firstBlock; b <= endBlock && b < arrived.size(); ++b)
        arrived[b] = true;
    for (std::uint32_t b = firstBlock; b <= lastBlock; ++b)
        if (arrived[b])
            SummariseBlock(b);
    RefreshParents(firstBlock, lastBlock);
}

RecordMask ChangeSummary::Inner(std::uint32_t from, std::uint32_t to) const {
    RecordMask changes;
    to = std::min(to, lineCount);
    std::uint32_t line = from + 1;
    while (line < to) {
        // The widest summarised block that starts here and ends within the range, else the one line.
        std::size_t level = levels.size();
        std::uint64_t size = 0;
        for (std::size_t k = 0; k < levels.size(); ++k) {
            const std::uint64_t s = blockLines[k];
            if (line % s != 0 || line + s > to)
                break;
            level = k;
            size = s;
        }
        if (level < levels.size()) {
            changes |= levels[level][static_cast<std::size_t>(line / size)];
            line = static_cast<std::uint32_t>(line + size);
        } else {
            changes |= Step(line - 1, line);
            ++line;
        }
    }
    return changes;
}

std::uint32_t ChangeSummary::RunStart(std::uint32_t line, const RecordMask& bits) const {
    if (line >= lineCount)
        return lineCount;
    std::uint32_t l = line; // every line after l up to `line` is known to keep the bits
    while (l >= 1) {
        // Skip the widest quiet block that ends at l; without one, look at l itself.
        bool skipped = false;
        for (std::size_t k = levels.size(); k-- > 0;) {
            const std::uint64_t size = blockLines[k];
            if ((std::uint64_t{l} + 1) % size != 0 || l + 1 < size)
                continue;
            if (!levels[k][static_cast<std::size_t>((l + 1) / size - 1)].Meets(bits)) {
                l = static_cast<std::uint32_t>(l + 1 - size);
                skipped = true;
                break;
            }
        }
        if (skipped) {
            // The block's first line has no change either, except line 0 which compares with nothing.
            if (l == 0)
                return 0;
            l -= 1;
            continue;
        }
        if (Step(l - 1, l).Meets(bits))
            return l;
        --l;
    }
    return 0;
}

std::uint32_t ChangeSummary::RunEnd(std::uint32_t line, const RecordMask& bits) const {
    std::uint32_t l = line + 1;
    while (l < lineCount) {
        bool skipped = false;
        for (std::size_t k = levels.size(); k-- > 0;) {
            const std::uint64_t size = blockLines[k];
            if (l % size != 0)
                continue;
            if (!levels[k][static_cast<std::size_t>(l / size)].Meets(bits)) {
                l = static_cast<std::uint32_t>(std::min<std::uint64_t>(l + size, lineCount));
                skipped = true;
                break;
            }
        }
        if (skipped)
            continue;
        if (Step(l - 1, l).Meets(bits))
            return l;
        ++l;
    }
    return lineCount;
}

} // namespace trace
