// Exports whatever a trace data file reader makes of arbitrary bytes: the CSV of its listing and the
// Value Change Dump of its waveform and power zoom records, over the whole trace and over a range cut
// from the input. No export may crash, hang or read outside the samples, whatever the file declared.
#include "FuzzCatalogs.h"
#include "platform/RecordingMessageSink.h"
#include "trace/CVantorDoc.h"
#include "trace/CsvExport.h"
#include "trace/TraceDataFile.h"
#include "trace/TraceViewSource.h"
#include "trace/VcdExport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

using fuzzing::Catalogs;
using fuzzing::kBoard;

namespace {

// One folder for the run, made once; each input overwrites the same two files.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillon-export-fuzz-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()) ? pattern : std::string("."));
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::RecordingMessageSink sink;
    trace::TraceDocContext context;
    context.catalogs = &Catalogs();
    context.board = kBoard;
    context.messages = &sink;
    trace::CVantorDoc doc(context, false);
    trace::TraceDataFile::ReadBytes(doc, bytes, sink);

    // A range from the input's first bytes, reaching past either end of the trace.
    const std::int32_t from = size > 1 ? static_cast<std::int8_t>(data[0]) * 4 : trace::VcdExport::kAll;
    const std::int32_t to = size > 1 ? from + data[1] : trace::VcdExport::kAll;
    const std::filesystem::path csv = Folder() / "out.csv";
    const std::filesystem::path vcd = Folder() / "out.vcd";
    trace::CsvExport::Write(doc, csv, sink);
    trace::CsvExport::Write(doc, csv, sink, from, to);
    trace::VcdExport::Options options;
    trace::VcdExport::Write(trace::TraceViewSource(doc, false), vcd, sink, options);
    options.from = from;
    options.to = to;
    options.decodedAsCodes = true;
    trace::VcdExport::Write(trace::TraceViewSource(doc, false), vcd, sink, options);
    if (doc.PowerZoomRecords() != nullptr)
        trace::VcdExport::Write(trace::TraceViewSource(doc, true), vcd, sink, {});
    return 0;
}
