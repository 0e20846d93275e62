#include "ListCommand.h"

#include "CliArguments.h"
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

// The board whose catalogs decode the trace: the file does not say which board captured it.
bool BoardFromOptions(const CliArguments& options, analyzer::BoardCapabilities& board, std::string& error) {
    int modelId = 0;
    if (!GetModel(options, modelId, error))
        return false;
    std::vector<int> modes = analyzer::BusModesOfModel(modelId);
    int busMode = 0;
    if (!options.GetIntOf("--bus", modes.front(), modes, busMode, error)) {
        error += " (";
        for (std::size_t k = 0; k < modes.size(); ++k)
            error += (k ? ", " : "") + std::to_string(modes[k]) + " " + analyzer::BusModeName(modes[k]);
        error += " on the " + analyzer::ModelName(modelId) + ")";
        return false;
    }
    int width = 32;
    if (!options.GetIntOf("--width", 32, {32, 64}, width, error))
        return false;
    board = analyzer::BoardCapabilities(modelId, false, busMode, width == 64 ? 1 : 0);
    return true;
}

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
    // A million lines go out joined in large chunks, without a format to parse or a call for each.
    trace::StateListing::WriteChunks(
        doc, [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }, from, to);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace cli
