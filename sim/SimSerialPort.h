/*
 * Adapts a shared in-process line to the serial port interface, so that code written for a port
 * can talk to the simulated board; setting calls only record the rate and closing leaves the line
 * alone.
 */
#pragma once

#include "link/SerialPort.h"

#include <atomic>
#include <memory>

namespace sim {

class SimLine;

// An in-process serial line to a simulated board: what the port "SIM" opens.
class SimSerialPort : public analyzer::SerialPort {
public:
    explicit SimSerialPort(std::shared_ptr<SimLine> line, std::string name = "SIM");

    const std::string& Name() const override { return name; }
    bool ReadState(int&) override { return true; }
    bool ApplySettings(std::uint32_t rate, int&) override;
    bool ApplyTimeouts(int&) override { return true; }
    bool SetRate(std::uint32_t rate, int&) override;
    int Read(std::uint8_t* buffer, std::size_t max, int& error) override;
    bool Write(const std::uint8_t* data, std::size_t count, int& error) override;
    void Close() override {}

    std::uint32_t Rate() const { return rate; }

private:
    std::shared_ptr<SimLine> line;
    std::string name;
    // Atomic, so one thread can read Rate() while another sets it; 57600 holds until the first
    // ApplySettings or SetRate.
    std::atomic<std::uint32_t> rate{57600};
};

} // namespace sim
