#include "CompareCommand.h"

#include "CliArguments.h"
#include "ListCommand.h"
#include "platform/StderrMessageSink.h"
#include "signals/SignalCatalogs.h"
#include "trace/BusTransactions.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceCompare.h"
#include "trace/TraceDataFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

namespace cli {

namespace {

struct Side {
    std::string path;
    std::unique_ptr<trace::CVantorDoc> doc;
    std::vector<trace::BusTransaction> list;

    std::int32_t SampleNumber(std::int32_t index) const {
        return list[static_cast<std::size_t>(index)].firstSample + doc->FirstSampleNumber();
    }
};

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* KindWord(trace::CompareStep::Kind kind) {
    switch (kind) {
    case trace::CompareStep::Kind::Changed:
        return "changed";
    case trace::CompareStep::Kind::Removed:
        return "removed";
    case trace::CompareStep::Kind::Added:
        return "added";
    case trace::CompareStep::Kind::Equal:
        break;
    }
    return "equal";
}

std::string JsonSide(const Side& side, std::int32_t index) {
    const trace::BusTransaction& t = side.list[static_cast<std::size_t>(index)];
    char head[96];
    std::snprintf(head, sizeof head, "{\"index\":%d,\"sample\":%d,\"text\":", index,
                  side.SampleNumber(index));
    std::string out(head);
    out += JsonString(trace::TransactionText(t));
    out += '}';
    return out;
}

void PrintJson(const Side& a, const Side& b, const trace::TraceCompare& compare) {
    std::printf("{\"a\":{\"file\":%s,\"transactions\":%zu},\"b\":{\"file\":%s,\"transactions\":%zu},"
                "\"equal\":%s,\"approximate\":%s,\"differences\":[",
                JsonString(a.path).c_str(), a.list.size(), JsonString(b.path).c_str(), b.list.size(),
                compare.Equal() ? "true" : "false", compare.Approximate() ? "true" : "false");
    bool first = true;
    for (const trace::CompareStep& s : compare.Steps()) {
        if (s.kind == trace::CompareStep::Kind::Equal)
            continue;
        std::printf("%s{\"kind\":\"%s\"", first ? "" : ",", KindWord(s.kind));
        first = false;
        if (s.kind == trace::CompareStep::Kind::Changed) {
            std::string list;
            for (std::uint32_t bit = 1; bit <= trace::kFieldTiming; bit <<= 1) {
                if ((s.fields & bit) == 0)
                    continue;
                if (!list.empty())
                    list += ',';
                list += JsonString(trace::FieldNames(bit));
            }
            std::printf(",\"fields\":[%s]", list.c_str());
        }
        if (s.a >= 0)
            std::printf(",\"a\":%s", JsonSide(a, s.a).c_str());
        if (s.b >= 0)
            std::printf(",\"b\":%s", JsonSide(b, s.b).c_str());
        std::printf("}");
    }
    std::printf("]}\n");
}

void PrintText(const Side& a, const Side& b, const trace::TraceCompare& compare) {
    std::printf("A: %s, %zu transactions\nB: %s, %zu transactions\n", a.path.c_str(), a.list.size(),
                b.path.c_str(), b.list.size());
    for (const trace::CompareStep& s : compare.Steps()) {
        switch (s.kind) {
        case trace::CompareStep::Kind::Equal:
            std::printf("= %d equal (A %d..%d, B %d..%d)\n", s.count, s.a, s.a + s.count - 1, s.b,
                        s.b + s.count - 1);
            break;
        case trace::CompareStep::Kind::Changed:
            std::printf("~ A %d sample %d, B %d sample %d: %s\n    A: %s\n    B: %s\n", s.a,
                        a.SampleNumber(s.a), s.b, b.SampleNumber(s.b), trace::FieldNames(s.fields).c_str(),
                        trace::TransactionText(a.list[static_cast<std::size_t>(s.a)]).c_str(),
                        trace::TransactionText(b.list[static_cast<std::size_t>(s.b)]).c_str());
            if (s.fields & trace::kFieldTiming) {
                const trace::BusTransaction& x = a.list[static_cast<std::size_t>(s.a)];
                const trace::BusTransaction& y = b.list[static_cast<std::size_t>(s.b)];
                std::printf("    timing: %llu -> %llu ns long, %llu -> %llu ns after the one before\n",
                            static_cast<unsigned long long>(x.duration),
                            static_cast<unsigned long long>(y.duration),
                            static_cast<unsigned long long>(x.sincePrevious),
                            static_cast<unsigned long long>(y.sincePrevious));
            }
            break;
        case trace::CompareStep::Kind::Removed:
            std::printf("- A %d sample %d: %s\n", s.a, a.SampleNumber(s.a),
                        trace::TransactionText(a.list[static_cast<std::size_t>(s.a)]).c_str());
            break;
        case trace::CompareStep::Kind::Added:
            std::printf("+ B %d sample %d: %s\n", s.b, b.SampleNumber(s.b),
                        trace::TransactionText(b.list[static_cast<std::size_t>(s.b)]).c_str());
            break;
        }
    }
    if (compare.Approximate())
        std::printf("(too many differences to align: the middle is paired in order)\n");
    std::printf("%d difference%s\n", compare.DifferenceCount(), compare.DifferenceCount() == 1 ? "" : "s");
}

} // namespace

int RunCompare(const std::vector<std::string>& given) {
    std::vector<std::string> args = given;
    const auto json = std::find(args.begin(), args.end(), "--json");
    const bool asJson = json != args.end();
    if (asJson)
        args.erase(json);
    CliArguments options;
    std::string error;
    analyzer::BoardCapabilities board;
    int timing = -1;
    if (!options.Parse(args, {"--timing", "--model", "--bus", "--width"}, error) ||
        !options.GetInt("--timing", -1, 0, INT_MAX, timing, error) ||
        !BoardFromOptions(options, board, error) || options.Positional().size() != 2) {
        std::fprintf(stderr, "quillon-cli compare: %s\n",
                     error.empty() ? "needs exactly two trace data files" : error.c_str());
        return 2;
    }

    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(board);
    platform::StderrMessageSink messages;
    trace::TraceDocContext context;
    context.catalogs = &catalogs;
    context.board = board;
    context.messages = &messages;
    Side sides[2];
    for (int k = 0; k < 2; ++k) {
        sides[k].path = options.Positional()[static_cast<std::size_t>(k)];
        sides[k].doc = std::make_unique<trace::CVantorDoc>(context, false);
        if (!trace::TraceDataFile::Read(*sides[k].doc, sides[k].path, messages))
            return 2;
        sides[k].list = trace::BusTransactions::Of(*sides[k].doc);
    }
    trace::CompareOptions compareOptions;
    if (timing >= 0) {
        compareOptions.timing = true;
        compareOptions.timingThreshold = static_cast<std::uint64_t>(timing);
    }
    const trace::TraceCompare compare =
        trace::TraceCompare::Run(sides[0].list, sides[1].list, compareOptions);
    if (asJson)
        PrintJson(sides[0], sides[1], compare);
    else
        PrintText(sides[0], sides[1], compare);
    if (std::fflush(stdout) != 0)
        return 2;
    return compare.Equal() ? 0 : 1;
}

} // namespace cli
