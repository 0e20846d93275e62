// The simulated stimulus: its sequencer over the bus clocks (If, Occurs, Then with duration and wait,
// Else), the pattern it drives onto the bus, the status at 929, its stop, and its pace on the board's
// clock when nothing else runs the bus.

#include "platform/FakeClock.h"
#include "records/SampleRecord.h"
#include "sim/SimBoard.h"
#include "sim/SimStimulus.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using analyzer::BoardFunction;

// Event slots of the tests: sample bit 112 lies in the time stamp field, which the bus leaves 0, so an
// event that wants it 0 holds on every clock and one that wants it 1 never does.
constexpr int kAlways = 1;
constexpr int kNever = 2;

struct Entry {
    int stimulus = 0, condition = 15, thenGoto = 15, elseGoto = 0, occurs = 1, duration = 1, wait = 1;
};

class SimStimulusTest : public ::testing::Test {
protected:
    void SetUp() override { Make(sim::SimBoardConfig{}); }

    void Make(const sim::SimBoardConfig& config) {
        board = std::make_unique<sim::SimBoard>(config, &clock);
        stimulus = &board->Add<sim::SimStimulus>();
        std::array<std::uint8_t, 30> always{}, never{};
        always[2 * 14 + 1] = 0x01; // bit 112 cared for, wanted 0
        never[2 * 14] = never[2 * 14 + 1] = 0x01;
        for (int e = 0; e < 8; ++e)
            WriteEvent(e, e == kNever - 1 ? never : always);
        // S1 drives AD[7:0] (sample bits 0..7) to 0x5A.
        std::uint8_t pattern[30] = {0x5A, 0xFF};
        board->Memory().Write(930, pattern, sizeof pattern);
        taps = board->Bus().AddTap([this](const std::uint8_t* record, bool) { seen.push_back(record[0]); });
    }
    void WriteEvent(int e, const std::array<std::uint8_t, 30>& bytes) {
        board->Memory().Write(1600 + static_cast<std::uint32_t>(e) * 30, bytes.data(), bytes.size());
    }
    void Program(const std::vector<Entry>& entries) {
        std::vector<std::uint8_t> block(80, 0);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            block[i * 5] = static_cast<std::uint8_t>(e.stimulus << 4 | e.condition);
            block[i * 5 + 1] = static_cast<std::uint8_t>(e.elseGoto << 4 | e.thenGoto);
            block[i * 5 + 2] = static_cast<std::uint8_t>(e.occurs & 0xFF);
            block[i * 5 + 3] = static_cast<std::uint8_t>(e.duration);
            block[i * 5 + 4] = static_cast<std::uint8_t>(e.wait);
        }
        board->Memory().Write(1410, block.data(), block.size());
        auto guard = board->Lock();
        stimulus->Run(BoardFunction::StartStimulus);
    }
    // Runs `n` clocks as another function would.
    void Clocks(int n) {
        auto guard = board->Lock();
        std::uint8_t record[records::kSampleBytes];
        for (int i = 0; i < n; ++i)
            board->Bus().NextClock(record);
    }
    std::uint8_t Status() {
        auto guard = board->Lock();
        stimulus->BeforeRead(929, 1);
        return board->Memory().At(929);
    }

    platform::FakeClock clock;
    std::unique_ptr<sim::SimBoard> board;
    sim::SimStimulus* stimulus = nullptr;
    int taps = 0;
    std::vector<std::uint8_t> seen; // AD[7:0] of every clock
};

TEST_F(SimStimulusTest, ThenDrivesThePatternForTheDurationWaitsAndGoesOn) {
    // SL1 counts three clocks of an event that always holds, drives S1 for four clocks, waits two, and
    // goes to SL2, which stops on its first clock.
    Program({{1, kAlways, 1, 0, 3, 4, 2}, {0, 15, 15}});
    Clocks(3);
    EXPECT_EQ(stimulus->CurrentLevel(), 0);
    Clocks(4);
    EXPECT_EQ(std::vector<std::uint8_t>(seen.begin() + 3, seen.end()), std::vector<std::uint8_t>(4, 0x5A));
    EXPECT_EQ(Status(), 0x80);
    Clocks(2);
    EXPECT_EQ(Status(), 0x81); // SL2 entered after the wait
    Clocks(3);
    EXPECT_EQ(Status(), 0x0F);
    EXPECT_FALSE(stimulus->Running());
    // The lines were released: the generated traffic alone from then on.
    Clocks(200);
    int driven = 0;
    for (std::size_t i = 7; i < seen.size(); ++i)
        driven += seen[i] == 0x5A;
    EXPECT_LT(driven, 20);
}

TEST_F(SimStimulusTest, ElseTakesTheLevelWhenTheEventDoesNotHold) {
    struct Case {
        const char* what;
        std::vector<Entry> program;
        int clocks;
        std::uint8_t status;
    };
    const Case cases[] = {
        {"else to SL3", {{0, kNever, 15, 2}, {}, {0, 0, 15, 2}}, 5, 0x82},
        {"else to itself waits", {{0, kNever, 15, 0}}, 50, 0x80},
        {"None never holds", {{0, 0, 15, 0}}, 50, 0x80},
        {"else to STOP", {{0, kNever, 1, 15}}, 1, 0x0F},
        {"occurs 256 is sent as 0", {{0, kAlways, 15, 0, 256}}, 255, 0x80},
        {"the 256th clock stops", {{0, kAlways, 15, 0, 256}}, 258, 0x0F},
    };
    for (const Case& c : cases) {
        Program(c.program);
        Clocks(c.clocks);
        EXPECT_EQ(Status(), c.status) << c.what;
    }
}

TEST_F(SimStimulusTest, KestrelHasFourEvents) {
    Make(sim::SimBoardConfig::ForModel("Kestrel"));
    Program({{0, 5, 15, 1}, {0, 0, 15, 1}}); // E5 always matches, but the board has no E5
    Clocks(1);
    EXPECT_EQ(Status(), 0x81);
}

TEST_F(SimStimulusTest, StopReleasesTheLinesAndClearsTheRunningBit) {
    Program({{1, kAlways, 15, 0, 1, 255, 1}});
    Clocks(5);
    ASSERT_EQ(seen.back(), 0x5A);
    {
        auto guard = board->Lock();
        stimulus->Run(BoardFunction::StopStimulus);
    }
    EXPECT_EQ(Status() & 0x80, 0);
    seen.clear();
    Clocks(100);
    int driven = 0;
    for (std::uint8_t ad : seen)
        driven += ad == 0x5A;
    EXPECT_LT(driven, 20);
}

TEST_F(SimStimulusTest, RunsTheBusItselfOnlyWhenNothingElseDoes) {
    stimulus->SetClocksPerSecond(1000);
    Program({{0, 0, 15, 0}}); // waits for ever
    const std::uint64_t start = board->Bus().Clocks();
    clock.AdvanceMs(100);
    Status();
    EXPECT_EQ(board->Bus().Clocks() - start, 100u);
    // A capture ran the bus since: the stimulus followed its clocks and adds none.
    clock.AdvanceMs(100);
    Clocks(7);
    Status();
    EXPECT_EQ(board->Bus().Clocks() - start, 107u);
    clock.AdvanceMs(10);
    Status();
    EXPECT_EQ(board->Bus().Clocks() - start, 117u);
}

} // namespace
