/*
 * Drives a serial port for the link engine and searches for the rate at which the board answers.
 * Open applies the settings, probes, then sets the timeouts again; a failing step shows a message
 * but does not stop it. The transport owns its port until Close releases it, after which reads,
 * rate changes and non-empty writes report failure.
 */
#include "link/SerialTransport.h"

#include "platform/Format.h"
#include "platform/MessageSink.h"

namespace analyzer {

SerialTransport::SerialTransport(std::unique_ptr<SerialPort> port, platform::MessageSink& messages)
    : port(std::move(port)), messages(messages) {}

SerialTransport::~SerialTransport() {
    Close();
}

std::uint32_t SerialTransport::Open(std::uint32_t configuredBaud) {
    const char* name = port->Name().c_str();
    int error = 0;
    if (!port->ReadState(error))
        messages.Show(platform::Format("Error reading %s configuration, err %d", name, error));
    if (!port->ApplySettings(configuredBaud, error))
        messages.Show(platform::Format("Error setting %s configuration, err %d", name, error));
    std::uint32_t found = Probe();
    if (!port->ApplyTimeouts(error))
        messages.Show(platform::Format("Error setting %s timeouts, err %d", name, error));
    return found;
}

std::uint32_t SerialTransport::Probe() {
    int error = 0;
    port->ApplyTimeouts(error);
    // Rates are tried from slowest to fastest and the first to answer wins, with the line left
    // there. A silent line costs 30 reads of up to 100 ms, about 3 s.
    for (std::uint32_t rate : kProbeRates)
        if (ProbeRate(rate))
            return rate;
    port->SetRate(57600, error);
    return 0;
}

bool SerialTransport::ProbeRate(std::uint32_t rate) {
    int error = 0;
    port->SetRate(rate, error);
    // 0x0A then 0x00 is the frame that sets the count's low byte to 0; a board that runs at this rate
    // acknowledges it with '*' and nothing else.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const std::uint8_t byte = attempt % 2 == 0 ? 0x0A : 0x00;
        port->Write(&byte, 1, error);
        std::uint8_t reply[10];
        int count = port->Read(reply, sizeof reply, error);
        // The buffer has room for ten bytes so that extra ones show up in count; a longer reply is
        // rejected even if it starts with '*'.
        if (count == 1 && reply[0] == '*')
            return true;
    }
    return false;
}

bool SerialTransport::WriteBytes(const std::uint8_t* data, std::size_t count) {
    if (count == 0)
        return true;
    int error = 0;
    if (port && port->Write(data, count, error))
        return true;
    // With the port already closed, the message has an empty name and error 0.
    messages.Show(platform::Format("Error writing to %s, err %d", port ? port->Name().c_str() : "", error));
    return false;
}

int SerialTransport::ReadAvailable(std::uint8_t* buffer, std::size_t max) {
    int error = 0;
    return port ? port->Read(buffer, max, error) : -1;
}

std::uint32_t SerialTransport::ClearErrors() {
    return port ? port->ClearErrors() : 0;
}

bool SerialTransport::SetRate(std::uint32_t rate, int& error) {
    return port && port->SetRate(rate, error);
}

void SerialTransport::Close() {
    // Makes a second Close, such as the destructor's, do nothing.
    if (port) {
        port->Close();
        port.reset();
    }
}

} // namespace analyzer
