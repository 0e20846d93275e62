#include "performance/PerformanceNames.h"

#include "platform/Format.h"

#include <algorithm>

namespace performance {

namespace {

const std::vector<std::vector<std::string>> kTypeNames = {
    {"None", "Bus Busy", "Bus Idle", "Transfers", "Addr Phase", "Data Phase", "Wait States",
     "Master Efficiency", "Target Efficiency"},
    {"None", "Cycle", "GNT0", "GNT1", "GNT2", "GNT3"},
    {"None", "Master", "Target (Init)", "Target", "Arbitration"},
    {"None", "Cycle"},
    {"None", "Cycle", "Master Abort", "Target Abort", "Target Retry", "Disconnect w/data",
     "Disconnect wo/data", "Split Response"},
};

std::vector<std::string> WithEvents(std::vector<std::string> names) {
    names.resize(16);
    for (int e = 1; e <= 8; ++e)
        names.push_back(platform::Format("E%d", e));
    return names;
}

const std::vector<std::string> kPciCycles =
    WithEvents({"All", "Mem", "Mem Rd", "Mem Wr", "I/O", "I/O Rd", "I/O Wr", "Cfg", "Cfg Rd", "Cfg Wr",
                "Mem Rd Mult", "DAC", "Mem Rd Line", "Mem Wr & Inv", "Int Ack", "Spc Cyc"});
const std::vector<std::string> kVmeCycles =
    WithEvents({"All", "Mem", "Mem Rd", "Mem Wr", "", "", "", "", "", "", "", "", "", "", "Int Ack", ""});
const std::vector<std::string> kVsbCycles =
    WithEvents({"All", "Sys", "Sys Rd", "Sys Wr", "I/O", "I/O Rd", "I/O Wr", "Alt", "Alt Rd", "Alt Wr"});

const char* const kChartKinds[] = {"Utilization",        "Transfer Rate", "Latency",
                                   "Burst Distribution", "Statistics",    "Max Types"};

const std::vector<int> kIntervals = {1,   5,    10,   20,    40,    80,    100,   200,    400,
                                     800, 1000, 5000, 10000, 20000, 40000, 60000, 300000, 600000};

const std::vector<std::string> kValueModes = {"Instantaneous", "Average", "Min", "Max"};

const std::vector<std::string> kNoNames;

} // namespace

const std::vector<std::string>& PerformanceNames::TypeNames(int chartKind) {
    return chartKind >= 0 && chartKind < kChartKindCount ? kTypeNames[static_cast<std::size_t>(chartKind)]
                                                         : kNoNames;
}

std::string PerformanceNames::TypeName(int chartKind, int type) {
    const auto& names = TypeNames(chartKind);
    return type >= 0 && type < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(type)] : "";
}

int PerformanceNames::TypeIndex(int chartKind, const std::string& name) {
    const auto& names = TypeNames(chartKind);
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() || name.empty() ? -1 : static_cast<int>(found - names.begin());
}

const std::vector<std::string>& PerformanceNames::CycleNames(const analyzer::BoardCapabilities& board) {
    if (board.IsVsb())
        return kVsbCycles;
    if (board.IsVmeFamily())
        return kVmeCycles;
    return kPciCycles;
}

std::string PerformanceNames::CycleName(const analyzer::BoardCapabilities& board, int cycle) {
    const auto& names = CycleNames(board);
    return cycle >= 0 && cycle < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(cycle)] : "";
}

int PerformanceNames::CycleIndex(const analyzer::BoardCapabilities& board, const std::string& name) {
    if (name.empty())
        return -1;
    const auto& names = CycleNames(board);
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::vector<PerformanceNames::Cycle>
PerformanceNames::OfferedCycles(const analyzer::BoardCapabilities& board) {
    std::vector<Cycle> offered;
    const auto& names = CycleNames(board);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty())
            offered.push_back({static_cast<int>(i), names[i]});
    return offered;
}

std::string PerformanceNames::ChartKindName(int chartKind) {
    return chartKind >= 0 && chartKind <= kChartKindCount ? kChartKinds[chartKind] : "";
}

int PerformanceNames::ChartKindOf(const std::string& name) {
    for (int kind = 0; kind < kChartKindCount; ++kind)
        if (name == kChartKinds[kind])
            return kind;
    return -1;
}

const std::vector<int>& PerformanceNames::Intervals() {
    return kIntervals;
}

std::string PerformanceNames::IntervalText(int ms) {
    if (ms < 1000)
        return platform::Format("%d ms", ms);
    if (ms < 60000)
        return platform::Format("%d sec", ms / 1000);
    return platform::Format("%d min", ms / 60000);
}

const std::vector<std::string>& PerformanceNames::ValueModes() {
    return kValueModes;
}

} // namespace performance
