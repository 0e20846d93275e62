// Feeds arbitrary bytes to the record file reader: it must never crash, and every record it yields must
// survive being written as a record line and split again.
#include "platform/RecordingMessageSink.h"
#include "records/RecordFile.h"
#include "records/RecordFileReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void CheckRoundTrip(const std::vector<std::string>& fields) {
    std::vector<std::string> again;
    if (records::SplitRecordLine(records::RecordLine(fields), again) != 0 || again != fields) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::RecordingMessageSink sink;

    records::RecordFileReader reader(records::kTraceSetupFile);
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
    records::RecordFileReader raw(records::kMasterFile);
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
