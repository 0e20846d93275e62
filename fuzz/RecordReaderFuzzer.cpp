// Feeds arbitrary bytes to the record file reader: it must never crash, and every record it yields must
// survive being written as a record line and split again.
#include "platform/RecordingMessageSink.h"
#include "trace/RecordFile.h"
#include "trace/RecordFileReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void CheckRoundTrip(const std::vector<std::string>& fields) {
    std::vector<std::string> again;
    if (trace::SplitRecordLine(trace::RecordLine(fields), again) != 0 || again != fields) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::RecordingMessageSink sink;

    trace::RecordFileReader reader(trace::kTraceSetupFile);
    reader.OpenBytes(bytes);
    std::vector<std::string> fields;
    while (reader.NextRecord(fields)) {
        if (fields.empty()) {
            std::abort();
        }
        CheckRoundTrip(fields);
    }
    reader.CheckHeader(sink);

    // The raw walk that fixed-count readers use hands over empty records as well.
    trace::RecordFileReader raw(trace::kMasterFile);
    raw.OpenBytes(bytes);
    std::size_t records = 0;
    while (raw.ReadRecord(fields)) {
        ++records;
    }
    if (records > raw.LineCount()) {
        std::abort();
    }
    raw.CheckHeader(sink);
    if (sink.Messages().size() > 2) {
        std::abort();
    }
    return 0;
}
