#include "app/CommandLine.h"

namespace app {

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            result.help = true;
        } else if (arg == "--version") {
            result.version = true;
        } else if (arg == "--port" || arg.rfind("--port=", 0) == 0) {
            if (arg.size() > 7) {
                result.port = arg.substr(7);
            } else if (i + 1 < args.size()) {
                result.port = args[++i];
            } else {
                result.error = "--port needs an interface name";
            }
        } else if (std::string* sim = arg == "--sim-violations"       ? &result.simViolations
                                      : arg == "--sim-violation-rate" ? &result.simViolationRate
                                      : arg == "--sim-shorts"         ? &result.simShorts
                                      : arg == "--sim-open"           ? &result.simOpen
                                                                      : nullptr) {
            if (i + 1 < args.size())
                *sim = args[++i];
            else
                result.error = arg + " needs a value";
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Any other flag word names the instance; with several the last one counts.
            const std::size_t start = arg.find_first_not_of('-');
            if (start != std::string::npos)
                result.instanceName = arg.substr(start);
        } else if (!arg.empty()) {
            result.files.push_back(arg);
        }
    }
    return result;
}

std::string ApplicationName(const std::string& instanceName) {
    if (instanceName.empty())
        return kApplicationTitle;
    return std::string(kApplicationTitle) + "-" + instanceName;
}

std::string UsageText(const std::string& programName) {
    return "Usage: " + programName +
           " [-INSTANCE] [--port NAME] [--help] [--version] [FILE...]\n"
           "\n"
           "The workstation program of the Quillon! bus analyzers.\n"
           "\n"
           "  -INSTANCE    keep the settings of this instance apart (for example -lab2)\n"
           "  --port NAME  use this interface and store it in the instance's settings:\n"
           "               USB, USB2, COM1..COM8, a device path such as /dev/ttyUSB0,\n"
           "               a serial line on the network (rfc2217://HOST:PORT),\n"
           "               SIM (the simulated board) or <None>\n"
           "  --sim-violations LIST, --sim-violation-rate N\n"
           "               the simulated board plants protocol violations of these checks, N a second\n"
           "  --sim-shorts A=B,...[@high|normal|low], --sim-open NAME,...\n"
           "               the simulated board's backplane wiring faults, by the board's signal names\n"
           "  --help       show this text\n"
           "  --version    show the version\n"
           "  FILE         open the file (a trace .tra, a setup .tsp, any document the program opens)\n";
}

} // namespace app
