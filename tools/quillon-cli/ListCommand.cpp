#include "ListCommand.h"

#include "CliArguments.h"
#include "TraceFileBoard.h"
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/StderrMessageSink.h"
#include "signals/SignalCatalogs.h"
#include "trace/CVantorDoc.h"
#include "trace/StateListing.h"
#include "trace/TraceDataFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

namespace cli {

int RunList(const std::vector<std::string>& args) {
    CliArguments options;
    std::string error;
    int from = trace::StateListing::kAll;
    int to = trace::StateListing::kAll;
    analyzer::BoardCapabilities board;
    if (!options.Parse(args, {"--from", "--to", "--model", "--bus", "--width"}, error) ||
        !options.GetInt("--from", trace::StateListing::kAll, INT_MIN, INT_MAX, from, error) ||
        !options.GetInt("--to", trace::StateListing::kAll, INT_MIN, INT_MAX, to, error) ||
        !BoardFromOptions(options, board, error) || options.Positional().size() != 1) {
        std::fprintf(stderr, "quillon-cli list: %s\n",
                     error.empty() ? "needs exactly one trace data file" : error.c_str());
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
    if (!trace::TraceDataFile::Read(doc, options.Positional()[0], messages))
        return 1;
    trace::StateListing::Write(
        doc, [](const std::string& line) { std::printf("%s\n", line.c_str()); }, from, to);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace cli
