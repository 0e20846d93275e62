#pragma once

#include "link/BoardCapabilities.h"

#include <string>
#include <vector>

namespace performance {

// The five chart kinds of a performance document.
enum class ChartKind : int {
    Utilization = 0,
    TransferRate = 1,
    Latency = 2,
    BurstDistribution = 3,
    Statistics = 4
};
inline constexpr int kChartKindCount = 5;

// The names a performance document shows and files: measurement types by chart kind, cycle types by
// bus kind, chart kinds, update intervals and value modes.
class PerformanceNames {
public:
    // The type names of a chart kind, index = type (0 "None"); empty for an unknown kind.
    static const std::vector<std::string>& TypeNames(int chartKind);
    // The type's name, or empty when the kind has none at that index.
    static std::string TypeName(int chartKind, int type);
    // The index of `name` among the kind's type names; -1 when it is not one.
    static int TypeIndex(int chartKind, const std::string& name);

    // The 24 cycle names of the board's bus kind (index = cycle); an empty name is a gap.
    static const std::vector<std::string>& CycleNames(const analyzer::BoardCapabilities& board);
    static std::string CycleName(const analyzer::BoardCapabilities& board, int cycle);
    static int CycleIndex(const analyzer::BoardCapabilities& board, const std::string& name);
    // The cycles a list offers: every name that is not a gap, each with its table index.
    struct Cycle {
        int index;
        std::string name;
    };
    static std::vector<Cycle> OfferedCycles(const analyzer::BoardCapabilities& board);

    // "Utilization" .. "Statistics"; 5 is "Max Types"; empty for any other value.
    static std::string ChartKindName(int chartKind);
    // The kind named; -1 when the name is none of the five.
    static int ChartKindOf(const std::string& name);

    // The update intervals offered, in milliseconds, and their texts ("5 ms", "1 sec", "5 min").
    static const std::vector<int>& Intervals();
    static std::string IntervalText(int ms);

    // "Instantaneous", "Average", "Min", "Max".
    static const std::vector<std::string>& ValueModes();
};

} // namespace performance
