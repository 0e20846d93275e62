#include "BackplaneCommand.h"

#include "ChecksConnection.h"
#include "checks/BackplaneTestRun.h"
#include "checks/CBackplaneTestDoc.h"

#include <cstdio>
#include <sstream>

namespace cli {

namespace {

bool PickSignals(const checks::BackplaneSignalList& list, const std::string& text, std::vector<bool>& ticks,
                 std::string& error) {
    ticks.assign(static_cast<std::size_t>(list.Size()), false);
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) {
        const int entry = list.FindLoosely(name);
        if (entry < 0) {
            error = "the board's backplane has no signal \"" + name + "\"";
            return false;
        }
        ticks[static_cast<std::size_t>(entry)] = true;
    }
    return true;
}

// Prints every result line as the test adds it, and notes whether any tells of a fault.
class ResultPrinter : public checks::CBackplaneTestDoc::ViewType {
public:
    explicit ResultPrinter(const checks::CBackplaneTestDoc& doc) : doc(doc) {}
    void OnUpdate(platform::View*, checks::BackplaneHint hint,
                  const checks::BackplaneChange& change) override {
        if (hint != checks::BackplaneHint::ResultAdded)
            return;
        const std::string& line = doc.ResultLines()[static_cast<std::size_t>(change.line)];
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        // Verdicts are indented under the signal's name.
        if (line.rfind("    ", 0) == 0 && line != "    Ok")
            faults = true;
    }
    bool faults = false;

private:
    const checks::CBackplaneTestDoc& doc;
};

} // namespace

int RunBackplane(const std::vector<std::string>& args) {
    CliArguments options;
    std::string error;
    std::vector<std::string> known = ChecksConnection::Options();
    known.insert(known.end(), {"--signals", "--all", "--sensitivity"});
    const std::vector<std::string> withValues = ChecksConnection::WithFlagValues(args, {"--all"});
    checks::BackplaneSensitivity sensitivity = checks::BackplaneSensitivity::Normal;
    if (!options.Parse(withValues, known, error)) {
        std::fprintf(stderr, "quillon-cli backplane: %s\n", error.c_str());
        return 2;
    }
    if (options.Has("--sensitivity") &&
        !checks::ParseSensitivity(options.Get("--sensitivity"), sensitivity)) {
        std::fprintf(stderr, "quillon-cli backplane: --sensitivity is normal, high or low\n");
        return 2;
    }
    if (options.Has("--signals") && options.Has("--all")) {
        std::fprintf(stderr, "quillon-cli backplane: --signals and --all exclude each other\n");
        return 2;
    }
    ChecksConnection connection;
    int exitCode = 0;
    if (!connection.Open("backplane", options, exitCode))
        return exitCode;

    checks::CBackplaneTestDoc doc(checks::BackplaneSignalList::For(connection.Link().Capabilities()));
    if (options.Has("--signals")) {
        std::vector<bool> ticks;
        if (!PickSignals(doc.List(), options.Get("--signals"), ticks, error)) {
            std::fprintf(stderr, "quillon-cli backplane: %s\n", error.c_str());
            return 2;
        }
        doc.SetAll(false);
        doc.ReadBackBoxes(ticks);
    }
    ResultPrinter printer(doc);
    doc.AddView(printer);
    checks::BackplaneTestRun run(connection.Link(), connection.Messages(), doc);
    run.SetSensitivity(sensitivity);
    if (!run.Start())
        return 2;
    for (int wait = run.FirstWaitMs(); wait != checks::BackplaneTestRun::kNoTick; wait = run.Tick())
        connection.Clock().SleepMs(wait);
    connection.Link().Close();
    return printer.faults ? 1 : 0;
}

} // namespace cli
