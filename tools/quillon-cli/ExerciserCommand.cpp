#include "ExerciserCommand.h"

#include "CliArguments.h"
#include "app/ConnectSequence.h"
#include "exerciser/ClockTimer.h"
#include "exerciser/DataFile.h"
#include "exerciser/ExerciserText.h"
#include "exerciser/MasterFile.h"
#include "exerciser/MasterRun.h"
#include "exerciser/PostQueue.h"
#include "exerciser/TargetFile.h"
#include "exerciser/TargetRun.h"
#include "link/AnalyzerLink.h"
#include "link/SystemPortFactory.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/StderrMessageSink.h"
#include "sim/SimPortFactory.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace cli {

namespace {

// Questions on the command line: the overwrite and file-length questions are answered Yes, since the
// user named the files on purpose; messages go to standard error.
class CliMessages : public platform::StderrMessageSink {
public:
    bool AskYesNo(const std::string& text) override {
        std::fprintf(stderr, "%s Yes\n", text.c_str());
        return true;
    }
};

// Prints each master transfer's result as a line.
class PrintingObserver : public exerciser::RunObserver {
public:
    void TransferDone(const exerciser::Transfer& transfer, std::uint8_t status,
                      const std::vector<std::string>& lines) override {
        std::string text;
        for (const auto& line : lines)
            text += (text.empty() ? "" : ", ") + line;
        std::printf("%s %2u %02x %s\n", exerciser::Hex16(transfer.address).c_str(), transfer.length, status,
                    text.empty() ? "-" : text.c_str());
        std::fflush(stdout);
    }
};

// The link to the analyzer named by --port, with what a run needs around it: the user-interface thread
// is this one, taking what the link posts, and the run timer counts on the real clock.
struct Session {
    platform::MemoryProfile profile;
    CliMessages messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    exerciser::PostQueue queue;
    exerciser::ClockTimer timer{clock};
    std::unique_ptr<analyzer::SystemPortFactory> systemPorts;
    std::unique_ptr<sim::SimPortFactory> ports;
    std::unique_ptr<analyzer::AnalyzerLink> link;

    bool Connect(const std::string& port, int baud, const std::string& command) {
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, port);
        profile.SetInt(platform::keys::kSetup, platform::keys::kBaudRate, baud);
        systemPorts = std::make_unique<analyzer::SystemPortFactory>(&profile);
        ports =
            std::make_unique<sim::SimPortFactory>(sim::SimBoardConfig::ForModel("Osprey"), systemPorts.get());
        link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, waiter);
        link->SetPortFactory(ports.get());
        app::ConnectSequence(*link, profile, waiter).Run();
        if (link->IsDemoMode() || !link->IsConnected()) {
            std::fprintf(stderr, "quillon-cli %s: no analyzer answered on the port \"%s\".\n",
                         command.c_str(), port.c_str());
            return false;
        }
        return true;
    }
    // Takes what the link posts and fires the timer until `running` turns false and the link is idle.
    void Drive(const std::function<bool()>& running) {
        while (running() || !link->IsIdle() || queue.RunPending() > 0) {
            queue.RunPending();
            if (timer.FireIfDue())
                continue;
            const std::int64_t due = timer.MsUntilDue();
            queue.WaitForWork(due < 0 ? 50 : static_cast<int>(std::min<std::int64_t>(due, 50)));
        }
    }
    ~Session() {
        if (link)
            link->Close();
        queue.RunPending();
    }
};

bool ParseCommon(const std::string& name, const std::vector<std::string>& args,
                 const std::vector<std::string>& known, CliArguments& options, int& baud) {
    std::string error;
    if (!options.Parse(args, known, error) ||
        !GetRate(options, "--baud", platform::keys::kDefaultBaudRate, baud, error)) {
        std::fprintf(stderr, "quillon-cli %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    if (!options.Has("--file")) {
        std::fprintf(stderr, "quillon-cli %s: --file is needed\n", name.c_str());
        return false;
    }
    return true;
}

} // namespace

int RunMaster(const std::vector<std::string>& args) {
    CliArguments options;
    int baud = 0;
    if (!ParseCommon("master", args, {"--port", "--file", "--out", "--baud"}, options, baud))
        return 2;
    Session session;
    if (!session.Connect(options.Get("--port", platform::keys::kDefaultComPort), baud, "master"))
        return 1;
    const analyzer::BoardCapabilities board = session.link->Capabilities();
    exerciser::MasterCommand command;
    if (!exerciser::MasterFile::Read(options.Get("--file"), board, command, session.messages))
        return 1;
    if (options.Has("--out")) {
        if (!command.Selected(exerciser::MasterOperation::Read)) {
            std::fprintf(stderr, "quillon-cli master: --out needs a Read command\n");
            return 2;
        }
        command.dataType = static_cast<int>(exerciser::MasterDataType::File);
        command.dataFile = options.Get("--out");
    }
    PrintingObserver observer;
    exerciser::MasterRun run(*session.link, session.messages, session.queue, session.timer, observer);
    if (!run.Go(command, board))
        return 1;
    session.Drive([&] { return run.Running(); });
    std::printf("%d transfers, %d not passed\n", run.TransfersDone(), run.TransfersNotPassed());
    return run.Failed() || run.TransfersNotPassed() > 0 || run.TransfersDone() == 0 ? 1 : 0;
}

int RunTarget(const std::vector<std::string>& args) {
    CliArguments options;
    int baud = 0;
    if (!ParseCommon("target", args, {"--port", "--file", "--fill", "--from", "--read-to", "--baud"}, options,
                     baud))
        return 2;
    const int modes = options.Has("--fill") + options.Has("--from") + options.Has("--read-to");
    if (modes > 1) {
        std::fprintf(stderr, "quillon-cli target: give one of --fill, --from and --read-to\n");
        return 2;
    }
    Session session;
    if (!session.Connect(options.Get("--port", platform::keys::kDefaultComPort), baud, "target"))
        return 1;
    const analyzer::BoardCapabilities board = session.link->Capabilities();
    exerciser::TargetSetup setup;
    if (!exerciser::TargetFile::Read(options.Get("--file"), board, setup, session.messages))
        return 1;
    // The file keeps no command, bus start or enable box: a fill or a read moves data, and without
    // either the target window is opened as the file describes it.
    setup.enableTarget = true;
    setup.command = static_cast<int>(exerciser::TargetCommand::None);
    setup.dataType = 0;
    if (options.Has("--fill")) {
        setup.command = static_cast<int>(exerciser::TargetCommand::Write);
        setup.dataValue = exerciser::HexNumber(options.Get("--fill"));
    } else if (options.Has("--from")) {
        setup.command = static_cast<int>(exerciser::TargetCommand::Write);
        setup.dataType = 1;
        setup.dataFile = options.Get("--from");
    } else if (options.Has("--read-to")) {
        setup.command = static_cast<int>(exerciser::TargetCommand::Read);
        setup.dataType = 1;
        setup.dataFile = options.Get("--read-to");
    }
    exerciser::RunObserver quiet;
    exerciser::TargetRun run(*session.link, session.messages, session.queue, session.timer, quiet);
    if (modes == 0) {
        run.SendSetup(setup, board);
        session.Drive([] { return false; });
        return 0;
    }
    if (!run.Go(setup, board))
        return 1;
    session.Drive([&] { return run.Running(); });
    std::printf("%d transfers\n", run.TransfersDone());
    return run.Failed() || run.TransfersDone() == 0 ? 1 : 0;
}

} // namespace cli
