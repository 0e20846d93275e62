#include "ChecksConnection.h"

#include "app/ConnectSequence.h"
#include "checks/BackplaneSignalList.h"
#include "platform/ProfileKeys.h"
#include "sim/SimBoard.h"
#include "sim/SimFaultOptions.h"

#include <algorithm>
#include <cstdio>

namespace cli {

std::vector<std::string> ChecksConnection::Options() {
    return {"--port", "--baud", "--model", "--violations", "--violation-rate", "--shorts", "--open"};
}

std::vector<std::string> ChecksConnection::WithFlagValues(std::vector<std::string> args,
                                                          const std::vector<std::string>& flags) {
    for (std::size_t i = 0; i < args.size(); ++i)
        if (std::find(flags.begin(), flags.end(), args[i]) != flags.end())
            args.insert(args.begin() + static_cast<std::ptrdiff_t>(++i), "yes");
    return args;
}

bool ChecksConnection::Open(const char* command, const CliArguments& options, int& exitCode) {
    std::string error;
    int baud = 0;
    int modelId = 0;
    exitCode = 2;
    if (!GetRate(options, "--baud", platform::keys::kDefaultBaudRate, baud, error) ||
        !GetModel(options, modelId, error)) {
        std::fprintf(stderr, "quillon-cli %s: %s\n", command, error.c_str());
        return false;
    }
    const std::string port = options.Get("--port", platform::keys::kDefaultComPort);
    profile.SetString(platform::keys::kSetup, platform::keys::kComPort, port);
    profile.SetInt(platform::keys::kSetup, platform::keys::kBaudRate, baud);

    systemPorts = std::make_unique<analyzer::SystemPortFactory>(&profile);
    ports = std::make_unique<sim::SimPortFactory>(
        sim::SimBoardConfig::ForModel(options.Get("--model", "Osprey")), systemPorts.get());
    const sim::SimFaultOptions faults{options.Get("--violations"), options.Get("--violation-rate"),
                                      options.Get("--shorts"), options.Get("--open")};
    const checks::BackplaneSignalList& list =
        checks::BackplaneSignalList::For(ports->Board().BusSetting().caps);
    const auto bitOf = [&list](const std::string& name) { return list.TestBitOf(name); };
    if (!sim::ApplyFaultOptions(ports->Board(), faults, bitOf, error)) {
        std::fprintf(stderr, "quillon-cli %s: %s\n", command, error.c_str());
        return false;
    }

    exitCode = 1;
    link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, waiter);
    link->SetPortFactory(ports.get());
    app::ConnectSequence(*link, profile, waiter).Run();
    if (link->IsDemoMode() || !link->IsConnected()) {
        std::fprintf(stderr, "quillon-cli %s: no analyzer answered on the port \"%s\".\n", command,
                     port.c_str());
        return false;
    }
    if (link->BusConfigFailed()) {
        std::fprintf(stderr, "quillon-cli %s: the bus configuration could not be read from the analyzer.\n",
                     command);
        return false;
    }
    return true;
}

} // namespace cli
