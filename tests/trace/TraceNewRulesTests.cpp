// The File New rules of the trace type: one live document with one view of each kind, and the stored
// captures of demo mode.

#include "platform/DataFolders.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceNewRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using trace::TraceViewKind;

// Calls the File New rule with hand-set inputs. State, context and the opened list last through
// one test, so several Run calls in a row act as a sequence of user requests.
class TraceNewTest : public ::testing::Test {
protected:
    trace::TraceNewAction Run(TraceViewKind kind) {
        // The opener touches no file: it notes the path and answers with fileExists. It is
        // installed anew on each run, so a test may replace or change context freely beforehand.
        context.openTraceFile = [this](const std::string& path) {
            opened.push_back(path);
            return fileExists;
        };
        return trace::NewTraceView(state, kind, context);
    }
    trace::TraceNewState state;
    trace::TraceNewContext context{false, false, false, platform::DataFolders("/work/dir", {}, {}), {}};
    std::vector<std::string> opened;
    bool fileExists = true;
};

TEST_F(TraceNewTest, DemoModeOpensTheStoredCaptureOfTheKind) {
    context.demoMode = true;
    EXPECT_EQ(Run(TraceViewKind::State), trace::TraceNewAction::OpenedDemoFile);
    EXPECT_EQ(Run(TraceViewKind::Waveform), trace::TraceNewAction::OpenedDemoFile);
    EXPECT_EQ(opened, (std::vector<std::string>{"/work/dir/Trigger2.tra", "/work/dir/Trigger1.tra"}));
    EXPECT_FALSE(state.newIsRealTime);
    // A trailing slash on the folder must not double the separator in the result.
    EXPECT_EQ(trace::DemoCaptureFile(platform::DataFolders("/work/dir/", {}, {}), TraceViewKind::State),
              "/work/dir/Trigger2.tra");
}

TEST_F(TraceNewTest, DemoCapturesAreFoundInTheDataFoldersFromAnyStartFolder) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test programs that run at the same time out of each
    // other's files.
    const fs::path root = fs::temp_directory_path() / ("quillon-demo-" + std::to_string(::getpid()));
    fs::create_directories(root / "repo/data");
    fs::create_directories(root / "elsewhere");
    std::ofstream(root / "repo/data/Trigger2.tra") << "x";
    std::ofstream(root / "repo/data/Trigger1.tra") << "x";
    context.demoMode = true;
    // The start folder holds no captures, so the expected paths can only come from the data folder
    // list.
    context.folders = platform::DataFolders(root / "elsewhere", {root / "repo/data"}, {});
    EXPECT_EQ(Run(TraceViewKind::State), trace::TraceNewAction::OpenedDemoFile);
    EXPECT_EQ(Run(TraceViewKind::Waveform), trace::TraceNewAction::OpenedDemoFile);
    EXPECT_EQ(opened, (std::vector<std::string>{(root / "repo/data/Trigger2.tra").string(),
                                                (root / "repo/data/Trigger1.tra").string()}));
    // The program's own folders, as this build sees them, hold the shipped demo captures.
    const platform::DataFolders program =
        platform::DataFolders::ForProgram(root / "elsewhere", platform::DataFolders::RunningExecutable());
    EXPECT_TRUE(fs::exists(trace::DemoCaptureFile(program, TraceViewKind::State)));
    EXPECT_TRUE(fs::exists(trace::DemoCaptureFile(program, TraceViewKind::Waveform)));
    fs::remove_all(root);
}

TEST_F(TraceNewTest, MissingDemoCaptureCreatesTheLiveDocument) {
    context.demoMode = true;
    // The opener now answers false, so the rule must fall through from the demo capture to a live
    // document and note the asked view kind in state.
    fileExists = false;
    EXPECT_EQ(Run(TraceViewKind::State), trace::TraceNewAction::CreateLiveDocument);
    EXPECT_TRUE(state.newIsRealTime);
    EXPECT_EQ(state.newViewKind, TraceViewKind::State);
}

TEST_F(TraceNewTest, OneLiveDocumentWithOneViewOfEachKind) {
    EXPECT_EQ(Run(TraceViewKind::State), trace::TraceNewAction::CreateLiveDocument);
    EXPECT_TRUE(opened.empty());
    // The rule only returns an action; the test sets the flags by hand to describe the situation
    // after each step. No document exists, then a document without this view, then one with it.
    context.liveDocumentExists = true;
    EXPECT_EQ(Run(TraceViewKind::Waveform), trace::TraceNewAction::AddViewToLiveDocument);
    context.liveViewOfKindExists = true;
    EXPECT_EQ(Run(TraceViewKind::Waveform), trace::TraceNewAction::BringLiveViewToFront);
}

TEST_F(TraceNewTest, AskedFromASavedTraceWhileALiveOneExistsIsRefused) {
    const trace::CVantorDoc savedTrace(trace::TraceDocContext{}, false);
    context.demoMode = true; // the saved trace's request skips the demo capture
    context.liveDocumentExists = true;
    // With fileExists still true, a demo attempt would return OpenedDemoFile and leave a path in
    // opened, so both checks below would notice it.
    state.sourceTraceDocument = &savedTrace;
    EXPECT_EQ(Run(TraceViewKind::State), trace::TraceNewAction::RefuseSecondLiveView);
    // A refusal clears the source pointer, so it cannot leak into a later request. That is why the
    // second half sets it again, and there it must survive for the new document.
    EXPECT_EQ(state.sourceTraceDocument, nullptr);
    EXPECT_TRUE(opened.empty());
    // Without a live document the saved trace becomes the source of a new one.
    context.liveDocumentExists = false;
    state.sourceTraceDocument = &savedTrace;
    EXPECT_EQ(Run(TraceViewKind::State), trace::TraceNewAction::CreateLiveDocument);
    EXPECT_EQ(state.sourceTraceDocument, &savedTrace);
}

} // namespace
