#include "BoardConnection.h"

#include "app/ConnectSequence.h"
#include "platform/ProfileKeys.h"
#include "sim/SimDeviceFile.h"

#include <cstdio>

namespace cli {

void ScanMessageSink::Show(const std::string& text, bool) {
    if (text == "No device found." && !showNoDevice)
        return;
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool ScanMessageSink::AskYesNo(const std::string& text) {
    std::fprintf(stderr, "%s (answered No)\n", text.c_str());
    return false;
}

std::vector<std::string> BoardConnection::Options() {
    return {"--port", "--baud", "--model", "--devices"};
}

bool BoardConnection::Prepare(const CliArguments& options, std::string& error) {
    int baud = 0, modelId = 0;
    if (!GetRate(options, "--baud", platform::keys::kDefaultBaudRate, baud, error) ||
        !GetModel(options, modelId, error))
        return false;
    port = options.Get("--port", platform::keys::kDefaultComPort);
    profile.SetString(platform::keys::kSetup, platform::keys::kComPort, port);
    profile.SetInt(platform::keys::kSetup, platform::keys::kBaudRate, baud);
    sim::SimBoardConfig board = sim::SimBoardConfig::ForModel(options.Get("--model", "Osprey"));
    if (options.Has("--devices") && !sim::SimDeviceFile::Load(options.Get("--devices"), board.devices, error))
        return false;
    systemPorts = std::make_unique<analyzer::SystemPortFactory>(&profile);
    ports = std::make_unique<sim::SimPortFactory>(board, systemPorts.get());
    link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, waiter);
    link->SetPortFactory(ports.get());
    return true;
}

bool BoardConnection::Connect(const char* command) {
    app::ConnectSequence(*link, profile, waiter).Run();
    if (link->IsDemoMode() || !link->IsConnected()) {
        std::fprintf(stderr, "quillon-cli %s: no analyzer answered on the port \"%s\".\n", command,
                     port.c_str());
        return false;
    }
    return true;
}

} // namespace cli
