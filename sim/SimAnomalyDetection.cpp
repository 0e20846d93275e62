#include "sim/SimAnomalyDetection.h"

#include "sim/SimBoard.h"

#include <algorithm>
#include <sstream>

namespace sim {

using analyzer::BoardFunction;

SimAnomalyDetection::SimAnomalyDetection(SimBoard& board) : board(board) {}

std::vector<BoardFunction> SimAnomalyDetection::Codes() const {
    return {BoardFunction::StartAnomalyDetection, BoardFunction::StopAnomalyDetection};
}

std::vector<SimRegion> SimAnomalyDetection::Regions() const {
    return {{kResultAddress, 1}};
}

void SimAnomalyDetection::Run(BoardFunction code) {
    if (code == BoardFunction::StartAnomalyDetection)
        Start();
    else if (code == BoardFunction::StopAnomalyDetection)
        Stop();
}

bool SimAnomalyDetection::PlantViolations(const std::vector<int>& checks, double rate, std::string& error) {
    auto guard = board.Lock();
    const auto probe = SimProtocolChecker::For(board.BusSetting().Traffic().kind);
    const std::vector<int> possible = probe->Plantable();
    for (int check : checks)
        if (std::find(possible.begin(), possible.end(), check) == possible.end()) {
            std::ostringstream text;
            text << "the simulated board cannot plant a violation of check " << check << " on its bus";
            for (std::size_t i = 0; i < possible.size(); ++i)
                text << (i == 0 ? " (it can plant " : ",") << possible[i];
            if (!possible.empty())
                text << ")";
            error = text.str();
            return false;
        }
    plant = checks;
    perSecond = rate;
    return true;
}

bool SimAnomalyDetection::Running() const {
    auto guard = board.Lock();
    return running;
}

int SimAnomalyDetection::Planted(int check) const {
    auto guard = board.Lock();
    const auto at = planted.find(check);
    return at == planted.end() ? 0 : at->second;
}

bool SimAnomalyDetection::Enabled(int check) const {
    const int k = check - 1;
    if (k < 0 || k >= static_cast<int>(kChecklistBytes * 8))
        return false;
    return (board.Memory().At(kChecklistAddress + static_cast<std::uint32_t>(k / 8)) >> (k % 8) & 1) == 0;
}

void SimAnomalyDetection::Start() {
    Stop();
    checker = SimProtocolChecker::For(board.BusSetting().Traffic().kind);
    tap = board.Bus().AddTap([this](const std::uint8_t* record, bool) {
        found.clear();
        checker->Look(record, found);
        for (int check : found)
            if (Enabled(check) && std::find(waiting.begin(), waiting.end(), check) == waiting.end())
                waiting.push_back(check);
    });
    running = true;
    lastMs = board.Clock().NowMs();
    nextPlantMs = perSecond > 0 ? static_cast<double>(lastMs) + 1000.0 / perSecond : 0;
    nextPlant = 0;
    planted.clear();
    waiting.clear();
    board.Memory().Set(kResultAddress, 0);
}

void SimAnomalyDetection::Stop() {
    if (!running)
        return;
    board.Bus().RemoveTap(tap);
    running = false;
    waiting.clear();
}

void SimAnomalyDetection::AdvanceTo(std::int64_t nowMs) {
    if (!running || nowMs <= lastMs)
        return;
    const std::int64_t from = std::max(lastMs, nowMs - kMaxCatchUpMs);
    SimBus& bus = board.Bus();
    SimBus::Record record{};
    for (std::int64_t t = from; t < nowMs; ++t) {
        while (!plant.empty() && perSecond > 0 && static_cast<double>(t) >= nextPlantMs) {
            const int check = plant[nextPlant++ % plant.size()];
            const std::vector<SimBus::Clock> cycle = checker->Violation(check);
            if (!cycle.empty()) {
                bus.Inject(cycle);
                ++planted[check];
            }
            nextPlantMs = std::max(nextPlantMs + 1000.0 / perSecond, static_cast<double>(from));
        }
        for (int c = 0; c < kClocksPerMs; ++c)
            bus.NextClock(record.data());
    }
    lastMs = nowMs;
}

void SimAnomalyDetection::BeforeRead(std::uint32_t, std::uint32_t) {
    AdvanceTo(board.Clock().NowMs());
    std::uint8_t result = 0;
    if (!waiting.empty()) {
        result = static_cast<std::uint8_t>(waiting.front());
        waiting.pop_front();
    }
    board.Memory().Set(kResultAddress, result);
}

} // namespace sim
