// quillon-cli: the command-line companion of Quillon! for scripted work without windows.

#include "InfoCommand.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: quillon-cli COMMAND [options]\n"
                 "\n"
                 "commands:\n"
                 "  info --port PORT [--baud N] [--model NAME] [--sim-rate N]\n"
                 "      connect to the analyzer and print its identity and bus configuration.\n"
                 "      PORT is SIM (the simulated board), USB, COM1..COM8 or a device path.\n"
                 "      --model and --sim-rate set up the simulated board.\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage();
        return 2;
    }
    const std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "info")
        return cli::RunInfo(args);
    if (command == "--help" || command == "-h" || command == "help") {
        Usage();
        return 0;
    }
    std::fprintf(stderr, "quillon-cli: unknown command %s\n", command.c_str());
    Usage();
    return 2;
}
