#pragma once

#include "trace/ExportProgress.h"
#include "trace/StateListing.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {
class MessageSink;
}

namespace trace {

class CVantorDoc;

// The state listing as a CSV file for a spreadsheet or a script: the rows and cells of StateListing
// (one header row of "SAMPLE" and the column titles, then one row per listed sample), fields quoted
// where RFC 4180 needs it, CR LF line ends. Written to a temporary file beside the target and renamed
// over it when complete, a row at a time, so that a failed or cancelled export leaves the old file.
class CsvExport {
public:
    // False with the message shown when the file could not be written ("Error creating file %s.",
    // "Error writing file %s.") and false without one when `progress` cancelled it.
    static bool Write(CVantorDoc& doc, const std::filesystem::path& path, platform::MessageSink& messages,
                      std::int32_t from = StateListing::kAll, std::int32_t to = StateListing::kAll,
                      const ExportProgress& progress = {});

    // One field as RFC 4180 writes it: quoted, with quotes doubled, when it holds a comma, a quote,
    // a line break or leading or trailing blanks; as it stands otherwise.
    static void AppendField(std::string& line, std::string_view field);
};

} // namespace trace
