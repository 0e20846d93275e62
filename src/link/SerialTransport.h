#pragma once

#include "link/SerialPort.h"
#include "link/Transport.h"

#include <memory>

namespace platform {
class MessageSink;
}

namespace analyzer {

// The serial link: configures the line, finds the rate at which the analyzer answers, and carries the
// engine's frames and blocks. The line itself is a SerialPort (termios, or the simulated board).
class SerialTransport : public Transport {
public:
    static constexpr std::uint32_t kProbeRates[] = {9600, 19200, 28800, 38400, 57600};

    SerialTransport(std::unique_ptr<SerialPort> port, platform::MessageSink& messages);
    ~SerialTransport() override;

    // Configures the port and probes; returns the rate at which the analyzer answered, 0 for none.
    std::uint32_t Open(std::uint32_t configuredBaud);
    // Finds the analyzer's rate: 0 when no rate answered (the line is then left at 57600).
    std::uint32_t Probe();

    TransportKind Kind() const override { return TransportKind::Stream; }
    bool WriteBytes(const std::uint8_t* data, std::size_t count) override;
    int ReadAvailable(std::uint8_t* buffer, std::size_t max) override;
    std::uint32_t ClearErrors() override;
    bool SetRate(std::uint32_t rate, int& error) override;
    int RoundTripMs() const override { return port ? port->RoundTripMs() : 0; }
    void Close() override;

private:
    bool ProbeRate(std::uint32_t rate);

    std::unique_ptr<SerialPort> port;
    platform::MessageSink& messages;
};

} // namespace analyzer
