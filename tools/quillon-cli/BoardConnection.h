#pragma once

#include "CliArguments.h"
#include "link/AnalyzerLink.h"
#include "link/SystemPortFactory.h"
#include "platform/MemoryProfile.h"
#include "platform/MessageSink.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RealClock.h"
#include "sim/SimPortFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace cli {

// A message sink for the configuration commands: every message on standard error, except "No device
// found.", which ends every walk of the bus and is told only when asked for.
class ScanMessageSink : public platform::MessageSink {
public:
    void Show(const std::string& text, bool topmost = true) override;
    bool AskYesNo(const std::string& text) override;
    bool showNoDevice = false;
};

// The link of a command that talks to one analyzer: the port from --port, with the simulated board set
// up from --model and --devices (an `lspci -x` listing of the bus) for the port SIM.
class BoardConnection {
public:
    // The options it takes, for CliArguments::Parse.
    static std::vector<std::string> Options();
    // False with `error` set when an option is wrong or the devices file cannot be read.
    bool Prepare(const CliArguments& options, std::string& error);
    // Connects; false (the reason on standard error) when no analyzer answered.
    bool Connect(const char* command);

    analyzer::AnalyzerLink& Link() { return *link; }
    platform::Clock& Clock() { return clock; }
    platform::WaitHelper& Waiter() { return waiter; }
    ScanMessageSink& Messages() { return messages; }

private:
    platform::MemoryProfile profile;
    ScanMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    std::string port;
    std::unique_ptr<analyzer::SystemPortFactory> systemPorts;
    std::unique_ptr<sim::SimPortFactory> ports;
    std::unique_ptr<analyzer::AnalyzerLink> link;
};

} // namespace cli
