#include "trace/CsvExport.h"

#include "records/RecordFileWriter.h"
#include "trace/CVantorDoc.h"
#include "trace/JoinedLine.h"

#include <array>

namespace trace {

namespace {

// The characters that make a field quoted wherever they stand.
constexpr std::array<bool, 256> kQuoted = [] {
    std::array<bool, 256> quoted{};
    for (unsigned char c : {',', '"', '\r', '\n'})
        quoted[c] = true;
    return quoted;
}();

} // namespace

void CsvExport::AppendField(std::string& line, std::string_view field) {
    bool quote = !field.empty() && (field.front() == ' ' || field.back() == ' ');
    for (std::size_t k = 0; k < field.size() && !quote; ++k)
        quote = kQuoted[static_cast<unsigned char>(field[k])];
    if (!quote) {
        line.append(field);
        return;
    }
    line += '"';
    for (char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

bool CsvExport::Write(CVantorDoc& doc, const std::filesystem::path& path, platform::MessageSink& messages,
                      std::int32_t from, std::int32_t to, const ExportProgress& progress) {
    records::RecordFileWriter writer;
    if (!writer.Create(path, messages))
        return false;
    const std::int64_t total = StateListing::RowCount(doc, from, to);
    std::int64_t done = -1; // the header row comes first
    JoinedLine line(',', [](std::string& out, std::string_view cell) { AppendField(out, cell); });
    // Rows go to the file in large chunks rather than one call each.
    constexpr std::size_t kChunkBytes = 1 << 18;
    std::string chunk;
    chunk.reserve(kChunkBytes + 4096);
    const int rows = StateListing::ChangedRows(
        doc,
        [&](const std::vector<std::string>& cells, const std::vector<std::size_t>& changed) {
            chunk += line.Update(cells, changed);
            chunk += "\r\n";
            if (chunk.size() >= kChunkBytes) {
                writer.WriteText(chunk);
                chunk.clear();
            }
            ++done;
            return !writer.Failed() && (done == 0 || progress.Tick(done, total));
        },
        from, to);
    if (rows >= 0 && !chunk.empty())
        writer.WriteText(chunk);
    if (rows < 0 && !writer.Failed()) {
        writer.Abandon();
        return false;
    }
    if (!writer.Failed() && !progress.Finish(total)) {
        writer.Abandon();
        return false;
    }
    return writer.Commit();
}

} // namespace trace
