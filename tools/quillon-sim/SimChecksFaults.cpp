#include "SimChecksFaults.h"

#include "checks/BackplaneSignalList.h"
#include "checks/BackplaneWiring.h"
#include "sim/SimAnomalyDetection.h"
#include "sim/SimBackplane.h"
#include "sim/SimBoard.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace simtool {

namespace {

bool ParseChecks(const std::string& text, std::vector<int>& checks, std::string& error) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end || errno == ERANGE || value < 1 || value > 128) {
            error = "--violations takes check numbers from 1 to 128, not \"" + item + "\"";
            return false;
        }
        checks.push_back(static_cast<int>(value));
    }
    return true;
}

bool ApplyViolations(sim::SimBoard& board, const SimChecksFaults& faults, std::string& error) {
    double rate = 1;
    if (!faults.rate.empty()) {
        char* end = nullptr;
        rate = std::strtod(faults.rate.c_str(), &end);
        if (*end || !(rate > 0 && rate <= 10000)) {
            error = "--violation-rate takes violations a second, more than 0 and at most 10000";
            return false;
        }
    }
    if (faults.violations.empty()) {
        if (faults.rate.empty())
            return true;
        error = "--violation-rate needs --violations";
        return false;
    }
    std::vector<int> checks;
    if (!ParseChecks(faults.violations, checks, error))
        return false;
    auto* detection = board.Find<sim::SimAnomalyDetection>();
    if (!detection) {
        error = "the board has no anomaly detection";
        return false;
    }
    return detection->PlantViolations(checks, rate, error);
}

bool ApplyWiring(sim::SimBoard& board, const SimChecksFaults& faults, std::string& error) {
    if (faults.shorts.empty() && faults.open.empty())
        return true;
    const checks::BackplaneSignalList& list = checks::BackplaneSignalList::For(board.BusSetting().caps);
    std::vector<checks::BackplaneShort> shorts;
    sim::SimBackplane::Wiring wiring;
    if ((!faults.shorts.empty() && !checks::ParseBackplaneShorts(list, faults.shorts, shorts, error)) ||
        (!faults.open.empty() && !checks::ParseBackplaneOpen(list, faults.open, wiring.open, error)))
        return false;
    for (const checks::BackplaneShort& s : shorts)
        wiring.shorts.push_back({s.first, s.second, s.marginal, s.threshold});
    auto* backplane = board.Find<sim::SimBackplane>();
    if (!backplane) {
        error = "the board has no backplane test";
        return false;
    }
    backplane->SetWiring(wiring);
    return true;
}

} // namespace

bool ApplySimChecksFaults(sim::SimBoard& board, const SimChecksFaults& faults, std::string& error) {
    return ApplyViolations(board, faults, error) && ApplyWiring(board, faults, error);
}

} // namespace simtool
