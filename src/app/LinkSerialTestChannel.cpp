/*
 * Passes the Serial Test bytes straight to and from the link, keeping no buffer of its own.
 */
#include "app/LinkSerialTestChannel.h"

#include "link/AnalyzerLink.h"

namespace app {

bool LinkSerialTestChannel::Write(const std::vector<std::uint8_t>& bytes) {
    return link.WriteRawBytes(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> LinkSerialTestChannel::TakeReceived() {
    return link.TakeUnreadBytes();
}

} // namespace app
