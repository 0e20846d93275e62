/*
 * Formats the board's identity for the dialog from a single copy, so that all fields describe the
 * same moment.
 */
#include "app/BoardInfoFields.h"

#include "link/AnalyzerLink.h"
#include "platform/Format.h"

namespace app {

BoardInfoFields BoardInfoFields::Of(const analyzer::AnalyzerLink& link) {
    const analyzer::BoardIdentity id = link.GetIdentity();
    BoardInfoFields f;
    f.model = id.modelName;
    if (link.IsDemoMode())
        return f;
    f.serialNumber = platform::Format("%d", id.serialNumber);
    // A size of 512 shows as 512K.
    f.bufferSize = platform::Format("%dK", id.bufferSizeK);
    f.firmwareVersion = id.firmwareVersion;
    f.hardwareVersion = id.hardwareVersion;
    return f;
}

} // namespace app
