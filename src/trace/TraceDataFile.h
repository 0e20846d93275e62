#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {
class MessageSink;
}
namespace records {
class RecordFileWriter;
} // namespace records
namespace signals {
class SignalList;
}

namespace trace {

class CVantorDoc;
class TraceSetup;

// What a trace data file held, for arranging the windows of the document read from it.
struct TraceFileContents {
    bool waveformSignals = false;
    bool stateSignals = false;
    bool powerZoomSignals = false;
    bool traceData = false;
    bool powerZoomData = false;
    // The kind of the first window: 1 waveform, 2 state (the last of the two sections read), 0 neither.
    int firstWindowKind = 0;
};

// The trace data file (.tra): the description, the trace setup block, the display lists, the samples
// of a range around the trigger ("Trace Data", first, last, then one line per sample: its number and
// its 18 bytes) and the power zoom capture.
class TraceDataFile {
public:
    // The largest trace a file may declare: the analyzer counts the samples on either side of the
    // trigger in 24 bits. A larger range is not a trace and its section is skipped.
    static constexpr std::int64_t kMaxSamples = 2 * ((std::int64_t{1} << 24) - 1) + 1;

    // Reads a file into a new, empty file document and, when the type and version check out, makes it
    // the document of that file (path, setup name, samples taken over, hints 7 and 10). False with a
    // message when the file cannot be opened or fails its checks; the document is then not to be opened.
    static bool Read(CVantorDoc& doc, const std::filesystem::path& path, platform::MessageSink& messages,
                     TraceFileContents* contents = nullptr);
    // Reads from an open stream, `bufferBytes` at a time (a longer line grows the piece); `path` is what
    // the document keeps and messages name. Read uses it with kReadBufferBytes; a fuzzer uses it with a
    // tiny piece so that every refill boundary is crossed.
    static constexpr std::size_t kReadBufferBytes = std::size_t{1} << 20;
    static bool ReadStream(CVantorDoc& doc, std::FILE* file, const std::string& path,
                           platform::MessageSink& messages, TraceFileContents* contents = nullptr,
                           std::size_t bufferBytes = kReadBufferBytes);
    // The same over bytes held in memory (the path the document keeps is left empty).
    static bool ReadBytes(CVantorDoc& doc, std::string bytes, platform::MessageSink& messages,
                          TraceFileContents* contents = nullptr);

    // Writing, in file order. The header records, the description, the setup block and a section for
    // each list given (null: no window of that kind is open).
    static void WriteHead(records::RecordFileWriter& file, const std::string& description,
                          const TraceSetup& setup, const signals::SignalList* waveform,
                          const signals::SignalList* state, const signals::SignalList* powerZoom);
    // The empty line and the "Trace Data" header of samples first .. last.
    static void WriteDataHeader(records::RecordFileWriter& file, int first, int last);
    // Appends a sample line (its number and the 18 bytes, no line end) to `out`.
    static void AppendSampleLine(std::string& out, int number, const std::uint8_t* record);
    static void WriteDataEnd(records::RecordFileWriter& file);
    // The power zoom section of the 511 records, numbered -255 .. 255.
    static void WritePowerZoom(records::RecordFileWriter& file, const std::uint8_t* records);
};

} // namespace trace
