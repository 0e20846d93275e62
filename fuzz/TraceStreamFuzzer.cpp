// Feeds arbitrary bytes to the trace data file reader through its streaming path, reading a few bytes
// at a time so that refills fall everywhere: inside numbers, between CR and LF, inside quoted line
// breaks and long lines that grow the buffer. The document must come out as the same bytes read whole
// give it.
#include "FuzzCatalogs.h"
#include "platform/RecordingMessageSink.h"
#include "records/SampleRecord.h"
#include "trace/CVantorDoc.h"
#include "trace/StateListing.h"
#include "trace/TraceDataFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Outcome {
    bool read = false;
    std::string description;
    std::int32_t samples = 0;
    std::int32_t lines = 0;
    std::int32_t firstNumber = 0;
    std::string listing;
    std::string zoom;
};

Outcome Take(trace::CVantorDoc& doc, bool read) {
    Outcome out;
    out.read = read;
    out.description = doc.Description();
    out.samples = doc.SampleCount();
    out.lines = doc.LineCount();
    out.firstNumber = doc.FirstSampleNumber();
    trace::StateListing::Write(
        doc, [&](const std::string& line) { out.listing += line + "\n"; }, doc.FirstSampleNumber(),
        doc.FirstSampleNumber() + 40);
    if (const std::uint8_t* zoom = doc.PowerZoomRecords())
        out.zoom.assign(reinterpret_cast<const char*>(zoom),
                        trace::kPowerZoomRecords * records::kSampleBytes);
    return out;
}

trace::TraceDocContext Context(platform::MessageSink& sink) {
    trace::TraceDocContext context;
    context.catalogs = &fuzzing::Catalogs();
    context.board = fuzzing::kBoard;
    context.messages = &sink;
    return context;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the piece size, 1 to 16 bytes; the rest is the file.
    const std::size_t piece = 1 + data[0] % 16;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    platform::RecordingMessageSink sink;

    trace::CVantorDoc whole(Context(sink), false);
    const Outcome expected = Take(whole, trace::TraceDataFile::ReadBytes(whole, bytes, sink));

    std::string copy = bytes.empty() ? std::string(1, '\0') : bytes;
    std::FILE* stream = ::fmemopen(copy.data(), bytes.size() == 0 ? 1 : bytes.size(), "rb");
    if (stream == nullptr)
        return 0;
    if (bytes.empty())
        std::fgetc(stream); // an empty file: nothing is left to read
    trace::CVantorDoc streamed(Context(sink), false);
    const bool read = trace::TraceDataFile::ReadStream(streamed, stream, "", sink, nullptr, piece);
    std::fclose(stream);
    const Outcome got = Take(streamed, read);

    if (got.read != expected.read || got.description != expected.description ||
        got.samples != expected.samples || got.lines != expected.lines ||
        got.firstNumber != expected.firstNumber || got.listing != expected.listing ||
        got.zoom != expected.zoom) {
        std::fprintf(stderr, "the streaming reader (pieces of %zu bytes) and the whole bytes disagree\n",
                     piece);
        std::abort();
    }
    return 0;
}
