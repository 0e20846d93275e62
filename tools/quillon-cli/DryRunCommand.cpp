#include "DryRunCommand.h"

#include "CliArguments.h"
#include "ListCommand.h"
#include "platform/StderrMessageSink.h"
#include "signals/SignalCatalogs.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceDataFile.h"
#include "trace/TraceDryRun.h"
#include "trace/TraceSetup.h"
#include "trace/TraceSetupFile.h"

#include <cstdio>

namespace cli {

int RunDryRun(const std::vector<std::string>& args) {
    CliArguments options;
    std::string error;
    analyzer::BoardCapabilities board;
    if (!options.Parse(args, {"--setup", "--model", "--bus", "--width"}, error) ||
        !BoardFromOptions(options, board, error) || !options.Has("--setup") ||
        options.Positional().size() != 1) {
        std::fprintf(stderr, "quillon-cli dryrun: %s\n",
                     error.empty() ? "needs --setup FILE.tsp and exactly one trace data file"
                                   : error.c_str());
        return 2;
    }
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(board);
    platform::StderrMessageSink messages;
    trace::TraceDocContext context;
    context.catalogs = &catalogs;
    context.board = board;
    context.messages = &messages;
    trace::CVantorDoc doc(context, false);
    const std::string& path = options.Positional()[0];
    if (!trace::TraceDataFile::Read(doc, path, messages))
        return 2;
    trace::TraceSetup setup;
    setup.Reset(catalogs, board);
    if (!trace::TraceSetupFile::LoadSetupFile(setup, options.Get("--setup"), catalogs, messages))
        return 2;

    const trace::TraceDryRun run = trace::TraceDryRun::Of(doc, setup);
    const std::int32_t first = doc.FirstSampleNumber();
    std::printf("%s over %s: %d samples\n", options.Get("--setup").c_str(), path.c_str(), doc.SampleCount());
    for (const std::string& line : run.Summary(first))
        std::printf("%s\n", line.c_str());
    if (doc.Triggered() && doc.Marker(0) >= 0)
        std::printf("the trace's own trigger: sample %d\n", doc.Marker(0) + first);
    if (std::fflush(stdout) != 0)
        return 2;
    return run.trigger >= 0 ? 0 : 1;
}

} // namespace cli
