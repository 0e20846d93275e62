#pragma once

#include "signals/BusKind.h"

#include <cstdint>
#include <string>
#include <vector>

namespace trace {

class CVantorDoc;
class TraceSetup;

// A trace setup tried on a saved trace: the setup's event patterns and levels, packed as they are sent to
// the analyzer, run by the analyzer's own sequencer over the trace's samples from the first on. It tells
// where each level was entered, where the trigger would fall and which samples the Store conditions
// would keep. The saved trace holds only what its own capture stored, so a setup whose sequencer moved
// on samples that capture did not keep can fire later here than it did on the bus.
struct TraceDryRun {
    struct LevelEntry {
        int level = 0;           // 0-based (0 = L1)
        std::int32_t sample = 0; // sample index at which the level was entered
    };
    // Most level changes kept in `entries`; `firstEntry` and `entryCounts` cover every one.
    static constexpr std::size_t kMaxEntries = 10000;

    std::vector<LevelEntry> entries; // L1 at sample 0, then every change, in order
    std::int32_t firstEntry[8] = {0, -1, -1, -1, -1, -1, -1, -1}; // first sample of each level; -1 never
    std::uint32_t entryCounts[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    bool entriesCut = false;   // more level changes than kMaxEntries happened
    std::int32_t trigger = -1; // the trigger sample index; -1 when it never fires
    std::vector<bool> stored;  // per sample: a Store condition keeps it
    std::uint32_t storedCount = 0;

    // `count` records of 18 bytes; `eventCount` is the board's number of events (8, or 4 on Kestrel) and
    // `kind` its bus kind, which places the range comparators.
    static TraceDryRun Run(const TraceSetup& setup, const std::uint8_t* records, std::uint32_t count,
                           int eventCount, signals::BusKind kind = signals::BusKind::Pci);
    // The setup over the document's samples, with the events of the document's board.
    static TraceDryRun Of(const CVantorDoc& doc, const TraceSetup& setup);

    // What the run found, a line each: every level's first entry (or that it was never entered), the
    // trigger or "never triggers", and the samples stored; sample numbers from `firstSampleNumber`.
    std::vector<std::string> Summary(std::int32_t firstSampleNumber) const;
    // The level entered at sample `index`; -1 when none was.
    int LevelEnteredAt(std::int32_t index) const;
    bool Stored(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < stored.size() &&
               stored[static_cast<std::size_t>(index)];
    }
    // The stored samples as runs of indexes (first, last), at most `most` of them.
    std::vector<std::pair<std::int32_t, std::int32_t>> StoredRuns(std::size_t most) const;
};

} // namespace trace
