#include "StimulusCommand.h"

#include "CliArguments.h"
#include "app/ConnectSequence.h"
#include "link/AnalyzerLink.h"
#include "link/SystemPortFactory.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/StderrMessageSink.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimBoard.h"
#include "sim/SimPortFactory.h"
#include "sim/SimStimulus.h"
#include "stimulus/CStimulusDoc.h"
#include "stimulus/StimulusRun.h"

#include <cstdio>

namespace cli {

int RunStimulus(const std::vector<std::string>& args) {
    CliArguments options;
    std::string error;
    int baud = 0;
    int timeout = 0;
    int simSpeed = 0;
    int modelId = 0;
    if (!options.Parse(args, {"--port", "--file", "--timeout", "--baud", "--model", "--sim-speed"}, error) ||
        !GetRate(options, "--baud", platform::keys::kDefaultBaudRate, baud, error) ||
        !options.GetInt("--timeout", 60, 1, 1000000, timeout, error) ||
        !options.GetInt("--sim-speed", 0, 0, 1000000000, simSpeed, error) ||
        !GetModel(options, modelId, error)) {
        std::fprintf(stderr, "quillon-cli stimulus: %s\n", error.c_str());
        return 2;
    }
    if (!options.Has("--file")) {
        std::fprintf(stderr, "quillon-cli stimulus: --file is needed\n");
        return 2;
    }
    const std::string port = options.Get("--port", platform::keys::kDefaultComPort);

    platform::MemoryProfile profile;
    profile.SetString(platform::keys::kSetup, platform::keys::kComPort, port);
    profile.SetInt(platform::keys::kSetup, platform::keys::kBaudRate, baud);
    platform::StderrMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter(clock);

    analyzer::SystemPortFactory systemPorts(&profile);
    sim::SimPortFactory ports(sim::SimBoardConfig::ForModel(options.Get("--model", "Osprey")), &systemPorts);
    if (simSpeed > 0)
        if (auto* simulated = ports.Board().Find<sim::SimStimulus>())
            simulated->SetClocksPerSecond(simSpeed);

    analyzer::AnalyzerLink link(profile, messages, clock, waiter);
    link.SetPortFactory(&ports);
    app::ConnectSequence(link, profile, waiter).Run();
    if (link.IsDemoMode() || !link.IsConnected()) {
        std::fprintf(stderr, "quillon-cli stimulus: no analyzer answered on the port \"%s\".\n",
                     port.c_str());
        return 1;
    }
    const analyzer::BoardCapabilities board = link.Capabilities();
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(board);
    const auto doc = stimulus::CStimulusDoc::Read(options.Get("--file"), catalogs, board, messages);
    if (!doc)
        return 1;
    const int result =
        stimulus::RunStimulusProgram(link, messages, *doc, clock, timeout, [](const std::string& line) {
            std::printf("%s\n", line.c_str()), std::fflush(stdout);
        });
    link.Close();
    return result == 2 ? 3 : result;
}

} // namespace cli
