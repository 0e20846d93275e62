#pragma once

#include "link/SerialPort.h"

#include <cstdint>
#include <memory>
#include <string>

namespace analyzer {

// A serial line through POSIX termios: raw 8N1 without flow control, the modem lines left as the port
// has them, opened exclusively so that no second program shares it, and reads that give up after
// 100 ms. Rates go through the kernel's arbitrary-rate interface, so 28800 and 750000 work as well as
// the standard ones where the driver supports them.
class TermiosPort : public SerialPort {
public:
    // The longest a read waits for its first byte.
    static constexpr int kReadTimeoutMs = 100;
    // Reads of at most this many bytes wait for a reply to end before they return.
    static constexpr std::size_t kWholeReplyMax = 64;
    // A write that makes no progress for this long fails, so that a line nobody drains cannot hang it.
    static constexpr int kWriteStallMs = 2000;

    // Opens `path` (a device node such as /dev/ttyUSB0 or a pseudo-terminal); null with the system
    // error number when it cannot be opened or another program holds it.
    static std::unique_ptr<TermiosPort> Open(const std::string& path, int& error);
    ~TermiosPort() override;
    TermiosPort(const TermiosPort&) = delete;
    TermiosPort& operator=(const TermiosPort&) = delete;

    const std::string& Name() const override { return name; }
    bool ReadState(int& error) override;
    bool ApplySettings(std::uint32_t rate, int& error) override;
    bool ApplyTimeouts(int& error) override;
    bool SetRate(std::uint32_t rate, int& error) override;
    int Read(std::uint8_t* buffer, std::size_t max, int& error) override;
    bool Write(const std::uint8_t* data, std::size_t count, int& error) override;
    std::uint32_t ClearErrors() override;
    void Close() override;

    // The highest rate the driver of the device at `path` can set: the UART's base rate where the driver
    // reports one (an on-board 16550 runs at most 115200), kAnyRate for lines that pass any rate on
    // (pseudo-terminals, CDC ACM adapters), 0 when the device cannot be asked.
    static std::uint32_t DriverMaxRate(const std::string& path);
    static constexpr std::uint32_t kAnyRate = 0xFFFFFFFF;

    // The rate the line is set to, as the kernel reports it; 0 when it cannot be read.
    std::uint32_t CurrentRate() const;
    int Descriptor() const { return fd; }

private:
    TermiosPort(int fd, std::string name);

    int fd = -1;
    std::string name;
    std::uint32_t rate = 0;
    // Error counters at the last ClearErrors, so that each call reports what is new.
    struct Counters {
        int frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
    } counters;
    bool countersKnown = false;
};

} // namespace analyzer
