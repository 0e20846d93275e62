// quillon-sim: serves the simulated analyzer board on a pseudo-terminal. The first line of output is
// the path to open as the serial port; the board then answers until the program is interrupted,
// terminated, or its parent exits.

#include "RegionOption.h"
#include "checks/BackplaneSignalList.h"
#include "sim/PtyBoardServer.h"
#include "sim/SimBoard.h"
#include "sim/SimBoardConfig.h"
#include "sim/SimDeviceFile.h"
#include "sim/SimFaultOptions.h"
#include "sim/StandardBoard.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

// Set by the signal handler and polled by the main loop. This type can be written from a handler
// without being seen half changed, and volatile makes the loop read it again on each pass.
volatile std::sig_atomic_t stopRequested = 0;

// Does nothing but set the flag, because little else is allowed inside a signal handler; the
// server is stopped from main once the loop sees it.
void OnSignal(int) {
    stopRequested = 1;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: quillon-sim [options]\n"
                 "\n"
                 "Serves a simulated analyzer board on a pseudo-terminal and prints the path to open as\n"
                 "its serial port, for instance: quillon-cli info --port <path>\n"
                 "\n"
                 "options:\n"
                 "  --model NAME      board model (Osprey, Merlin, Harrier, ...; default Osprey)\n"
                 "  --variant N       variant number of the board record (default 1)\n"
                 "  --buffer K        trace buffer size in K samples (default: the model's)\n"
                 "  --serial N        serial number, 0..9999 (default 1234)\n"
                 "  --rate N          the rate the board answers at, bit/s (default 57600)\n"
                 "  --pace            deliver bytes no faster than the line's rate\n"
                 "  --load PERCENT    the share of bus clocks the traffic keeps busy (default: the\n"
                 "                    generator's own pace)\n"
                 "  --drop-byte       faults: lose the first reply byte\n"
                 "  --wrong-ack       answer the first acknowledgement with '?'\n"
                 "  --silent N        stay silent for the first N commands\n"
                 "  --silent-at N     the line falls silent from the host's byte N on (counting from 0,\n"
                 "                    the probe's bytes included): the board hears and answers nothing\n"
                 "  --hang-up-at N    the line hangs up at the host's byte N: the board side closes\n"
                 "  --region BASE,SIZE[,retry|disconnect|stall]\n"
                 "                    a memory region on the bus that keeps what is written, answering\n"
                 "                    at once or slowly (repeatable; BASE and SIZE as 0x... or decimal)\n"
                 "  --log-functions   print each function the host runs, with the host bytes taken so\n"
                 "                    far, on standard error (to place --silent-at and --hang-up-at)\n"
                 "  --devices FILE    the PCI functions on the bus, as lspci -x prints them (default: a\n"
                 "                    host bridge, network, memory and storage controllers, bridges)\n"
                 "  --violations LIST plant protocol violations of these checks (numbers of the board's\n"
                 "                    anomaly checklist, for instance 1,9,35) in the bus traffic; a check\n"
                 "                    the board cannot plant is refused with the list of those it can\n"
                 "  --violation-rate N  planted violations a second (default 1)\n"
                 "  --shorts LIST     backplane lines wired together, by the board's signal names:\n"
                 "                    FRAME=TRDY,AD0=AD1; NAME=NAME@high (normal, low) is a marginal short\n"
                 "                    seen only from that sensitivity up\n"
                 "  --open LIST       backplane lines the board cannot drive, for instance REQ64\n");
}

