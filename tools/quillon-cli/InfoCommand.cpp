/*
 * Connects to an analyzer board and prints its identity and bus configuration as caption and value
 * lines on standard output. The options are checked first, then port and rate are stored in a
 * local profile that the system port factory, the link and the connect sequence share. Nothing is
 * printed there until the link is up and the bus configuration has been read. Complaints go to
 * standard error, with exit code 2 for bad options and 1 when the board can't be reached or read.
 */
#include "InfoCommand.h"

#include "CliArguments.h"
#include "app/BoardInfoText.h"
#include "app/ConnectSequence.h"
#include "link/AnalyzerLink.h"
#include "link/SystemPortFactory.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/StderrMessageSink.h"
#include "sim/SimPortFactory.h"

#include <cstdio>

namespace cli {

int RunInfo(const std::vector<std::string>& args) {
    CliArguments options;
    std::string error;
    int baud = 0;
    int simRate = 0;
    int modelId = 0;
    // The chain stops at the first check that fails, so the text printed below belongs to that
    // check.
    if (!options.Parse(args, {"--port", "--model", "--baud", "--sim-rate"}, error) ||
        !GetRate(options, "--baud", platform::keys::kDefaultBaudRate, baud, error) ||
        !GetRate(options, "--sim-rate", 57600, simRate, error) || !GetModel(options, modelId, error)) {
        std::fprintf(stderr, "quillon-cli info: %s\n", error.c_str());
        return 2;
    }
    const std::string port = options.Get("--port", platform::keys::kDefaultComPort);

    platform::MemoryProfile profile;
    profile.SetString(platform::keys::kSetup, platform::keys::kComPort, port);
    profile.SetInt(platform::keys::kSetup, platform::keys::kBaudRate, baud);
    platform::StderrMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter(clock);

    sim::SimBoardConfig simBoard = sim::SimBoardConfig::ForModel(options.Get("--model", "Osprey"));
    simBoard.rate = static_cast<std::uint32_t>(simRate);
    // Every other port name goes to the system's serial ports and USB.
    analyzer::SystemPortFactory systemPorts(&profile);
    sim::SimPortFactory ports(simBoard, &systemPorts);

    // The link is declared after the objects it is given, the port factory included, so it is
    // destroyed before them.
    analyzer::AnalyzerLink board(profile, messages, clock, waiter);
    board.SetPortFactory(&ports);
    app::ConnectSequence(board, profile, waiter).Run();

    if (board.IsDemoMode() || !board.IsConnected()) {
        if (!board.IsDemoMode())
            std::fprintf(stderr, "No analyzer interface is selected by the port name \"%s\".\n",
                         port.c_str());
        return 1;
    }
    // Values the board did not give are not shown as if it had: the link has said what failed.
    if (board.BusConfigFailed()) {
        std::fprintf(
            stderr,
            "quillon-cli info: the bus configuration could not be read from the analyzer on \"%s\".\n",
            port.c_str());
        return 1;
    }
    for (const auto& [caption, value] : app::BoardInfoLines(board))
        std::printf("%s %s\n", caption.c_str(), value.c_str());
    return 0;
}

} // namespace cli
