#include "records/RecordFileWriter.h"

#include "platform/Format.h"
#include "records/RecordFile.h"

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace records {

namespace {

// The permission bits a newly created file would get: mkstemp makes the temporary file private, but the
// saved document should look like any other file the user creates.
mode_t NewFileMode() {
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    return 0666 & ~mask;
}

// The names of the temporary files being written, where a signal handler can reach them without
// allocating or locking.
constexpr int kSlots = 32;
struct TemporarySlot {
    std::atomic<bool> used{false};
    std::atomic<bool> ready{false};
    char path[4096];
};
TemporarySlot temporaries[kSlots];

int RegisterTemporary(const std::string& path) {
    if (path.size() >= sizeof temporaries[0].path)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (temporaries[i].used.compare_exchange_strong(expected, true)) {
            std::memcpy(temporaries[i].path, path.c_str(), path.size() + 1);
            temporaries[i].ready = true;
            return i;
        }
    }
    return -1;
}

void UnregisterTemporary(int slot) {
    if (slot < 0)
        return;
    temporaries[slot].ready = false;
    temporaries[slot].used = false;
}

void RemoveRegisteredTemporaries() {
    for (TemporarySlot& t : temporaries)
        if (t.ready.load())
            ::unlink(t.path);
}

extern "C" void RemoveTemporariesAndDie(int signal) {
    RemoveRegisteredTemporaries();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The file a save of `path` replaces: through symbolic links to the file they name, so that the links
// stay (a dangling link names the file to create).
std::filesystem::path Destination(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    std::error_code error;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(at, error); ++hops) {
        const std::filesystem::path link = std::filesystem::read_symlink(at, error);
        if (error)
            break;
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return at;
}

// The temporary files of earlier saves of `name` in `folder` that no running save holds: named as this
// writer names them, regular, the user's own, and not locked. Removed.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& name) {
    const std::string prefix = "." + name + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (file.size() != prefix.size() + 6 || file.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool pattern = true;
        for (std::size_t k = prefix.size(); k < file.size(); ++k)
            pattern = pattern && std::isalnum(static_cast<unsigned char>(file[k]));
        if (!pattern)
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

} // namespace

void RecordFileWriter::RemoveTemporariesOnExit() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndDie;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    std::atexit(RemoveRegisteredTemporaries);
}

RecordFileWriter::~RecordFileWriter() {
    Abandon();
}

bool RecordFileWriter::Create(const std::filesystem::path& path) {
    sink = nullptr;
    return Start(path);
}

bool RecordFileWriter::Start(const std::filesystem::path& path) {
    Abandon();
    target = path;
    destination = Destination(path);
    failed = false;
    readOnly = false;

    std::error_code error;
    if (std::filesystem::is_directory(destination, error)) {
        return false;
    }
    // A file its owner made read-only is not replaced behind their back, not even by root.
    struct stat existing {};
    const bool exists = ::stat(destination.c_str(), &existing) == 0;
    if (exists && ((existing.st_mode & 0222) == 0 || ::access(destination.c_str(), W_OK) != 0)) {
        readOnly = true;
        return false;
    }
    std::filesystem::path folder = destination.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string name = destination.filename().string();
    RemoveStaleTemporaries(folder, name);
    std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Held until the file is renamed or removed: the mark of a save that is still running.
    ::flock(fd, LOCK_EX | LOCK_NB);
    temporary = pattern;
    slot = RegisterTemporary(pattern);

    // Keep the permissions (and, where allowed, the owner) of the file being replaced; a new file gets
    // the usual ones.
    if (exists) {
        [[maybe_unused]] int ignored = fchown(fd, existing.st_uid, existing.st_gid);
        fchmod(fd, existing.st_mode & 07777);
    } else {
        fchmod(fd, NewFileMode());
    }

    file = fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
        Release();
        return false;
    }
    return true;
}

// Removes the temporary file and forgets it.
void RecordFileWriter::Release() {
    if (!temporary.empty())
        ::unlink(temporary.c_str());
    temporary.clear();
    UnregisterTemporary(slot);
    slot = -1;
}

bool RecordFileWriter::Create(const std::filesystem::path& path, platform::MessageSink& messages) {
    sink = &messages;
    if (Start(path)) {
        return true;
    }
    if (readOnly)
        messages.Show(
            platform::Format("The file %s is read-only: it was not replaced.", path.string().c_str()));
    else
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

void RecordFileWriter::WriteText(const std::string& text) {
    Write(text.data(), text.size());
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
    // The file is closed only after the rename, so that its lock marks it as live until then.
    bool ok = !failed && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (ok) {
        ok = std::rename(temporary.c_str(), destination.c_str()) == 0;
    }
    std::fclose(file);
    file = nullptr;
    if (!ok) {
        Release();
        ReportWriteError();
        return false;
    }
    temporary.clear();
    UnregisterTemporary(slot);
    slot = -1;
    return true;
}

void RecordFileWriter::Abandon() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    Release();
}

void RecordFileWriter::ReportWriteError() {
    if (sink != nullptr) {
        sink->Show(platform::Format("Error writing file %s.", target.string().c_str()));
    }
}

} // namespace records
