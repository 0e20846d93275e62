#pragma once

#include <string>
#include <vector>

namespace app {

// What the command line asks for. A flag word ("-lab2") names an instance whose settings are kept
// apart; the other words are files to open once the program has started.
struct CommandLine {
    std::string instanceName;
    std::string port; // "--port NAME": the interface stored in this instance's settings before connecting
    bool help = false;
    bool version = false;
    std::string error; // an option that needs a value and has none
    std::vector<std::string> files;
    // Faults of the simulated board SIM: --sim-violations, --sim-violation-rate, --sim-shorts, --sim-open.
    std::string simViolations, simViolationRate, simShorts, simOpen;

    static CommandLine Parse(const std::vector<std::string>& args);
};

// "Quillon!", or "Quillon!-lab2" for the instance "lab2": the name the settings are stored under.
std::string ApplicationName(const std::string& instanceName);

inline constexpr const char* kApplicationTitle = "Quillon!";
inline constexpr const char* kCompanyKey = "Haldenware";
inline constexpr const char* kVersionLine = "Quillon! Version 4.8";

// The text of --help.
std::string UsageText(const std::string& programName);

} // namespace app
