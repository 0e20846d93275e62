#include "records/RecordFileReader.h"

#include "platform/Format.h"
#include "records/RecordFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace records {

RecordFileReader::RecordFileReader(const RecordFileKind& kind) : kind(kind) {}

bool RecordFileReader::Open(const std::filesystem::path& path) {
    input.reset();
    foundType.clear();
    foundVersion.clear();
    lineCount = 0;
    // Only a regular file is a record file: a folder reads nothing, and a pipe or a device would block
    // the open or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    auto file = std::make_unique<std::ifstream>(path, std::ios::in | std::ios::binary);
    if (!file->is_open()) {
        return false;
    }
    input = std::move(file);
    return true;
}

bool RecordFileReader::Open(const std::filesystem::path& path, platform::MessageSink& sink) {
    if (Open(path)) {
        return true;
    }
    sink.Show(platform::Format("Error opening file %s.", path.string().c_str()));
    return false;
}

void RecordFileReader::OpenBytes(std::string bytes) {
    foundType.clear();
    foundVersion.clear();
    lineCount = 0;
    input = std::make_unique<std::istringstream>(std::move(bytes), std::ios::in | std::ios::binary);
}

bool RecordFileReader::ReadLine(std::string& text) {
    if (!input || !std::getline(*input, text, '\n')) {
        return false;
    }
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    ++lineCount;
    return true;
}

bool RecordFileReader::ReadRecord(std::vector<std::string>& fields) {
    fields.clear();
    if (!ReadLine(line)) {
        return false;
    }
    // A quoted field left open runs on into the following lines; at the end of the file the record
    // ends with the field as far as it was read.
    while (SplitRecordLine(line, fields) == 1) {
        if (!ReadLine(line)) {
            break;
        }
    }
    NoteHeaderRecord(fields);
    return true;
}

bool RecordFileReader::NextRecord(std::vector<std::string>& fields) {
    while (ReadRecord(fields)) {
        if (fields.empty() || ((fields[0] == "FileType" || fields[0] == "Version") && fields.size() >= 2)) {
            continue;
        }
        return true;
    }
    fields.clear();
    return false;
}

void RecordFileReader::NoteHeaderRecord(const std::vector<std::string>& fields) {
    if (fields.size() < 2) {
        return;
    }
    if (fields[0] == "FileType") {
        foundType = fields[1];
    } else if (fields[0] == "Version") {
        foundVersion = fields[1];
    }
}

std::string RecordFileReader::HeaderError() const {
    bool typeMatches = foundType == kind.typeString;
    bool versionMatches = foundVersion == kRecordFileVersion;
    if (kind.checkStyle == HeaderCheckStyle::ExpectedValue) {
        if (!typeMatches) {
            return platform::Format("Error: File type of '%s' not found.", kind.typeString);
        }
        if (!versionMatches) {
            return platform::Format("Error: File version of %s not found.", kRecordFileVersion);
        }
        return {};
    }
    // Found-value messages show what the file holds; the %s would stop at a NUL byte, so cut there.
    if (!typeMatches) {
        return platform::Format("Invalid %s file type of '%s'.", kind.kindWord, foundType.c_str());
    }
    if (!versionMatches) {
        return platform::Format("Invalid %s file version of '%s'.", kind.kindWord, foundVersion.c_str());
    }
    return {};
}

bool RecordFileReader::CheckHeader(platform::MessageSink& sink) const {
    std::string error = HeaderError();
    if (error.empty()) {
        return true;
    }
    sink.Show(error);
    return false;
}

} // namespace records
