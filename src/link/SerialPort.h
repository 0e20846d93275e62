#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace analyzer {

// A raw serial line: what the serial transport needs of a port. The termios port and the simulated
// board's in-process line implement it. Failing calls give the system error number.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual const std::string& Name() const = 0;
    // Reads the port's current settings.
    virtual bool ReadState(int& error) = 0;
    // Raw 8N1 at `rate`, no flow control, the modem lines as the port has them.
    virtual bool ApplySettings(std::uint32_t rate, int& error) = 0;
    // A read returns within 100 ms with whatever has arrived.
    virtual bool ApplyTimeouts(int& error) = 0;
    // Changes the rate, keeping the other settings.
    virtual bool SetRate(std::uint32_t rate, int& error) = 0;
    // Up to `max` bytes, waiting at most 100 ms; 0 when nothing arrived, -1 when the read failed.
    virtual int Read(std::uint8_t* buffer, std::size_t max, int& error) = 0;
    virtual bool Write(const std::uint8_t* data, std::size_t count, int& error) = 0;
    // Reads and clears the line's error bits.
    virtual std::uint32_t ClearErrors() { return 0; }
    // How long a reply takes to cross the network to a line on another machine; 0 for a local line.
    virtual int RoundTripMs() const { return 0; }
    virtual void Close() = 0;
};

} // namespace analyzer
