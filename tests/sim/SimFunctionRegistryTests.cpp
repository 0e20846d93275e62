// The simulated board's registry of functions, driven through the link: functions added side by side
// each answer only their own codes and hear only about their own parameter memory, and a code can have
// one answer only.

#include "link/LinkFixture.h"
#include "sim/SimFunction.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using F = analyzer::BoardFunction;
using linktest::Id;

// A function that records what the board told it and, before each read of its status byte, writes how
// many times it was run there.
class RecordingFunction : public sim::SimFunction {
public:
    RecordingFunction(sim::SimBoard& board, std::vector<F> codes, std::vector<sim::SimRegion> regions,
                      std::uint32_t statusAddress)
        : board(board), codes(std::move(codes)), regions(std::move(regions)), statusAddress(statusAddress) {}

    std::vector<F> Codes() const override { return codes; }
    std::vector<sim::SimRegion> Regions() const override { return regions; }
    void Run(F code) override { log.push_back("run " + std::to_string(analyzer::Code(code))); }
    void BeforeRead(std::uint32_t address, std::uint32_t count) override {
        log.push_back("read " + std::to_string(address) + " " + std::to_string(count));
        board.Memory().Set(statusAddress, static_cast<std::uint8_t>(Runs()));
    }
    void AfterWrite(std::uint32_t address, std::uint32_t count) override {
        log.push_back("wrote " + std::to_string(address) + " " + std::to_string(count) + " = " +
                      std::to_string(board.Memory().At(address)));
    }

    std::vector<std::string> Log() const {
        auto guard = board.Lock();
        return log;
    }

private:
    int Runs() const {
        int runs = 0;
        for (const std::string& line : log)
            runs += line.rfind("run ", 0) == 0;
        return runs;
    }

    sim::SimBoard& board;
    std::vector<F> codes;
    std::vector<sim::SimRegion> regions;
    std::uint32_t statusAddress;
    std::vector<std::string> log;
};

class SimFunctionRegistryTest : public linktest::LinkFixture {
protected:
    using Strings = std::vector<std::string>;

    void SetUp() override {
        LinkFixture::SetUp();
        ConnectPacket();
        // As a performance measure and an anomaly detector would sit: their start and stop codes, and
        // the setup and result addresses of each.
        measure = &board->Add<RecordingFunction>(std::vector<F>{F::StartPerformance, F::StopPerformance},
                                                 std::vector<sim::SimRegion>{{499, 241}, {748, 32}}, 748);
        detector =
            &board->Add<RecordingFunction>(std::vector<F>{F::StartAnomalyDetection, F::StopAnomalyDetection},
                                           std::vector<sim::SimRegion>{{1532, 16}, {1548, 1}}, 1548);
    }

    std::uint8_t ReadByte(std::uint32_t address) {
        std::uint8_t value = 0xEE;
        EXPECT_EQ(Read(Id::ReadBlock, address, 1, std::span(&value, 1))->status, analyzer::kSuccess);
        return value;
    }

    RecordingFunction* measure = nullptr;
    RecordingFunction* detector = nullptr;
};

TEST_F(SimFunctionRegistryTest, FunctionsSideBySideHearOnlyTheirOwnCodesAndMemory) {
    ASSERT_EQ(Run(Id::StartPerformance)->status, analyzer::kSuccess);      // function 15
    ASSERT_EQ(Run(Id::StartAnomalyDetection)->status, analyzer::kSuccess); // function 17
    ASSERT_EQ(Run(Id::StopPerformance)->status, analyzer::kSuccess);       // function 16
    std::vector<std::uint8_t> checklist(16, 0);
    checklist[0] = 0x5A;
    ASSERT_EQ(Write(Id::WriteAnomalyChecklist, 0, 0, checklist)->status, analyzer::kSuccess);

    // Each status byte is the owner's own, brought up to date just before the host reads it.
    EXPECT_EQ(ReadByte(748), 2);
    EXPECT_EQ(ReadByte(1548), 1);
    // Memory nobody owns is read without telling anyone.
    EXPECT_EQ(ReadByte(0), 'O'); // the board record's model name

    EXPECT_EQ(measure->Log(), (Strings{"run 15", "run 16", "read 748 1"}));
    EXPECT_EQ(detector->Log(), (Strings{"run 17", "wrote 1532 16 = 90", "read 1548 1"}));
}

TEST_F(SimFunctionRegistryTest, EveryOwnerOfAnOverlappingRangeIsToldInTheOrderAdded) {
    // A watcher of the measure's result range, as a test might add to look over a function's shoulder.
    auto& watcher =
        board->Add<RecordingFunction>(std::vector<F>{}, std::vector<sim::SimRegion>{{760, 4}}, 2000);
    std::uint8_t counters[32] = {};
    ASSERT_EQ(Read(Id::ReadBlock, 748, 32, counters)->status, analyzer::kSuccess);
    ASSERT_EQ(Read(Id::ReadBlock, 764, 4, counters)->status, analyzer::kSuccess); // past the watcher's range
    EXPECT_EQ(measure->Log(), (Strings{"read 748 32", "read 764 4"}));
    EXPECT_EQ(watcher.Log(), (Strings{"read 748 32"}));
}

TEST_F(SimFunctionRegistryTest, ACodeHasOneAnswerAndTheProtocolsOwnCodesNone) {
    struct Case {
        F code;
        const char* why;
    } cases[] = {{F::StartPerformance, "the measure answers it"},
                 {F::ReadBlock, "read memory"},
                 {F::WriteBlock, "write memory"},
                 {F::ReadTargetMemory, "read target memory"},
                 {F::WriteTargetMemory, "write target"},
                 {F::ApplyBaudRate, "baud rate"},
                 {F::LoadFirmwareRecord, "firmware record"}};
    for (const Case& c : cases) {
        EXPECT_THROW(
            board->Add<RecordingFunction>(std::vector<F>{c.code}, std::vector<sim::SimRegion>{}, 2000),
            std::logic_error)
            << c.why;
    }
    // A refused function leaves nothing behind: the code still reaches its first owner only.
    ASSERT_EQ(Run(Id::StartPerformance)->status, analyzer::kSuccess);
    EXPECT_EQ(measure->Log(), (Strings{"run 15"}));
}

} // namespace
