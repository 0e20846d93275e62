#pragma once

#include "CliArguments.h"
#include "link/AnalyzerLink.h"
#include "link/SystemPortFactory.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RealClock.h"
#include "platform/StderrMessageSink.h"
#include "sim/SimPortFactory.h"

#include <memory>
#include <string>

namespace cli {

// The connection the anomaly and backplane commands run over: the port of --port (SIM: the simulated
// board, set up by --model and the fault options --violations, --violation-rate, --shorts and --open).
class ChecksConnection {
public:
    // The options every such command takes besides its own.
    static std::vector<std::string> Options();
    // The arguments with "yes" after each word of `flags`, so that an option without a value (--all)
    // parses as the others do.
    static std::vector<std::string> WithFlagValues(std::vector<std::string> args,
                                                   const std::vector<std::string>& flags);

    // False with a message on standard error (naming `command`) when the options are wrong or no
    // analyzer answered; `exitCode` is then what the command returns.
    bool Open(const char* command, const CliArguments& options, int& exitCode);
    analyzer::AnalyzerLink& Link() { return *link; }
    platform::MessageSink& Messages() { return messages; }
    platform::Clock& Clock() { return clock; }

private:
    platform::MemoryProfile profile;
    platform::StderrMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    std::unique_ptr<analyzer::SystemPortFactory> systemPorts;
    std::unique_ptr<sim::SimPortFactory> ports;
    std::unique_ptr<analyzer::AnalyzerLink> link;
};

} // namespace cli
