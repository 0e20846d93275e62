// Feeds arbitrary bytes to the compliance file reader and to the checklist reader, then uses the result
// as the Compliance Tests window does: the selection walked, the results listed.
#include "config/CComplianceDoc.h"
#include "config/ChecklistSelection.h"
#include "config/ComplianceChecklist.h"
#include "config/ComplianceTestId.h"
#include "platform/RecordingMessageSink.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::RecordingMessageSink sink;
    config::CComplianceDoc doc(platform::DataFolders{});
    if (doc.ReadBytes(bytes, sink)) {
        (void)doc.ResultLines();
        (void)doc.Device().AddressText();
    }
    config::ComplianceChecklist checklist;
    checklist.ReadText(bytes);
    std::vector<bool> boxes(checklist.Entries().size(), size % 2 == 0);
    config::SyncFlagsWithBoxes(checklist, doc.Flags(), boxes);
    for (int at = config::NextCheckedTest(checklist, doc.Flags(), -1); at >= 0;
         at = config::NextCheckedTest(checklist, doc.Flags(), at))
        (void)config::ComplianceTestId::FromLine(checklist.Entries()[static_cast<std::size_t>(at)].text)
            .Text();
    return 0;
}
