#include "sim/SimStimulus.h"

#include "signals/BusKind.h"
#include "sim/SimBoard.h"

#include <algorithm>

namespace sim {

namespace {

using analyzer::BoardFunction;

// More clocks than this in one catch-up would only keep the board from answering.
constexpr double kMaxCatchUp = 1 << 16;

} // namespace

SimStimulusProgram SimStimulusProgram::Read(const ParamMemory& memory) {
    SimStimulusProgram program;
    for (std::size_t e = 0; e < program.events.size(); ++e)
        memory.Read(kEventAddress + static_cast<std::uint32_t>(e * 30), program.events[e].data(), 30);
    for (std::size_t p = 0; p < program.patterns.size(); ++p)
        memory.Read(kPatternAddress + static_cast<std::uint32_t>(p * 30), program.patterns[p].data(), 30);
    for (int i = 0; i < kLevels; ++i) {
        std::uint8_t entry[5];
        memory.Read(kLevelAddress + static_cast<std::uint32_t>(i * 5), entry, 5);
        Level& level = program.levels[static_cast<std::size_t>(i)];
        level.stimulus = entry[0] >> 4;
        level.condition = entry[0] & 0x0F;
        level.elseGoto = entry[1] >> 4;
        level.thenGoto = entry[1] & 0x0F;
        level.occurs = entry[2] == 0 ? 256 : entry[2];
        level.duration = std::max<int>(1, entry[3]);
        level.wait = std::max<int>(1, entry[4]);
    }
    return program;
}

SimStimulus::SimStimulus(SimBoard& owner) : board(owner) {
    tap = board.Bus().AddTap([this](const std::uint8_t* record, bool) {
        if (!running)
            return;
        if (!selfRunning)
            othersRan = true;
        Clock(record);
    });
    WriteStatus();
}

SimStimulus::~SimStimulus() {
    board.Bus().RemoveTap(tap);
}

std::vector<BoardFunction> SimStimulus::Codes() const {
    return {BoardFunction::StartStimulus, BoardFunction::StopStimulus};
}

std::vector<SimRegion> SimStimulus::Regions() const {
    return {{kStatusAddress, 1}};
}

void SimStimulus::Run(BoardFunction code) {
    if (code == BoardFunction::StartStimulus)
        Start();
    else if (code == BoardFunction::StopStimulus)
        Stop();
}

void SimStimulus::BeforeRead(std::uint32_t, std::uint32_t) {
    CatchUp();
    WriteStatus();
}

void SimStimulus::SetClocksPerSecond(double rate) {
    auto guard = board.Lock();
    clocksPerSecond = rate;
}

bool SimStimulus::Running() const {
    auto guard = board.Lock();
    return running;
}

int SimStimulus::CurrentLevel() const {
    auto guard = board.Lock();
    return level;
}

void SimStimulus::Advance() {
    auto guard = board.Lock();
    CatchUp();
    WriteStatus();
}

void SimStimulus::Start() {
    program = SimStimulusProgram::Read(board.Memory());
    const SimBusSetting setting = board.BusSetting();
    eventCount = setting.caps.IsKestrel() ? 4 : 8;
    const auto comparators = sequencer::ComparatorsOf(signals::BusKindOf(setting.caps));
    for (std::size_t e = 0; e < events.size(); ++e)
        events[e] = sequencer::EventMatcher(program.events[e], comparators);
    board.Bus().Release();
    running = true;
    othersRan = false;
    lastMs = board.Clock().NowMs();
    carry = 0;
    Enter(0);
    WriteStatus();
}

void SimStimulus::Stop() {
    if (running)
        board.Bus().Release();
    running = false;
    WriteStatus();
}

void SimStimulus::CatchUp() {
    if (!running)
        return;
    const std::int64_t now = board.Clock().NowMs();
    const double due = static_cast<double>(now - lastMs) * clocksPerSecond / 1000.0 + carry;
    lastMs = now;
    if (othersRan) {
        // Another function runs the bus (a capture): the program has followed its clocks.
        othersRan = false;
        carry = 0;
        return;
    }
    const double clocks = std::min(due, kMaxCatchUp);
    const auto n = static_cast<std::int64_t>(clocks);
    carry = due < kMaxCatchUp ? due - static_cast<double>(n) : 0;
    std::uint8_t record[records::kSampleBytes];
    selfRunning = true;
    for (std::int64_t i = 0; i < n && running; ++i)
        board.Bus().NextClock(record);
    selfRunning = false;
}

bool SimStimulus::EventHolds(int condition, const std::uint8_t* record) const {
    if (condition == 15)
        return true;
    if (condition < 1 || condition > eventCount)
        return false;
    return events[static_cast<std::size_t>(condition - 1)].Matches(record);
}

void SimStimulus::Clock(const std::uint8_t* record) {
    switch (phase) {
    case Phase::Watching: {
        const SimStimulusProgram::Level& entry = program.levels[static_cast<std::size_t>(level)];
        if (!EventHolds(entry.condition, record)) {
            if (entry.elseGoto != level)
                Enter(entry.elseGoto);
            return;
        }
        if (++occurrences >= entry.occurs)
            Fire(entry);
        return;
    }
    case Phase::Driving:
        // This clock carried the pattern; the lines go back once the duration has passed.
        if (--remaining > 0)
            return;
        board.Bus().Release();
        phase = Phase::Waiting;
        remaining = program.levels[static_cast<std::size_t>(level)].wait;
        return;
    case Phase::Waiting:
        if (--remaining <= 0)
            Enter(nextLevel);
        return;
    }
}

void SimStimulus::Fire(const SimStimulusProgram::Level& entry) {
    nextLevel = entry.thenGoto;
    phase = Phase::Driving;
    remaining = entry.duration;
    if (entry.stimulus < 1)
        return;
    // Pattern slot k holds the value and care bytes of sample bits 8k..8k+7.
    const auto& pattern = program.patterns[static_cast<std::size_t>(entry.stimulus - 1)];
    SimBus::Record mask{};
    SimBus::Record levels{};
    for (int k = 0; k < 15; ++k) {
        levels[static_cast<std::size_t>(k)] = pattern[static_cast<std::size_t>(2 * k)];
        mask[static_cast<std::size_t>(k)] = pattern[static_cast<std::size_t>(2 * k + 1)];
    }
    board.Bus().Drive(mask, levels);
}

void SimStimulus::Enter(int next) {
    occurrences = 0;
    phase = Phase::Watching;
    if (next >= SimStimulusProgram::kStop) {
        level = SimStimulusProgram::kStop;
        running = false;
        board.Bus().Release();
        return;
    }
    level = next;
}

void SimStimulus::WriteStatus() {
    const int low = level & 0x0F;
    board.Memory().Set(kStatusAddress, static_cast<std::uint8_t>((running ? 0x80 : 0) | low));
}

} // namespace sim
