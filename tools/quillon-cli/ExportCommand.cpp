#include "ExportCommand.h"

#include "CliArguments.h"
#include "ListCommand.h"
#include "app/CommandLine.h"
#include "platform/StderrMessageSink.h"
#include "signals/SignalCatalogs.h"
#include "trace/CVantorDoc.h"
#include "trace/CsvExport.h"
#include "trace/TraceDataFile.h"
#include "trace/TraceViewSource.h"
#include "trace/VcdExport.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace cli {

namespace {

std::string Today() {
    const std::time_t now = std::time(nullptr);
    char text[64];
    std::tm local{};
    localtime_r(&now, &local);
    return std::strftime(text, sizeof text, "%c", &local) > 0 ? text : "";
}

} // namespace

int RunExport(const std::vector<std::string>& input) {
    // --power-zoom is a flag; the other options take values.
    std::vector<std::string> args = input;
    const auto flag = std::find(args.begin(), args.end(), "--power-zoom");
    const bool powerZoom = flag != args.end();
    if (powerZoom)
        args.erase(flag);

    CliArguments options;
    std::string error;
    int from = trace::StateListing::kAll;
    int to = trace::StateListing::kAll;
    analyzer::BoardCapabilities board;
    const bool parsed =
        options.Parse(args, {"--vcd", "--csv", "--from", "--to", "--model", "--bus", "--decoded"}, error) &&
        options.GetInt("--from", trace::StateListing::kAll, INT_MIN, INT_MAX, from, error) &&
        options.GetInt("--to", trace::StateListing::kAll, INT_MIN, INT_MAX, to, error) &&
        BoardFromOptions(options, board, error);
    const std::string decoded = options.Get("--decoded", "names");
    if (parsed && decoded != "names" && decoded != "codes")
        error = "--decoded takes names or codes";
    if (parsed && error.empty() && !options.Has("--vcd") && !options.Has("--csv"))
        error = "needs --vcd OUT.vcd or --csv OUT.csv";
    if (parsed && error.empty() && powerZoom && options.Has("--csv"))
        error = "the power zoom records have no state listing: --csv does not go with --power-zoom";
    if (!parsed || !error.empty() || options.Positional().size() != 1) {
        std::fprintf(stderr, "quillon-cli export: %s\n",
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
    const std::filesystem::path file = options.Positional()[0];
    if (!trace::TraceDataFile::Read(doc, file, messages))
        return 1;
    if (powerZoom && doc.PowerZoomRecords() == nullptr) {
        std::fprintf(stderr, "quillon-cli export: %s holds no power zoom capture\n", file.string().c_str());
        return 1;
    }

    bool ok = true;
    if (options.Has("--vcd")) {
        trace::VcdExport::Options vcd;
        vcd.from = from;
        vcd.to = to;
        vcd.decodedAsCodes = decoded == "codes";
        vcd.traceName = file.filename().string();
        vcd.date = Today();
        vcd.generator = app::kVersionLine;
        ok = trace::VcdExport::Write(trace::TraceViewSource(doc, powerZoom), options.Get("--vcd"), messages,
                                     vcd);
    }
    if (ok && options.Has("--csv"))
        ok = trace::CsvExport::Write(doc, options.Get("--csv"), messages, from, to);
    return ok ? 0 : 1;
}

} // namespace cli
