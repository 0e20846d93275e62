#pragma once

#include "trace/BusTransaction.h"
#include "trace/TraceCompare.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace trace {

// The rows the Compare window lists: one per difference, and one per equal run that opens into its
// pairs. The columns give the kind of row, the sample number of each side and the transaction's fields;
// a field that differs shows both values and is highlighted.
class CompareRows {
public:
    enum Column { kKind, kSampleA, kSampleB, kCommand, kAddress, kData, kEnd, kColumns };
    struct Cell {
        std::string text;
        bool differs = false;
    };
    using Row = std::array<Cell, kColumns>;

    CompareRows(const std::vector<BusTransaction>& a, const std::vector<BusTransaction>& b,
                std::int32_t firstSampleNumberA, std::int32_t firstSampleNumberB);

    static const char* ColumnTitle(int column);

    // The row of a step; for an Equal run its summary ("120 equal").
    Row StepRow(const CompareStep& step) const;
    // Pair `k` of an Equal run.
    Row EqualPairRow(const CompareStep& step, std::int32_t k) const;
    // The sample index a row goes to on each side; -1 when the side has none.
    std::int32_t SampleA(std::int32_t index) const;
    std::int32_t SampleB(std::int32_t index) const;

private:
    Row Fields(const BusTransaction* a, const BusTransaction* b) const;

    const std::vector<BusTransaction>& a;
    const std::vector<BusTransaction>& b;
    std::int32_t firstA, firstB;
};

// The texts of a transaction's fields as the Compare window and the command line show them.
std::string AddressText(const BusTransaction& t);
std::string DataText(const BusTransaction& t);

} // namespace trace
