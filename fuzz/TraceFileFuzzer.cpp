// Feeds arbitrary bytes to the trace data file reader and to the trace setup file reader: neither may
// crash, hang or read outside what it allocated, and a document read from any bytes must list, filter
// and search without fault.
#include "FuzzCatalogs.h"
#include "platform/RecordingMessageSink.h"
#include "records/RecordFileKind.h"
#include "records/RecordFileReader.h"
#include "trace/CVantorDoc.h"
#include "trace/StateListing.h"
#include "trace/TraceDataFile.h"
#include "trace/TraceSetup.h"
#include "trace/TraceSetupFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

using fuzzing::Catalogs;
using fuzzing::kBoard;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::RecordingMessageSink sink;

    trace::TraceDocContext context;
    context.catalogs = &Catalogs();
    context.board = kBoard;
    context.messages = &sink;
    trace::CVantorDoc doc(context, false);
    trace::TraceDataFile::ReadBytes(doc, bytes, sink);
    // Whatever was read is used as a window would use it.
    const std::int32_t first = doc.FirstSampleNumber();
    trace::StateListing::Write(
        doc, [](const std::string&) {}, first, first + 40);
    doc.ApplyFilter(0);
    doc.SetMarker(1, doc.SampleCount() / 2);
    doc.Find(true, 0);
    doc.Find(false, 0);
    doc.ElapsedText(0, doc.SampleCount() - 1, doc.StateList(), false);

    trace::TraceSetup setup;
    setup.Reset(Catalogs(), kBoard);
    records::RecordFileReader reader(records::kTraceSetupFile);
    reader.OpenBytes(bytes);
    trace::TraceSetupFile::ReadSetup(setup, reader, Catalogs());
    reader.CheckHeader(sink);
    return 0;
}
