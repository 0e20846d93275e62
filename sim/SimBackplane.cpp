#include "sim/SimBackplane.h"

#include "sim/SimBoard.h"

#include <algorithm>
#include <array>

namespace sim {

using analyzer::BoardFunction;

namespace {

// How keenly each sensitivity value senses: low, then normal, then high.
int Keenness(int sensitivity) {
    switch (sensitivity) {
    case 1:
        return 2;
    case 2:
        return 0;
    default:
        return 1;
    }
}

} // namespace

SimBackplane::SimBackplane(SimBoard& board) : board(board) {}

std::vector<BoardFunction> SimBackplane::Codes() const {
    return {BoardFunction::StartBackplaneTest, BoardFunction::StopBackplaneTest};
}

std::vector<SimRegion> SimBackplane::Regions() const {
    return {{kStatusAddress, 1}, {kBlockAddress, kBlockBytes}};
}

void SimBackplane::SetWiring(const Wiring& value) {
    auto guard = board.Lock();
    wiring = value;
}

void SimBackplane::SetSignalTimeMs(std::int64_t ms) {
    auto guard = board.Lock();
    signalMs = ms;
}

int SimBackplane::Tests() const {
    auto guard = board.Lock();
    return tests;
}

void SimBackplane::Run(BoardFunction code) {
    ParamMemory& memory = board.Memory();
    if (code == BoardFunction::StopBackplaneTest) {
        busy = false;
        memory.Set(kStatusAddress, 0);
        return;
    }
    if (code != BoardFunction::StartBackplaneTest)
        return;
    ++tests;
    busy = true;
    doneAtMs = board.Clock().NowMs() + signalMs;
    memory.Set(kStatusAddress, kBusy);
    for (std::uint32_t pair = 0; pair < kBlockBytes / 2; ++pair)
        memory.Set(kBlockAddress + 2 * pair, 0);
}

bool SimBackplane::Conducts(const Short& s, int sensitivity) const {
    return !s.marginal || Keenness(sensitivity) >= Keenness(s.threshold);
}

void SimBackplane::Finish() {
    ParamMemory& memory = board.Memory();
    const int sensitivity = memory.At(kSensitivityAddress);
    std::array<bool, kLines> open{}, reached{};
    for (int line : wiring.open)
        if (line >= 0 && line < kLines)
            open[static_cast<std::size_t>(line)] = true;
    std::vector<int> frontier;
    for (int line = 0; line < kLines; ++line) {
        const std::uint8_t drive = memory.At(kBlockAddress + static_cast<std::uint32_t>(line / 8 * 2 + 1));
        if ((drive >> (line % 8) & 1) && !open[static_cast<std::size_t>(line)]) {
            reached[static_cast<std::size_t>(line)] = true;
            frontier.push_back(line);
        }
    }
    // Every line a driven line reaches through the shorts that conduct at this sensitivity.
    while (!frontier.empty()) {
        const int line = frontier.back();
        frontier.pop_back();
        for (const Short& s : wiring.shorts) {
            if (!Conducts(s, sensitivity) || (s.first != line && s.second != line))
                continue;
            const int other = s.first == line ? s.second : s.first;
            if (other < 0 || other >= kLines || open[static_cast<std::size_t>(other)] ||
                reached[static_cast<std::size_t>(other)])
                continue;
            reached[static_cast<std::size_t>(other)] = true;
            frontier.push_back(other);
        }
    }
    for (std::uint32_t pair = 0; pair < kBlockBytes / 2; ++pair) {
        std::uint8_t sensed = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (reached[pair * 8 + static_cast<std::uint32_t>(bit)])
                sensed = static_cast<std::uint8_t>(sensed | 1u << bit);
        memory.Set(kBlockAddress + 2 * pair, sensed);
    }
    busy = false;
    memory.Set(kStatusAddress, 0);
}

void SimBackplane::BeforeRead(std::uint32_t, std::uint32_t) {
    if (busy && board.Clock().NowMs() >= doneAtMs)
        Finish();
}

} // namespace sim
