#include "performance/CPerformanceDoc.h"

#include "performance/PerformanceNames.h"
#include "platform/Format.h"

#include <algorithm>

namespace performance {

CPerformanceDoc::CPerformanceDoc(const analyzer::BoardCapabilities& board) : board(board) {
    SetTitle("Performance");
}

void CPerformanceDoc::ApplySetup(const PerformanceSetup& edited) {
    const bool kindChanged = edited.chartKind != setup.chartKind;
    setup = edited;
    SetModified(true);
    UpdateAllViews(nullptr, kindChanged ? PerformanceHint::Full : PerformanceHint::Setup);
}

void CPerformanceDoc::SetChartKind(int kind) {
    setup.SetChartKind(kind);
    UpdateAllViews(nullptr, PerformanceHint::Full);
}

void CPerformanceDoc::ResetSetup() {
    setup.Reset();
    results.ClearResults();
}

ChartLook CPerformanceDoc::LookOf(int chartKind) {
    ChartLook look;
    const std::string name = PerformanceNames::ChartKindName(chartKind);
    look.title = platform::Format(
        "Performance - %s", chartKind >= 0 && chartKind < kChartKindCount ? name.c_str() : "Utilization");
    switch (chartKind) {
    case 1:
        look.scale.Set(0, 100, 11, "MB/s");
        break;
    case 2:
        look.scale.Set(0, 100, 11, "us");
        break;
    case 3:
        look.scale.Set(0, 100, 11, "Length");
        break;
    default:
        look.scale.Set(0, 10, 11, "%");
        break;
    }
    return look;
}

std::string CPerformanceDoc::ItemLabel(int item) const {
    if (item < 0 || item >= PerformanceSetup::kItems)
        return {};
    const PerformanceItem& it = setup.items[static_cast<std::size_t>(item)];
    if (!it.Measured())
        return {};
    std::string label = " ";
    const std::string type = PerformanceNames::TypeName(setup.chartKind, static_cast<int>(it.type));
    const std::string cycle = PerformanceNames::CycleName(board, static_cast<int>(it.cycle));
    label += type;
    if (!cycle.empty())
        label.append(" : ").append(cycle);
    return label;
}

std::int64_t CPerformanceDoc::FirstHeldReading() const {
    return std::max<std::int64_t>(0, results.ResultCount() - PerformanceResults::kRingSize);
}

} // namespace performance
