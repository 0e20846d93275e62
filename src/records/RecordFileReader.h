#pragma once

#include "platform/MessageSink.h"
#include "records/RecordFileKind.h"

#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace records {

// Walks the records of one record file. Any byte sequence is accepted: NUL bytes, LF or CR LF line
// ends, a last line without a line end, lines of any length. A record is one line, or several when a
// quoted field holds a line break; a file that ends inside a quoted field ends the record there.
//
// Typical use by a document reader:
//
//     RecordFileReader reader(kTraceSetupFile);
//     if (!reader.Open(path, sink)) return false;          // "Error opening file %s."
//     std::vector<std::string> fields;
//     while (reader.NextRecord(fields)) {
//         if (fields[0] == "Name" && fields.size() >= 2) ...  // unknown or short records: skip
//     }
//     return reader.CheckHeader(sink);                      // type first, then version; one message
//
// The FileType and Version records are taken by the reader itself wherever they stand (a later one
// overrides an earlier one) and are not handed to the caller.
class RecordFileReader {
public:
    explicit RecordFileReader(const RecordFileKind& kind);

    // Opens a file on disk. The second form shows "Error opening file %s." when it cannot be opened.
    bool Open(const std::filesystem::path& path);
    bool Open(const std::filesystem::path& path, platform::MessageSink& sink);
    // Reads records from bytes held in memory instead of a file.
    void OpenBytes(std::string bytes);

    // The next record that has at least one field; false at the end of the file.
    bool NextRecord(std::vector<std::string>& fields);
    // The next record as it stands, even when it has no fields (an empty line); false at the end. For
    // readers that take a fixed number of following lines, such as the data lines of a signal.
    bool ReadRecord(std::vector<std::string>& fields);

    const std::string& FoundType() const { return foundType; }
    const std::string& FoundVersion() const { return foundVersion; }
    // Number of lines read so far.
    std::size_t LineCount() const { return lineCount; }

    // The message for a header that does not match the file kind, or empty when type and version match.
    // The type is checked first; only one message results.
    std::string HeaderError() const;
    // Shows HeaderError() when there is one; true when the header matched.
    bool CheckHeader(platform::MessageSink& sink) const;

private:
    bool ReadLine(std::string& line);
    void NoteHeaderRecord(const std::vector<std::string>& fields);

    RecordFileKind kind;
    std::unique_ptr<std::istream> input;
    std::string line;
    std::string foundType;
    std::string foundVersion;
    std::size_t lineCount = 0;
};

} // namespace records