// Reads a whole decimal number within low and high, both included. On failure it returns false and
// leaves value as it was.
bool ParseInt(const char* text, long low, long high, int& value) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older ERANGE would otherwise reject
    // a good number.
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    // Empty text needs its own test, since strtol gives 0 for it with end at the terminator. For
    // "12k" end stops at the k, so the text is refused.
    if (!text[0] || *end || errno == ERANGE || parsed < low || parsed > high)
        return false;
    // The cast loses nothing as long as callers pass limits that fit an int; the largest used here
    // is 2147483647.
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string model = "Osprey";
    std::string devicesFile;
    int variant = -1, buffer = -1, serial = -1, rate = 57600, silent = 0, faultAt = 0, load = 0;
    sim::PtyBoardServer::LineFault fault = sim::PtyBoardServer::LineFault::None;
    bool pace = false, dropByte = false, wrongAck = false, logFunctions = false;
    std::vector<sim::SimWindowDevice::Setup> regions;
    sim::SimFaultOptions checkFaults;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&](long low, long high, int& out) {
            if (i + 1 >= argc || !ParseInt(argv[i + 1], low, high, out)) {
                std::fprintf(stderr, "quillon-sim: %s needs a number from %ld to %ld\n", option.c_str(), low,
                             high);
                std::exit(2);
            }
            ++i;
        };
        if (option == "--model" && i + 1 < argc)
            model = argv[++i];
        else if (option == "--devices" && i + 1 < argc)
            devicesFile = argv[++i];
        else if (option == "--variant")
            value(0, 255, variant);
        else if (option == "--buffer")
            value(0, 65535, buffer);
        else if (option == "--serial")
            value(0, 9999, serial);
        else if (option == "--rate")
            value(1, 4000000, rate);
        else if (option == "--load")
            value(1, 100, load);
        else if (option == "--silent")
            value(0, 1000000, silent);
        else if (option == "--silent-at" || option == "--hang-up-at") {
            value(0, 2147483647, faultAt);
            fault = option == "--silent-at" ? sim::PtyBoardServer::LineFault::Silent
                                            : sim::PtyBoardServer::LineFault::HangUp;
        } else if ((option == "--violations" || option == "--violation-rate" || option == "--shorts" ||
                    option == "--open") &&
                   i + 1 < argc) {
            std::string& text = option == "--violations"       ? checkFaults.violations
                                : option == "--violation-rate" ? checkFaults.rate
                                : option == "--shorts"         ? checkFaults.shorts
                                                               : checkFaults.open;
            text = argv[++i];
        } else if (option == "--log-functions") {
            logFunctions = true;
        } else if (option == "--region" && i + 1 < argc) {
            const auto region = simtool::ParseRegion(argv[++i]);
            if (!region) {
                std::fprintf(stderr, "quillon-sim: --region needs BASE,SIZE[,retry|disconnect|stall]\n");
                return 2;
            }
            regions.push_back(*region);
        } else if (option == "--pace")
            pace = true;
        else if (option == "--drop-byte")
            dropByte = true;
        else if (option == "--wrong-ack")
            wrongAck = true;
        else if (option == "--help" || option == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "quillon-sim: unknown option %s\n", option.c_str());
            Usage();
            return 2;
        }
    }

    sim::SimBoardConfig config = sim::SimBoardConfig::ForModel(model);
    if (variant >= 0)
        config.variant = variant;
    if (buffer >= 0)
        config.bufferSizeK = buffer;
    if (serial >= 0)
        config.serialNumber = serial;
    config.rate = static_cast<std::uint32_t>(rate);
    std::string error;
    if (!devicesFile.empty() && !sim::SimDeviceFile::Load(devicesFile, config.devices, error)) {
        std::fprintf(stderr, "quillon-sim: %s\n", error.c_str());
        return 2;
    }
    config.loadPercent = load;
    auto board = std::make_shared<sim::SimBoard>(config);
    if (dropByte)
        board->DropNextReplyByte();
    if (wrongAck)
        board->SendWrongAcknowledgement();
    if (silent > 0)
        board->StaySilentFor(silent);
    // The board's functions (the capture among them) and the cards on its bus.
    sim::EquipStandardBoard(*board);
    for (const auto& region : regions)
        board->Bus().AddDevice(std::make_unique<sim::SimWindowDevice>(region));
    std::string faultError;
    const checks::BackplaneSignalList& signalList =
        checks::BackplaneSignalList::For(board->BusSetting().caps);
    const auto bitOf = [&signalList](const std::string& name) { return signalList.TestBitOf(name); };
    if (!sim::ApplyFaultOptions(*board, checkFaults, bitOf, faultError)) {
        std::fprintf(stderr, "quillon-sim: %s\n", faultError.c_str());
        return 2;
    }

    // Ends with the process that started it, so a test or script that dies leaves nothing behind.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    if (getppid() != parent)
        return 0;

    sim::PtyBoardServer server(board, pace);
    server.SetLineFault(fault, static_cast<std::uint64_t>(faultAt));
    if (logFunctions)
        server.SetFunctionLog([](std::uint64_t hostBytes, analyzer::BoardFunction function) {
            std::fprintf(stderr, "function %u at host byte %llu\n",
                         static_cast<unsigned>(analyzer::Code(function)),
                         static_cast<unsigned long long>(hostBytes));
        });
    if (!server.Start(error)) {
        std::fprintf(stderr, "quillon-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", server.SlavePath().c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "quillon-sim: %s board at %d bit/s%s on %s; interrupt to stop\n",
                 config.modelName.c_str(), rate, pace ? ", paced," : "", server.SlavePath().c_str());

    while (!stopRequested && getppid() == parent)
        usleep(100 * 1000);
    server.Stop();
    return 0;
}
