#include "trace/TraceDryRun.h"

#include "platform/Format.h"
#include "records/SampleRecord.h"
#include "sequencer/Sequencer.h"
#include "signals/BusKind.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceBlocks.h"
#include "trace/TraceSetup.h"

#include <algorithm>

namespace trace {

TraceDryRun TraceDryRun::Run(const TraceSetup& setup, const std::uint8_t* records, std::uint32_t count,
                             int eventCount, signals::BusKind kind) {
    // The very blocks the analyzer would be sent, so the dry run and the board read the same program.
    const std::vector<std::uint8_t> events = TraceBlocks::EventBlock(setup.Events(), eventCount);
    const std::vector<std::uint8_t> levels = TraceBlocks::LevelBlock(setup);
    sequencer::Sequencer run(sequencer::SequencerProgram::FromBlocks(events.data(), levels.data()),
                             eventCount, sequencer::ComparatorsOf(kind));

    TraceDryRun result;
    result.entries.push_back({0, 0});
    result.stored.assign(count, false);
    for (std::uint32_t i = 0; i < count && records != nullptr; ++i) {
        const int level = run.Level();
        const sequencer::Sequencer::Result step =
            run.Next(records + static_cast<std::size_t>(i) * records::kSampleBytes);
        if (step.store) {
            result.stored[i] = true;
            ++result.storedCount;
        }
        if (step.trigger && result.trigger < 0)
            result.trigger = static_cast<std::int32_t>(i);
        const int next = run.Level();
        if (next == level || i + 1 >= count)
            continue;
        // The new level applies from the next sample on.
        const auto entered = static_cast<std::int32_t>(i + 1);
        if (result.firstEntry[next] < 0)
            result.firstEntry[next] = entered;
        ++result.entryCounts[next];
        if (result.entries.size() < kMaxEntries)
            result.entries.push_back({next, entered});
        else
            result.entriesCut = true;
    }
    if (count == 0) {
        result.firstEntry[0] = -1;
        result.entryCounts[0] = 0;
        result.entries.clear();
    }
    return result;
}

TraceDryRun TraceDryRun::Of(const CVantorDoc& doc, const TraceSetup& setup) {
    const int eventCount = doc.Context().board.IsKestrel() ? 4 : 8;
    const std::uint32_t count = doc.SampleCount() > 0 ? static_cast<std::uint32_t>(doc.SampleCount()) : 0;
    return Run(setup, count > 0 ? doc.Sample(0) : nullptr, count, eventCount,
               signals::BusKindOf(doc.Context().board));
}

std::vector<std::string> TraceDryRun::Summary(std::int32_t firstSampleNumber) const {
    std::vector<std::string> lines;
    for (int level = 0; level < 8; ++level) {
        if (firstEntry[level] < 0)
            lines.push_back(platform::Format("L%d never entered", level + 1));
        else
            lines.push_back(platform::Format("L%d entered at sample %d (%u time%s)", level + 1,
                                             firstEntry[level] + firstSampleNumber, entryCounts[level],
                                             entryCounts[level] == 1 ? "" : "s"));
    }
    lines.push_back(trigger >= 0 ? platform::Format("trigger at sample %d", trigger + firstSampleNumber)
                                 : std::string("never triggers"));
    lines.push_back(
        platform::Format("stores %u of %u samples", storedCount, static_cast<unsigned>(stored.size())));
    return lines;
}

int TraceDryRun::LevelEnteredAt(std::int32_t index) const {
    // The entries are in sample order, at most one per sample.
    const auto at = std::lower_bound(entries.begin(), entries.end(), index,
                                     [](const LevelEntry& e, std::int32_t i) { return e.sample < i; });
    return at != entries.end() && at->sample == index ? at->level : -1;
}

std::vector<std::pair<std::int32_t, std::int32_t>> TraceDryRun::StoredRuns(std::size_t most) const {
    std::vector<std::pair<std::int32_t, std::int32_t>> runs;
    for (std::size_t i = 0; i < stored.size() && runs.size() < most; ++i) {
        if (!stored[i])
            continue;
        std::size_t j = i;
        while (j + 1 < stored.size() && stored[j + 1])
            ++j;
        runs.emplace_back(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j));
        i = j;
    }
    return runs;
}

} // namespace trace
