/*
 * Passes host reads and writes straight to the shared line, handing over the rate last set with
 * each write.
 */
#include "sim/SimSerialPort.h"

#include "sim/SimLine.h"

#include <cerrno>

namespace sim {

SimSerialPort::SimSerialPort(std::shared_ptr<SimLine> line, std::string name)
    : line(std::move(line)), name(std::move(name)) {}

bool SimSerialPort::ApplySettings(std::uint32_t newRate, int&) {
    rate = newRate;
    return true;
}

bool SimSerialPort::SetRate(std::uint32_t newRate, int&) {
    rate = newRate;
    return true;
}

int SimSerialPort::Read(std::uint8_t* buffer, std::size_t max, int& error) {
    int n = line->HostRead(buffer, max, 0, 100);
    // Only a negative count is an error; a read that got nothing returns 0 and leaves error
    // untouched.
    if (n < 0)
        error = EIO;
    return n;
}

bool SimSerialPort::Write(const std::uint8_t* data, std::size_t count, int&) {
    line->HostWrite(data, count, rate);
    return true;
}

} // namespace sim
