/*
 * Serves the simulated port from an in-process board and passes other requests to an optional
 * fallback factory. All lines opened here share the one board, so its state outlives a closed
 * port.
 */
#include "sim/SimPortFactory.h"

#include "link/PortName.h"
#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "sim/SimLine.h"
#include "sim/SimSerialPort.h"
#include "sim/StandardBoard.h"

namespace sim {

SimPortFactory::SimPortFactory(const SimBoardConfig& config, analyzer::PortFactory* fallback)
    : board(std::make_shared<SimBoard>(config)), fallback(fallback) {
    EquipStandardBoard(*board);
    // This is a plain pointer into the board, valid while the board lives. The lookup follows the
    // equipping, which fills the board.
    capture = board->Find<SimCapture>();
}

SimPortFactory::~SimPortFactory() = default;

std::unique_ptr<analyzer::SerialPort> SimPortFactory::OpenSerialPort(const std::string& portName) {
    if (portName == analyzer::kSimPortName) {
        // A new line each time, as a real port reopened starts with nothing in its buffers.
        line = std::make_shared<SimLine>(board, SimLine::Kind::Serial);
        return std::make_unique<SimSerialPort>(line);
    }
    // Without a fallback an unknown name yields null.
    return fallback ? fallback->OpenSerialPort(portName) : nullptr;
}

std::string SimPortFactory::LastOpenError() const {
    return fallback ? fallback->LastOpenError() : "the system has no such serial port";
}

analyzer::PortFactory::UsbOpenResult SimPortFactory::OpenUsbDevice(platform::MessageSink& messages) {
    if (fallback)
        return fallback->OpenUsbDevice(messages);
    return {};
}

} // namespace sim
