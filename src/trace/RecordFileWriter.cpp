/*
 * Writes a record file through a hidden temporary file beside the target and renames it into place
 * at the end, so the target path holds either its former content or the complete new one. Create
 * opens the temporary file, the write calls append to it, and Commit flushes, closes and renames
 * it. Write errors are not returned but kept in a flag that Commit checks. Abandon deletes the
 * temporary file; the destructor and each new Start run it too, so an uncommitted file does not
 * stay behind.
 */
#include "trace/RecordFileWriter.h"

#include "platform/Format.h"
#include "trace/RecordFile.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace trace {

namespace {

// The permission bits a newly created file would get: mkstemp makes the temporary file private, but the
// saved document should look like any other file the user creates.
mode_t NewFileMode() {
    // Stays in force when the status file cannot be read or has no Umask line. The umask() call is
    // no substitute, since it reports the mask only by changing it for the whole process.
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            // The 6 skips "Umask:"; strtoul passes over the white space that follows and reads the
            // digits as octal.
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    // With a mask of 022 this gives 0644.
    return 0666 & ~mask;
}

} // namespace

RecordFileWriter::~RecordFileWriter() {
    Abandon();
}

bool RecordFileWriter::Create(const std::filesystem::path& path) {
    // Also drops the sink of an earlier Create, so errors now show only in the return values.
    sink = nullptr;
    return Start(path);
}

bool RecordFileWriter::Start(const std::filesystem::path& path) {
    Abandon();
    target = path;
    failed = false;

    std::error_code error;
    // A rename over a directory would fail only in Commit, after all the writing.
    if (std::filesystem::is_directory(path, error)) {
        return false;
    }
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // The same folder means the same file system, which rename needs. Saving a.txt gives
    // ./.a.txt.XXXXXX, and mkstemp replaces the X characters in the string itself.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) {
        return false;
    }
    temporary = pattern;

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat existing {};
    mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode();
    fchmod(fd, mode);

    file = fdopen(fd, "wb");
    // Only a successful fdopen takes over the descriptor; here it still has to be closed by hand.
    if (file == nullptr) {
        ::close(fd);
        ::unlink(temporary.c_str());
        temporary.clear();
        return false;
    }
    return true;
}

bool RecordFileWriter::Create(const std::filesystem::path& path, platform::MessageSink& messages) {
    sink = &messages;
    if (Start(path)) {
        return true;
    }
    messages.Show(platform::Format("Error creating file %s.", path.string().c_str()));
    return false;
}

void RecordFileWriter::WriteHeader(const RecordFileKind& kind) {
    WriteHeader(kind.typeString);
}

void RecordFileWriter::WriteHeader(const std::string& fileType, const std::string& version) {
    WriteRecord({"FileType", fileType});
    WriteRecord({"Version", version});
}

void RecordFileWriter::WriteRecord(const std::vector<std::string>& fields) {
    WriteLine(RecordLine(fields));
}

void RecordFileWriter::WriteLine(const std::string& text) {
    Write(text.data(), text.size());
    Write("\r\n", 2);
}

void RecordFileWriter::Write(const char* data, std::size_t size) {
    if (file == nullptr) {
        failed = true;
        return;
    }
    if (failed || size == 0) {
        return;
    }
    if (std::fwrite(data, 1, size, file) != size) {
        failed = true;
    }
}

bool RecordFileWriter::Commit() {
    if (file == nullptr) {
        ReportWriteError();
        return false;
    }
    // Everything must be on disk before the rename, or a crash could leave a short file in its place.
    bool ok = !failed && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // The fclose stands first in the expression so that it runs even after a failed flush, and its
    // own result can still turn success into failure.
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    if (ok) {
        ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        temporary.clear();
        ReportWriteError();
        return false;
    }
    temporary.clear();
    return true;
}

void RecordFileWriter::Abandon() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temporary.empty()) {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
}

void RecordFileWriter::ReportWriteError() {
    if (sink != nullptr) {
        sink->Show(platform::Format("Error writing file %s.", target.string().c_str()));
    }
}

} // namespace trace
