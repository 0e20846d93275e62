#pragma once

#include "platform/MessageSink.h"
#include "records/RecordFileKind.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace records {

// Writes one document or setup file so that a save either completes or leaves the old file as it was.
// The lines go to a new temporary file in the target's folder; Commit flushes it to disk and renames it
// over the target. A writer that is abandoned, destroyed without Commit, or that met a write error
// removes its temporary file and never touches the target. Every line ends with CR LF.
//
// A target that is a symbolic link is saved to the file the link names, so the link stays. A read-only
// target is refused. The temporary file is locked while it is written; a save finds the temporaries of
// its target that no running save holds (left by a save that was killed) and removes them.
//
//     RecordFileWriter writer;
//     if (!writer.Create(path, sink)) return false;   // "Error creating file %s."
//     writer.WriteHeader(kTraceSetupFile);
//     writer.WriteRecord({"Name", name});
//     return writer.Commit();                         // false (and a message) when the save failed
class RecordFileWriter {
public:
    RecordFileWriter() = default;
    ~RecordFileWriter();
    RecordFileWriter(const RecordFileWriter&) = delete;
    RecordFileWriter& operator=(const RecordFileWriter&) = delete;

    // Starts a file that will replace `target`. False when the temporary file cannot be made (missing or
    // read-only folder, target is a folder). The second form shows "Error creating file %s." then, and
    // remembers the sink so that Commit reports its own failure too.
    bool Create(const std::filesystem::path& target);
    bool Create(const std::filesystem::path& target, platform::MessageSink& sink);

    // The two header records that open every file: "FileType" and "Version".
    void WriteHeader(const RecordFileKind& kind);
    void WriteHeader(const std::string& fileType, const std::string& version = kRecordFileVersion);
    // RecordLine of the fields followed by CR LF.
    void WriteRecord(const std::vector<std::string>& fields);
    // The text as it stands followed by CR LF.
    void WriteLine(const std::string& text);
    // The text as it stands, with no line end added: for files whose lines end otherwise.
    void WriteText(const std::string& text);

    // Finishes the file and puts it in the target's place. False when anything failed since Create; the
    // target is then unchanged, and with a sink "Error writing file %s." has been shown.
    bool Commit();
    // Drops what was written and removes the temporary file; the target is unchanged.
    void Abandon();

    bool IsOpen() const { return file != nullptr; }

    // For programs that save: SIGINT, SIGTERM and SIGHUP, and a normal exit, first remove the temporary
    // file of every save still being written, then end the program as they would have.
    static void RemoveTemporariesOnExit();
    // True once a write has failed; later writes are ignored and Commit will fail.
    bool Failed() const { return failed; }
    const std::filesystem::path& Target() const { return target; }
    const std::filesystem::path& TemporaryPath() const { return temporary; }

private:
    bool Start(const std::filesystem::path& path);
    void Release();
    void Write(const char* data, std::size_t size);
    void ReportWriteError();

    std::FILE* file = nullptr;
    std::filesystem::path target;
    std::filesystem::path temporary;
    std::filesystem::path destination; // the target, or the file it links to
    int slot = -1;                     // where the temporary's name is kept for the signal handler
    platform::MessageSink* sink = nullptr;
    bool failed = false;
    bool readOnly = false;
};

} // namespace records
