// quillon-cli: the command-line companion of Quillon! for scripted work without windows.

#include "AnomalyCommand.h"
#include "BackplaneCommand.h"
#include "CaptureCommand.h"
#include "CompareCommand.h"
#include "ComplianceCommand.h"
#include "DryRunCommand.h"
#include "ExerciserCommand.h"
#include "ExportCommand.h"
#include "InfoCommand.h"
#include "ListCommand.h"
#include "PerfCommand.h"
#include "ScanCommand.h"
#include "StimulusCommand.h"
#include "records/RecordFileWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void Usage() {
    std::fprintf(
        stderr,
        "usage: quillon-cli COMMAND [options]\n"
        "\n"
        "commands:\n"
        "  info --port PORT [--baud N] [--model NAME] [--sim-rate N]\n"
        "      connect to the analyzer and print its identity and bus configuration.\n"
        "      PORT is SIM (the simulated board), USB, COM1..COM8, a device path or a serial\n"
        "      line on the network, rfc2217://HOST:PORT (telnet://HOST:PORT the same).\n"
        "      --model and --sim-rate set up the simulated board.\n"
        "  list FILE.tra [--from N] [--to M] [--model NAME] [--bus MODE] [--width 32|64]\n"
        "      print the trace's state listing, one tab-separated line per sample from sample\n"
        "      number N to M (default: all). --model and --bus name the board whose signals\n"
        "      decode the trace (default: Osprey, PCI).\n"
        "  capture --port PORT --setup FILE.tsp --out FILE.tra [--timeout SECONDS]\n"
        "      send the trace setup, capture (stopping after SECONDS, default 60, -1 never), upload every\n"
        "      sample and save the trace data file. On the port SIM, --model, --sim-buffer-k\n"
        "      (buffer size in K samples) and --sim-speed (samples per second) set up the\n"
        "      simulated board.\n"
        "  scan --port PORT [-v] [--json] [--devices FILE] [--pci-ids FILE]\n"
        "      walk the bus with the configuration scan and print every device found as lspci -nn does;\n"
        "      -v adds the decoded command and status registers, --json prints JSON. On the port SIM,\n"
        "      --devices loads the simulated bus from lspci -x output. Names come from the system's\n"
        "      PCI ID database (/usr/share/misc/pci.ids, or --pci-ids FILE).\n"
        "  compliance --port PORT [--device BB:DD.F] [--tests ID,ID,...] [--out FILE.cpl]\n"
        "             [--checklist FILE] [--devices FILE]\n"
        "      run the checklist's compliance tests (all, or those named) against the first device or\n"
        "      the one at BB:DD.F; instructions are printed and answered Continue. Exits 1 when a\n"
        "      test fails.\n"
        "  export FILE.tra [--vcd OUT.vcd] [--csv OUT.csv] [--from N] [--to M] [--model NAME]\n"
        "         [--bus MODE] [--decoded names|codes] [--power-zoom]\n"
        "      write the trace's waveform as a Value Change Dump (every shown signal of the Waveform\n"
        "      list; decoded signals as pattern names, or with --decoded codes as pattern codes) and\n"
        "      its state listing as CSV, for samples N to M. --power-zoom exports the power zoom\n"
        "      records with picosecond times.\n"
        "  compare A.tra B.tra [--json] [--timing NS] [--model NAME] [--bus MODE] [--width 32|64]\n"
        "      compare two traces by their bus transactions and print the differences; exits 1 when\n"
        "      there are any. --timing also flags transactions whose duration or spacing changed by\n"
        "      more than NS.\n"
        "  dryrun --setup FILE.tsp FILE.tra [--model NAME] [--bus MODE] [--width 32|64]\n"
        "      run the setup's trigger sequencer over the saved trace: where each level is entered,\n"
        "      where the trigger falls (or that it never fires) and how many samples it stores.\n"
        "  perf --port PORT --kind KIND [--setup FILE.psu] [--interval MS] [--count N] [--csv]\n"
        "      run a performance measurement and print one line per reading: its number, then the\n"
        "      measured items A..H (tab-separated, or CSV with --csv), until N readings (default:\n"
        "      until interrupted). KIND is utilization, transfer-rate, latency, burst-distribution\n"
        "      or statistics. On the port SIM, --load PERCENT sets the simulated bus's load.\n"
        "  stimulus --port PORT --file FILE.stm [--timeout SECONDS]\n"
        "      send the stimulus program, run it and print the level the status shows at each change,\n"
        "      until the program stops or SECONDS (default 60) pass; exits 0 when it stopped by itself,\n"
        "      1 on a failure and 3 on the time limit. On the port SIM, --model and --sim-speed (bus\n"
        "      clocks per second) set up the simulated board.\n"
        "  master --port PORT --file FILE.mst [--out FILE.dat]\n"
        "      run the master file's command, one line per transfer (address, length, status, results);\n"
        "      --out writes a Read's data. Exits 1 when any transfer did not pass.\n"
        "  target --port PORT --file FILE.tgt [--fill VALUE|--from FILE.dat] [--read-to FILE.dat]\n"
        "      open the target window of the file (enabled), then fill its target memory range with the\n"
        "      hexadecimal VALUE or a data file, or read the range back into a data file.\n"
        "  anomaly --port PORT [--checks 1,2,...|--all] [--seconds N]\n"
        "      run anomaly detection for N seconds (default 10) with the checks named enabled (default\n"
        "      all) and print each violation as it is found; exit 1 when any was found.\n"
        "  backplane --port PORT [--signals NAME,...|--all] [--sensitivity normal|high|low]\n"
        "      test the named backplane signals (default all) and print the result lines; exit 1 on\n"
        "      any fault. On the port SIM, for both: --model, --violations LIST, --violation-rate N,\n"
        "      --shorts A=B,... and --open NAME,... set up the simulated board (see quillon-sim --help).\n");
}

} // namespace

int main(int argc, char** argv) {
    // A capture interrupted while it saves leaves no temporary file behind.
    records::RecordFileWriter::RemoveTemporariesOnExit();
    if (argc < 2) {
        Usage();
        return 2;
    }
    const std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "info")
        return cli::RunInfo(args);
    if (command == "list")
        return cli::RunList(args);
    if (command == "capture")
        return cli::RunCapture(args);
    if (command == "scan")
        return cli::RunScan(args);
    if (command == "compliance")
        return cli::RunCompliance(args);
    if (command == "export")
        return cli::RunExport(args);
    if (command == "compare")
        return cli::RunCompare(args);
    if (command == "dryrun")
        return cli::RunDryRun(args);
    if (command == "perf")
        return cli::RunPerf(args);
    if (command == "stimulus")
        return cli::RunStimulus(args);
    if (command == "master")
        return cli::RunMaster(args);
    if (command == "target")
        return cli::RunTarget(args);
    if (command == "anomaly")
        return cli::RunAnomaly(args);
    if (command == "backplane")
        return cli::RunBackplane(args);
    if (command == "--help" || command == "-h" || command == "help") {
        Usage();
        return 0;
    }
    std::fprintf(stderr, "quillon-cli: unknown command %s\n", command.c_str());
    Usage();
    return 2;
}
