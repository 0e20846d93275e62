#include "ComplianceCommand.h"

#include "BoardConnection.h"
#include "config/CComplianceDoc.h"
#include "config/ComplianceRun.h"
#include "config/ConfigScan.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace cli {

namespace {

// Finds the device at `location` (the first one when empty); false when the bus has none there.
bool FindDevice(BoardConnection& board, config::ConfigDeviceRecord& record, const std::string& location) {
    config::ConfigScan scan(board.Link(), board.Clock(), board.Waiter(), board.Messages());
    for (auto outcome = scan.Run(config::ScanControl::First, record); outcome.found;
         outcome = scan.Run(config::ScanControl::Next, record))
        if (location.empty() || config::DeviceLocation::FromAddress(record.Address()).Text() == location)
            return true;
    return false;
}

// Checks only the tests named in `list` ("HF1,CS2"); false with `error` naming one the checklist lacks.
bool SelectTests(config::CComplianceDoc& doc, const config::ComplianceChecklist& checklist,
                 const std::string& list, std::string& error) {
    doc.Flags().fill(false);
    std::stringstream in(list);
    std::string id;
    while (std::getline(in, id, ',')) {
        const int at = checklist.Find(id);
        if (at < 0 || checklist.Entries()[static_cast<std::size_t>(at)].section) {
            error = "the checklist has no test " + id;
            return false;
        }
        if (at < config::kSelectionFlags)
            doc.Flags()[static_cast<std::size_t>(at)] = true;
    }
    return true;
}

} // namespace

int RunCompliance(std::vector<std::string> args) {
    CliArguments options;
    std::string error;
    std::vector<std::string> known = BoardConnection::Options();
    for (const char* option : {"--device", "--tests", "--out", "--checklist"})
        known.push_back(option);
    BoardConnection board;
    config::DeviceLocation wanted;
    if (!options.Parse(args, known, error) || !board.Prepare(options, error) ||
        (options.Has("--device") && !config::DeviceLocation::Parse(options.Get("--device"), wanted) &&
         (error = "--device needs a location BB:DD.F, not " + options.Get("--device"), true))) {
        std::fprintf(stderr, "quillon-cli compliance: %s\n", error.c_str());
        return 2;
    }
    const auto folders = platform::DataFolders::ForProgram(std::filesystem::current_path(),
                                                           platform::DataFolders::RunningExecutable());
    config::CComplianceDoc doc(folders, board.Messages());
    if (options.Has("--checklist"))
        doc.SetChecklistFile(options.Get("--checklist"));
    const config::ComplianceChecklist checklist = doc.ReadChecklist();
    if (checklist.Empty()) {
        std::fprintf(stderr, "quillon-cli compliance: no checklist found (%s)\n",
                     options.Get("--checklist", config::ComplianceChecklist::kFileName).c_str());
        return 2;
    }
    if (options.Has("--tests") && !SelectTests(doc, checklist, options.Get("--tests"), error)) {
        std::fprintf(stderr, "quillon-cli compliance: %s\n", error.c_str());
        return 2;
    }
    if (!board.Connect("compliance"))
        return 1;
    if (!FindDevice(board, doc.Device(), options.Has("--device") ? wanted.Text() : "")) {
        std::fprintf(stderr, "quillon-cli compliance: no device found%s%s\n",
                     options.Has("--device") ? " at " : "", options.Get("--device").c_str());
        return 1;
    }
    std::printf("Device %s: vendor %04x, device %04x\n",
                config::DeviceLocation::FromAddress(doc.Device().Address()).Text().c_str(),
                doc.Device().VendorId(), doc.Device().DeviceId());

    bool trouble = false;
    config::ComplianceRun* running = nullptr;
    config::ComplianceRunHost host;
    host.askInstruction = [](const std::string& text) {
        std::printf("Instruction: %s (answered Continue)\n", text.c_str());
        return config::InstructionAnswer::Continue;
    };
    host.lineChanged = [&running](int line) {
        const config::ComplianceResult& result = running->Lines()[static_cast<std::size_t>(line)];
        if (result.status != config::ComplianceResult::Unknown)
            std::printf("%-6s %-70s %s\n", result.Label().c_str(), result.description.c_str(),
                        result.ResultText().c_str());
        std::fflush(stdout);
    };
    config::ComplianceRun run(board.Link(), board.Messages(), doc, host);
    running = &run;
    if (!run.Go(true, false))
        return 1;
    while (run.Running()) {
        if (!run.TimerOn()) {
            // A test that did not start waits for Stop: there is no one to press it.
            trouble = true;
            run.Stop();
            break;
        }
        board.Waiter().Pause(config::ComplianceRun::kTimerMs);
        run.Tick();
    }
    int failed = 0;
    for (const config::ComplianceResult& result : doc.Results())
        failed += result.status == config::ComplianceResult::Failed ? 1 : 0;
    // A run that ended before its last checked test did not finish.
    if (!run.Lines().empty() && run.Lines().back().status == config::ComplianceResult::Unknown)
        trouble = true;
    std::printf("%zu tests: %d failed\n", doc.Results().size(), failed);
    if (options.Has("--out") && !doc.Write(options.Get("--out"), board.Messages()))
        trouble = true;
    board.Link().Close();
    return failed > 0 || trouble ? 1 : 0;
}

} // namespace cli
