/*
 * Runs one capture from the command line: it checks the options, connects to a real or simulated
 * analyzer, loads the trace setup, captures and saves the trace file. The order is fixed by what
 * each step needs: the board's capabilities are known only after connecting, the signal catalogs
 * are built from them, and the setup is loaded against those catalogs. It returns 2 for bad
 * arguments, 1 when connecting, loading or capturing fails, and 0 once the file is saved.
 */
#include "CaptureCommand.h"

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
#include "sim/SimCapture.h"
#include "sim/SimPortFactory.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceCaptureRun.h"
#include "trace/TraceSetupFile.h"
#include "trace/TraceUpload.h"

#include <cstdio>

namespace cli {

namespace {

// The analyzer counts the samples on either side of the trigger in 24 bits.
constexpr long long kMaxBufferK = 2 * ((1 << 24) - 1) / 1024;

} // namespace

int RunCapture(const std::vector<std::string>& args) {
    CliArguments options;
    std::string error;
    int baud = 0;
    int timeout = 0;
    int simBufferK = 0;
    int simSpeed = 0;
    int modelId = 0;
    // The chain stops at the first failure, so error describes that one option. The simulated
    // buffer may be at most 32767 K, since 2 * 16777215 / 1024 is 32767.99 and the division cuts
    // it down. GetModel turns away an unknown name before ForModel is given the text.
    if (!options.Parse(
            args,
            {"--port", "--setup", "--out", "--timeout", "--baud", "--model", "--sim-buffer-k", "--sim-speed"},
            error) ||
        !GetRate(options, "--baud", platform::keys::kDefaultBaudRate, baud, error) ||
        !options.GetInt("--timeout", 60, -1, 1000000, timeout, error) ||
        !options.GetInt("--sim-buffer-k", 0, 0, kMaxBufferK, simBufferK, error) ||
        !options.GetInt("--sim-speed", 0, 0, 1000000000, simSpeed, error) ||
        !GetModel(options, modelId, error)) {
        std::fprintf(stderr, "quillon-cli capture: %s\n", error.c_str());
        return 2;
    }
    if (!options.Has("--setup") || !options.Has("--out")) {
        std::fprintf(stderr, "quillon-cli capture: --setup and --out are needed\n");
        return 2;
    }
    const std::string port = options.Get("--port", platform::keys::kDefaultComPort);

    platform::MemoryProfile profile;
    // The port and baud rate reach the link and the connect sequence through this in-memory
    // profile, so they must be set before those run.
    profile.SetString(platform::keys::kSetup, platform::keys::kComPort, port);
    profile.SetInt(platform::keys::kSetup, platform::keys::kBaudRate, baud);
    platform::StderrMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter(clock);

    sim::SimBoardConfig simBoard = sim::SimBoardConfig::ForModel(options.Get("--model", "Osprey"));
    // Zero is the fallback for an option that was not given, and keeps the model's own buffer
    // size. The capture speed below follows the same rule.
    if (simBufferK > 0)
        simBoard.bufferSizeK = simBufferK;
    analyzer::SystemPortFactory systemPorts(&profile);
    sim::SimPortFactory ports(simBoard, &systemPorts);
    if (simSpeed > 0)
        ports.Capture().SetSamplesPerSecond(simSpeed);

    // Declared after the port factories, the link is destroyed before them, so the pointer it is
    // given stays valid for its whole life.
    analyzer::AnalyzerLink link(profile, messages, clock, waiter);
    link.SetPortFactory(&ports);
    app::ConnectSequence(link, profile, waiter).Run();
    // Demo mode counts as a failure here, because there is then no board to capture from.
    if (link.IsDemoMode() || !link.IsConnected()) {
        std::fprintf(stderr, "quillon-cli capture: no analyzer answered on the port \"%s\".\n", port.c_str());
        return 1;
    }
    if (link.BusConfigFailed()) {
        std::fprintf(stderr,
                     "quillon-cli capture: the bus configuration could not be read from the analyzer.\n");
        return 1;
    }
    const analyzer::BoardCapabilities board = link.Capabilities();
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(board);

    trace::TraceUpload upload(link, messages, clock, waiter);
    trace::TraceDocContext context;
    context.catalogs = &catalogs;
    context.board = board;
    context.messages = &messages;
    context.link = &link;
    context.analyzerUpload = &upload;
    context.clock = &clock;
    context.waiter = &waiter;
    trace::CVantorDoc doc(context, true);
    if (!trace::TraceSetupFile::LoadSetupFile(doc.Setup(), options.Get("--setup"), catalogs, messages))
        return 1;
    doc.SetSetupName(doc.Setup().Name());

    // Each progress line is flushed at once, so it also shows promptly when the output goes to a
    // pipe or file.
    trace::TraceCaptureRun run(link, upload, doc, clock, waiter, messages, [](const std::string& line) {
        std::printf("%s\n", line.c_str()), std::fflush(stdout);
    });
    const bool saved = run.Run(options.Get("--out"), timeout);
    link.Close();
    return saved ? 0 : 1;
}

} // namespace cli
