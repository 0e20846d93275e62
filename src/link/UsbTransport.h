#pragma once

#include "link/Transport.h"
#include "link/UsbDevice.h"

#include <memory>

namespace platform {
class MessageSink;
}

namespace analyzer {

// The USB link: alternate setting 2 of interface 0, one bulk OUT transfer per frame or block, one bulk
// IN transfer of exactly the expected count per read. The analyzer sends no acknowledgements over USB.
class UsbTransport : public Transport {
public:
    // Long enough for any reply the board gives, short enough that a silent device ends the command
    // well before the link's own timeouts would.
    static constexpr unsigned kTransferTimeoutMs = 2000;

    UsbTransport(std::unique_ptr<UsbDevice> device, platform::MessageSink& messages);
    ~UsbTransport() override;

    // Selects the alternate setting and clears both endpoints; false (demo mode) when the setting fails.
    bool Open();

    TransportKind Kind() const override { return TransportKind::Packet; }
    bool WriteBytes(const std::uint8_t* data, std::size_t count) override;
    bool ReadBytes(std::uint8_t* buffer, std::size_t count) override;
    void Close() override;

private:
    std::unique_ptr<UsbDevice> device;
    platform::MessageSink& messages;
};

} // namespace analyzer
