#pragma once

#include <cstdint>
#include <vector>

namespace app {

// What the Serial Test dialog needs from the connection: write raw bytes through the current transport
// (no link command, no acknowledgement) and take every unread byte of the receive ring.
class SerialTestChannel {
public:
    virtual ~SerialTestChannel() = default;
    // False when the bytes could not be written (the transport has shown its message).
    virtual bool Write(const std::vector<std::uint8_t>& bytes) = 0;
    virtual std::vector<std::uint8_t> TakeReceived() = 0;
};

} // namespace app
