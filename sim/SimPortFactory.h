#pragma once

#include "link/PortFactory.h"
#include "sim/SimBoardConfig.h"

#include <memory>

namespace sim {

class SimBoard;
class SimCapture;
class SimLine;

// Opens the port "SIM" as an in-process serial line to a simulated board, and hands every other port
// name to the factory behind it (the system's serial ports and USB), when there is one.
class SimPortFactory : public analyzer::PortFactory {
public:
    explicit SimPortFactory(const SimBoardConfig& config = {}, analyzer::PortFactory* fallback = nullptr);
    ~SimPortFactory() override;

    std::unique_ptr<analyzer::SerialPort> OpenSerialPort(const std::string& portName) override;
    UsbOpenResult OpenUsbDevice(platform::MessageSink& messages) override;
    std::string LastOpenError() const override;
    int LastError() const override { return fallback ? fallback->LastError() : 0; }

    SimBoard& Board() { return *board; }
    std::shared_ptr<SimBoard> SharedBoard() { return board; }
    // The board's capture, paced by the system's clock.
    SimCapture& Capture() { return *capture; }

private:
    std::shared_ptr<SimBoard> board;
    std::shared_ptr<SimLine> line;
    SimCapture* capture = nullptr;
    analyzer::PortFactory* fallback;
};

} // namespace sim
