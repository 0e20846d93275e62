#include "trace/CsvExport.h"

#include "records/RecordFileWriter.h"
#include "trace/CVantorDoc.h"

namespace trace {

void CsvExport::AppendField(std::string& line, std::string_view field) {
    bool quote = !field.empty() && (field.front() == ' ' || field.back() == ' ');
    for (std::size_t k = 0; k < field.size() && !quote; ++k) {
        const char c = field[k];
        quote = c == ',' || c == '"' || c == '\r' || c == '\n';
    }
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
    std::string line;
    const int rows = StateListing::Rows(
        doc,
        [&](const std::vector<std::string>& cells) {
            line.clear();
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (c > 0)
                    line += ',';
                AppendField(line, cells[c]);
            }
            line += "\r\n";
            writer.WriteText(line);
            ++done;
            return !writer.Failed() && (done == 0 || progress.Tick(done, total));
        },
        from, to);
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
