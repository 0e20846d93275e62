#pragma once

#include <cstdint>
#include <functional>

namespace trace {

// How a long export tells how far it is and learns that it was cancelled: `report` is called with the
// rows written and the rows in all, every `every` rows and once at the end; it returns false to stop.
// An export that stopped leaves no file.
struct ExportProgress {
    std::function<bool(std::int64_t done, std::int64_t total)> report;
    std::int64_t every = 4096;

    bool Tick(std::int64_t done, std::int64_t total) const {
        return !report || done % every != 0 || report(done, total);
    }
    bool Finish(std::int64_t total) const { return !report || report(total, total); }
};

} // namespace trace
