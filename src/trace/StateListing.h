#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

class CVantorDoc;

// The state listing of a trace as text, one line per displayed sample: the sample number and the text
// of every shown column of the State list, separated by single tabs (empty cells stay empty), after a
// title line of "SAMPLE" and the column titles. Samples numbered `from` .. `to` are listed; samples a
// filter or the file hides are left out.
class StateListing {
public:
    static constexpr std::int32_t kAll = std::numeric_limits<std::int32_t>::min();

    // Hands each line (without a line end) to `line`. Returns the number of sample lines.
    static int Write(CVantorDoc& doc, const std::function<void(const std::string&)>& line,
                     std::int32_t from = kAll, std::int32_t to = kAll);
    // The same lines, each ended by a line feed, handed out joined in chunks of about `chunkBytes`
    // (the last one shorter): for writing millions of lines without a call per line.
    static int WriteChunks(CVantorDoc& doc, const std::function<void(std::string_view)>& chunk,
                           std::int32_t from = kAll, std::int32_t to = kAll,
                           std::size_t chunkBytes = 1 << 18);
    // The same rows as cells, the title row first: the sample number or "SAMPLE", then one cell per
    // column. `row` returns false to stop the walk (an export that was cancelled); Rows then returns -1.
    // The vector is reused from row to row.
    using RowSink = std::function<bool(const std::vector<std::string>& cells)>;
    static int Rows(CVantorDoc& doc, const RowSink& row, std::int32_t from = kAll, std::int32_t to = kAll);
    // The same, with the indexes, in order, of the cells made again for this row (all of them in the
    // title row and the first sample row); every other cell is the row above's.
    using ChangeSink =
        std::function<bool(const std::vector<std::string>& cells, const std::vector<std::size_t>& changed)>;
    static int ChangedRows(CVantorDoc& doc, const ChangeSink& row, std::int32_t from = kAll,
                           std::int32_t to = kAll);
    // The sample lines that Rows would hand out for from .. to (for progress).
    static std::int64_t RowCount(CVantorDoc& doc, std::int32_t from = kAll, std::int32_t to = kAll);
    // The same lines as one text, each ended by a line feed (what Copy puts on the clipboard).
    static std::string Text(CVantorDoc& doc, std::int32_t from = kAll, std::int32_t to = kAll);
};

} // namespace trace
