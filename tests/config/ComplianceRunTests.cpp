#include "config/CComplianceDoc.h"
#include "config/ComplianceRun.h"
#include "link/LinkFixture.h"
#include "support/CallbackFunction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using config::InstructionAnswer;

// A board whose compliance tests end with the status the test sets; what the host sent is kept.
class ComplianceRunTest : public linktest::LinkFixture {
protected:
    ComplianceRunTest() : dir(fs::temp_directory_path() / ("quillon-run-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
        std::ofstream(dir / "ComplianceChecklist.txt") << "[Header Tests]\n"
                                                          "CS1. Vendor ID is valid\n"
                                                          "<Remove the device and press Continue>\n"
                                                          "CS2. Device ID is valid\n";
    }
    ~ComplianceRunTest() override { fs::remove_all(dir); }

    void SetUp() override {
        MakeFakeClockLink();
        ConnectPacket({}, &fakeClock);
        testsupport::CallbackFunction::Callbacks callbacks;
        callbacks.codes = {analyzer::BoardFunction::StartComplianceTest,
                           analyzer::BoardFunction::StopComplianceTest};
        callbacks.regions = {{1516, 1}, {1517, 1}};
        callbacks.run = [this](analyzer::BoardFunction code) {
            if (code == analyzer::BoardFunction::StopComplianceTest) {
                ++stops;
                return;
            }
            const auto id = board->Memory().Read(1518, 4);
            ids.push_back(std::string(id.begin(), id.begin() + 3) + "/" + std::to_string(id[3]));
        };
        callbacks.afterWrite = [this](std::uint32_t at, std::uint32_t) {
            if (at == 1516)
                controls.push_back(board->Memory().At(1516));
        };
        callbacks.beforeRead = [this](std::uint32_t, std::uint32_t) {
            board->Memory().Set(1517, statuses.empty() ? 0x80 : statuses.front());
            if (!statuses.empty())
                statuses.erase(statuses.begin());
        };
        board->Add<testsupport::CallbackFunction>(std::move(callbacks));
        doc = std::make_unique<config::CComplianceDoc>(platform::DataFolders(dir, {}, {}));
    }

    std::unique_ptr<config::ComplianceRun> MakeRun(InstructionAnswer answer = InstructionAnswer::Continue) {
        config::ComplianceRunHost host;
        host.askInstruction = [this, answer](const std::string& text) {
            instructions.push_back(text);
            return answer;
        };
        host.setIndicator = [this](config::RunIndicator value) { indicators.push_back(value); };
        return std::make_unique<config::ComplianceRun>(*link, messages, *doc, host);
    }
    void TickUntilDone(config::ComplianceRun& run) {
        for (int i = 0; i < 50 && run.Running() && run.TimerOn(); ++i)
            run.Tick();
    }
    std::vector<std::string> ResultTexts(const config::ComplianceRun& run) const {
        std::vector<std::string> texts;
        for (const auto& line : run.Lines())
            texts.push_back(line.Label() + " " + line.ResultText());
        return texts;
    }

    fs::path dir;
    std::unique_ptr<config::CComplianceDoc> doc;
    std::vector<std::uint8_t> statuses;
    std::vector<std::string> ids;
    std::vector<int> controls;
    std::vector<std::string> instructions;
    std::vector<config::RunIndicator> indicators;
    int stops = 0;
};

TEST_F(ComplianceRunTest, PassedAndFailedWithItsCodeOneAfterTheOther) {
    statuses = {0x80, 0x01, 0x2A};
    auto run = MakeRun();
    ASSERT_TRUE(run->Go(true, false));
    TickUntilDone(*run);
    EXPECT_FALSE(run->Running());
    EXPECT_EQ(ids, (std::vector<std::string>{"CS /1", "CS /2"}));
    // CS1 has an instruction: 1 before its start, 3 after Continue; CS2 has none.
    EXPECT_EQ(controls, (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(instructions, std::vector<std::string>{"Remove the device and press Continue"});
    EXPECT_EQ(ResultTexts(*run), (std::vector<std::string>{"CS1. Passed ", "CS2. Failed(5) "}));
    ASSERT_EQ(doc->Results().size(), 2u);
    EXPECT_TRUE(doc->Results()[1].Alarming());
    EXPECT_EQ(stops, 1); // only the stop sequence at the end
    EXPECT_EQ(indicators,
              (std::vector<config::RunIndicator>{config::RunIndicator::Testing, config::RunIndicator::Idle}));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{});
}

TEST_F(ComplianceRunTest, AnUnknownStatusEndsTheRun) {
    statuses = {0x00};
    auto run = MakeRun();
    ASSERT_TRUE(run->Go(true, false));
    TickUntilDone(*run);
    EXPECT_FALSE(run->Running());
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Unknown test status from analyzer."});
    EXPECT_EQ(ResultTexts(*run), std::vector<std::string>{"CS1. "});
    EXPECT_TRUE(doc->Results().empty());
}

TEST_F(ComplianceRunTest, SkipMarksTheTestAndGoesOn) {
    statuses = {0x01};
    auto run = MakeRun(InstructionAnswer::Skip);
    ASSERT_TRUE(run->Go(true, false));
    TickUntilDone(*run);
    EXPECT_EQ(ResultTexts(*run), (std::vector<std::string>{"CS1. Skipped ", "CS2. Passed "}));
    EXPECT_EQ(controls, (std::vector<int>{1, 5, 0}));
    EXPECT_EQ(stops, 2); // the skipped test's stop, and the stop sequence
}

TEST_F(ComplianceRunTest, StopEndsTheRunAndLeavesTheLineWithoutAResult) {
    auto run = MakeRun(InstructionAnswer::Stop);
    ASSERT_TRUE(run->Go(true, false));
    EXPECT_FALSE(run->Running());
    EXPECT_EQ(ResultTexts(*run), std::vector<std::string>{"CS1. "});
    EXPECT_EQ(controls, std::vector<int>{1}); // Stop sends no control
    EXPECT_EQ(stops, 1);
}

TEST_F(ComplianceRunTest, GoNeedsAFoundDeviceAndACheckedTest) {
    auto run = MakeRun();
    EXPECT_FALSE(run->Go(false, false));
    EXPECT_FALSE(run->Go(false, true));
    doc->SetAllFlags(false);
    EXPECT_FALSE(run->Go(true, false));
    EXPECT_EQ(
        messages.Messages(),
        (std::vector<std::string>{"No device was found - select Find.", "Select Find before starting test.",
                                  "One or more tests must be selected to execute."}));
    EXPECT_TRUE(ids.empty());
}

TEST_F(ComplianceRunTest, WithoutAnAnalyzerEveryTestPasses) {
    link->EnterDemoMode();
    messages.Clear();
    auto run = MakeRun();
    ASSERT_TRUE(run->Go(true, false));
    TickUntilDone(*run);
    EXPECT_EQ(ResultTexts(*run), (std::vector<std::string>{"CS1. Passed ", "CS2. Passed "}));
    EXPECT_EQ(doc->Results()[1].failureCode, 0);
}

} // namespace
