#include "PerfCommand.h"

#include "CliArguments.h"
#include "app/ConnectSequence.h"
#include "link/AnalyzerLink.h"
#include "link/SystemPortFactory.h"
#include "performance/CPerformanceDoc.h"
#include "performance/PerformanceNames.h"
#include "performance/PerformanceRun.h"
#include "performance/PerformanceSetupFile.h"
#include "platform/Format.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/StderrMessageSink.h"
#include "sim/SimPortFactory.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace cli {

namespace {

std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
    interrupted = true;
}

std::string Folded(const std::string& text) {
    std::string folded;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// "utilization", "transfer-rate", "Burst Distribution", ... or the kind's number 0..4.
int ChartKindOf(const std::string& text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '4')
        return text[0] - '0';
    for (int kind = 0; kind < performance::kChartKindCount; ++kind) {
        const std::string name = Folded(performance::PerformanceNames::ChartKindName(kind));
        const std::string asked = Folded(text);
        if (!asked.empty() && name.compare(0, asked.size(), asked) == 0)
            return kind;
    }
    return -1;
}

} // namespace

int RunPerf(const std::vector<std::string>& args) {
    CliArguments options;
    std::string error;
    int baud = 0, interval = 0, count = 0, load = 0, modelId = 0;
    const bool csv = std::find(args.begin(), args.end(), "--csv") != args.end();
    std::vector<std::string> rest;
    std::copy_if(args.begin(), args.end(), std::back_inserter(rest),
                 [](const std::string& a) { return a != "--csv"; });
    if (!options.Parse(
            rest, {"--port", "--kind", "--setup", "--interval", "--count", "--baud", "--model", "--load"},
            error) ||
        !GetRate(options, "--baud", platform::keys::kDefaultBaudRate, baud, error) ||
        !options.GetIntOf("--interval", 100, performance::PerformanceNames::Intervals(), interval, error) ||
        !options.GetInt("--count", 0, 0, 2000000000, count, error) ||
        !options.GetInt("--load", 0, 0, 100, load, error) || !GetModel(options, modelId, error)) {
        std::fprintf(stderr, "quillon-cli perf: %s\n", error.c_str());
        return 2;
    }
    const int kind = ChartKindOf(options.Get("--kind"));
    if (kind < 0) {
        std::fprintf(stderr, "quillon-cli perf: --kind is one of utilization, transfer-rate, latency, "
                             "burst-distribution, statistics\n");
        return 2;
    }
    const std::string port = options.Get("--port", platform::keys::kDefaultComPort);

    platform::MemoryProfile profile;
    profile.SetString(platform::keys::kSetup, platform::keys::kComPort, port);
    profile.SetInt(platform::keys::kSetup, platform::keys::kBaudRate, baud);
    platform::StderrMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter(clock);
    sim::SimBoardConfig simBoard = sim::SimBoardConfig::ForModel(options.Get("--model", "Osprey"));
    simBoard.loadPercent = load;
    analyzer::SystemPortFactory systemPorts(&profile);
    sim::SimPortFactory ports(simBoard, &systemPorts);
    analyzer::AnalyzerLink link(profile, messages, clock, waiter);
    link.SetPortFactory(&ports);
    app::ConnectSequence(link, profile, waiter).Run();
    if (link.IsDemoMode() || !link.IsConnected()) {
        std::fprintf(stderr, "quillon-cli perf: no analyzer answered on the port \"%s\".\n", port.c_str());
        return 1;
    }

    performance::CPerformanceDoc doc(link.Capabilities());
    doc.SetChartKind(kind);
    if (options.Has("--setup")) {
        const std::filesystem::path file = options.Get("--setup");
        performance::PerformanceSetup setup = doc.Setup();
        if (!performance::PerformanceSetupFile(file.parent_path().empty() ? "." : file.parent_path())
                 .Load(setup, file.stem().string(), messages)) {
            std::fprintf(stderr, "quillon-cli perf: Error loading performance setup %s.\n",
                         file.string().c_str());
            return 1;
        }
        doc.ApplySetup(setup);
    }
    performance::PerformanceSetup setup = doc.Setup();
    setup.updateInterval = interval;
    doc.ApplySetup(setup);

    std::vector<int> measured;
    std::string header = csv ? "Reading" : "READING";
    for (int i = 0; i < performance::PerformanceSetup::kItems; ++i) {
        if (!doc.Setup().items[static_cast<std::size_t>(i)].Measured())
            continue;
        measured.push_back(i);
        header += platform::Format(csv ? ",\"%c%s\"" : "\t%c%s", 'A' + i, doc.ItemLabel(i).c_str());
    }
    std::printf("%s\n", header.c_str());
    std::fflush(stdout);

    std::mutex printing;
    std::atomic<std::int64_t> printed{0};
    performance::PerformanceRun run(link, messages, clock, doc);
    run.onReading = [&](std::int64_t n, const performance::PerformanceResults::Reading& reading) {
        std::lock_guard guard(printing);
        if (count > 0 && printed >= count)
            return;
        std::string line = std::to_string(n);
        for (int i : measured)
            line += platform::Format(csv ? ",%d" : "\t%d", reading[static_cast<std::size_t>(i)]);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        ++printed;
    };
    interrupted = false;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    run.Start();
    while (!interrupted && run.Running() && !run.LineLost() && (count == 0 || printed < count))
        clock.SleepMs(5);
    run.Stop();
    link.Close();
    return run.LineLost() ? 1 : 0;
}

} // namespace cli
