#include "AnomalyCommand.h"

#include "ChecksConnection.h"
#include "checks/AnomalyDetectionRun.h"
#include "checks/CAnomalyDetectionDoc.h"

#include <cstdio>
#include <sstream>

namespace cli {

namespace {

// The entries of the checks named "1,9,35"; false with `error` for a number the list has not.
bool PickChecks(const checks::AnomalyChecklist& list, const std::string& text, std::vector<bool>& enabled,
                std::string& error) {
    enabled.assign(static_cast<std::size_t>(list.Size()), false);
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const int check = std::atoi(item.c_str());
        const int entry = list.Find(list.CheckText(check));
        if (item.empty() || std::to_string(check) != item || entry < 0) {
            error = "--checks takes check numbers from 1 to " + std::to_string(list.CheckCount()) +
                    " of the board's list, not \"" + item + "\"";
            return false;
        }
        enabled[static_cast<std::size_t>(entry)] = true;
    }
    return true;
}

// Prints every violation the document is told of.
class ViolationPrinter : public checks::CAnomalyDetectionDoc::ViewType {
public:
    explicit ViolationPrinter(const checks::CAnomalyDetectionDoc& doc) : doc(doc) {}
    void OnUpdate(platform::View*, checks::AnomalyHint hint, const checks::AnomalyChange& change) override {
        if (hint != checks::AnomalyHint::ViolationAdded)
            return;
        std::printf("%s\n", doc.List().CheckText(change.check).c_str());
        std::fflush(stdout);
    }

private:
    const checks::CAnomalyDetectionDoc& doc;
};

} // namespace

int RunAnomaly(const std::vector<std::string>& args) {
    CliArguments options;
    std::string error;
    int seconds = 0;
    std::vector<std::string> known = ChecksConnection::Options();
    known.insert(known.end(), {"--checks", "--all", "--seconds"});
    const std::vector<std::string> withValues = ChecksConnection::WithFlagValues(args, {"--all"});
    if (!options.Parse(withValues, known, error) ||
        !options.GetInt("--seconds", 10, 1, 86400, seconds, error)) {
        std::fprintf(stderr, "quillon-cli anomaly: %s\n", error.c_str());
        return 2;
    }
    if (options.Has("--checks") && options.Has("--all")) {
        std::fprintf(stderr, "quillon-cli anomaly: --checks and --all exclude each other\n");
        return 2;
    }
    ChecksConnection connection;
    int exitCode = 0;
    if (!connection.Open("anomaly", options, exitCode))
        return exitCode;

    checks::CAnomalyDetectionDoc doc(checks::AnomalyChecklist::For(connection.Link().Capabilities()));
    if (options.Has("--checks")) {
        std::vector<bool> enabled;
        if (!PickChecks(doc.List(), options.Get("--checks"), enabled, error)) {
            std::fprintf(stderr, "quillon-cli anomaly: %s\n", error.c_str());
            return 2;
        }
        doc.SetAll(false);
        doc.ReadBackBoxes(enabled);
    }
    ViolationPrinter printer(doc);
    doc.AddView(printer);
    checks::AnomalyDetectionRun run(connection.Link(), connection.Messages(), doc);
    run.Start();
    for (int s = 0; s < seconds && run.Running(); ++s) {
        connection.Clock().SleepMs(checks::AnomalyDetectionRun::kResultsPeriodMs);
        // The board keeps what it found since the last look: take all of it.
        while (run.Tick() != 0) {
        }
    }
    // A run that ended by itself lost its board.
    const bool lost = !run.Running();
    run.Stop();
    connection.Link().Close();
    return lost || !doc.Violations().empty() ? 1 : 0;
}

} // namespace cli
