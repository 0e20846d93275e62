#pragma once

#include "records/SampleRecord.h"
#include "sequencer/EventMatcher.h"
#include "sim/SimFunction.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

class ParamMemory;
class SimBoard;

// The stimulus program as the host wrote it: the eight event patterns at 1600, the sixteen 30-byte
// pattern slots at 930 (value bytes the levels to drive, care bytes the bits to drive) and the fifteen
// 5-byte level entries at 1410.
struct SimStimulusProgram {
    static constexpr std::uint32_t kEventAddress = 1600;
    static constexpr std::uint32_t kPatternAddress = 930;
    static constexpr std::uint32_t kLevelAddress = 1410;
    static constexpr int kLevels = 15;
    static constexpr int kStop = 15;

    struct Level {
        int stimulus = 0;  // 0 none, n drives pattern Sn
        int condition = 0; // 0 None, 1..8 an event, 15 All
        int thenGoto = 0;  // 15 STOP
        int elseGoto = 0;
        int occurs = 1; // 1..256
        int duration = 1;
        int wait = 1;
    };

    std::array<std::array<std::uint8_t, 30>, 8> events{};
    std::array<std::array<std::uint8_t, 30>, 16> patterns{};
    std::array<Level, kLevels> levels{};

    static SimStimulusProgram Read(const ParamMemory& memory);
};

// Makes a simulated board run stimulus programs. On the start function it reads the program and runs
// its sequencer over the bus traffic, one bus clock at a time: in the current level it counts the
// clocks on which the level's event holds and, once the Occurs count is reached, drives the level's
// pattern onto the masked lines for the Then duration, leaves the lines alone for the Then wait, and
// enters the Then level; on a clock where the event does not hold it enters the Else level instead.
// Entering a level starts its count afresh; entering STOP ends the program and releases the lines.
//
// The stimulus watches every clock the bus runs, whoever runs it, so that a capture running at the same
// time records what it drives. When nothing else has run the bus since the host last looked, it runs the
// bus itself at its own pace on the board's clock. The status byte at 929 has bit 7 set while the
// program runs and the level it is in (0-based, 15 after STOP) in its low half.
class SimStimulus : public SimFunction {
public:
    static constexpr std::uint32_t kStatusAddress = 929;

    explicit SimStimulus(SimBoard& board);
    ~SimStimulus() override;

    std::vector<analyzer::BoardFunction> Codes() const override;
    std::vector<SimRegion> Regions() const override;
    void Run(analyzer::BoardFunction code) override;
    void BeforeRead(std::uint32_t address, std::uint32_t count) override;

    // Bus clocks per second of the board's clock when the stimulus runs the bus itself.
    void SetClocksPerSecond(double rate);

    // For tests and tools; each takes the board's lock.
    bool Running() const;
    int CurrentLevel() const;
    // Brings the program up to the clock's time now, as a status read does.
    void Advance();

private:
    enum class Phase { Watching, Driving, Waiting };

    void Start();
    void Stop();
    void CatchUp();
    void Clock(const std::uint8_t* record);
    bool EventHolds(int condition, const std::uint8_t* record) const;
    void Fire(const SimStimulusProgram::Level& level);
    void Enter(int level);
    void WriteStatus();

    SimBoard& board;
    int tap = 0;
    SimStimulusProgram program;
    int eventCount = 8;
    std::array<sequencer::EventMatcher, 8> events; // the program's event patterns, with the comparators
    bool running = false;
    bool selfRunning = false; // the bus is being run by the stimulus itself
    bool othersRan = false;   // something else ran the bus since the last catch-up
    int level = 0;
    int occurrences = 0;
    Phase phase = Phase::Watching;
    int remaining = 0;
    int nextLevel = 0;
    double clocksPerSecond = 1000;
    std::int64_t lastMs = 0;
    double carry = 0;
};

} // namespace sim
