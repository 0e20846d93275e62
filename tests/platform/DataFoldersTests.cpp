// Where the program finds the files it only reads: the working directory first, then the source tree
// for a program run from its build tree, then the installed share/quillon folders.

#include "platform/DataFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class DataFoldersTest : public ::testing::Test {
protected:
    DataFoldersTest()
        : root(fs::temp_directory_path() / ("quillon-datafolders-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~DataFoldersTest() override { fs::remove_all(root); }

    fs::path Touch(const fs::path& relative) {
        const fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
        return p;
    }

    fs::path root;
};

TEST_F(DataFoldersTest, TheFirstFolderHoldingTheFileWins) {
    const fs::path inData = Touch("share/quillon/data/Trigger2.tra");
    fs::create_directories(root / "start");
    const platform::DataFolders folders(root / "start", {root / "share/quillon/data"}, {});
    EXPECT_EQ(folders.FindDataFile("Trigger2.tra"), inData);
    // A copy in the working directory comes first.
    const fs::path own = Touch("start/Trigger2.tra");
    EXPECT_EQ(folders.FindDataFile("Trigger2.tra"), own);
    // Missing everywhere, a folder of that name, or no name: nothing.
    fs::create_directories(root / "start/Trigger1.tra");
    EXPECT_EQ(folders.FindDataFile("Trigger1.tra"), fs::path());
    EXPECT_EQ(folders.FindDataFile(""), fs::path());
    EXPECT_EQ(platform::FindFile({}, "Trigger2.tra"), fs::path());
}

TEST_F(DataFoldersTest, HelpPagesComeOnlyFromTheDocsFolders) {
    Touch("start/index.html");
    const fs::path page = Touch("docs/index.html");
    const platform::DataFolders folders(root / "start", {}, {root / "docs"});
    EXPECT_EQ(folders.FindHelpPage("index.html"), page);
    EXPECT_EQ(folders.FindDataFile("index.html"), root / "start/index.html");
}

TEST_F(DataFoldersTest, AProgramInItsBuildTreeReadsTheSourceTreeThenTheInstalledFolders) {
    const platform::DataFolders::BuildTree tree{root / "src", root / "src/build/release"};
    struct Case {
        fs::path executable;
        std::vector<fs::path> data;
        std::vector<fs::path> docs;
    } cases[] = {
        // From the build tree, also a tool or test in a subfolder of it.
        {root / "src/build/release/quillon",
         {root / "src/data", root / "src/build/release/data", root / "src/build/share/quillon/data"},
         {root / "src/docs", root / "src/build/share/quillon/docs"}},
        {root / "src/build/release/tests/app/../app_ui/app_ui_tests",
         {root / "src/data", root / "src/build/release/data",
          root / "src/build/release/tests/share/quillon/data"},
         {root / "src/docs", root / "src/build/release/tests/share/quillon/docs"}},
        // Installed: beside bin/.
        {root / "opt/bin/quillon", {root / "opt/share/quillon/data"}, {root / "opt/share/quillon/docs"}},
        // A build tree whose name only begins like this one's is another tree.
        {root / "src/build/release2/quillon",
         {root / "src/build/share/quillon/data"},
         {root / "src/build/share/quillon/docs"}},
        // Unknown program: the working directory alone.
        {fs::path(), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable.string());
        const platform::DataFolders folders =
            platform::DataFolders::ForProgram(root / "start", c.executable, tree);
        std::vector<fs::path> data = {root / "start"};
        data.insert(data.end(), c.data.begin(), c.data.end());
        std::vector<fs::path> got;
        for (const fs::path& p : folders.DataSearchPath())
            got.push_back(p.lexically_normal());
        std::vector<fs::path> want;
        for (const fs::path& p : data)
            want.push_back(p.lexically_normal());
        EXPECT_EQ(got, want);
        std::vector<fs::path> docs;
        for (const fs::path& p : folders.DocFolders())
            docs.push_back(p.lexically_normal());
        std::vector<fs::path> wantDocs;
        for (const fs::path& p : c.docs)
            wantDocs.push_back(p.lexically_normal());
        EXPECT_EQ(docs, wantDocs);
    }
}

TEST(DataFolders, ThisProgramFindsTheDemoTracesAndTheGuideFromAnyFolder) {
    const platform::DataFolders folders =
        platform::DataFolders::ForProgram("/", platform::DataFolders::RunningExecutable());
    EXPECT_EQ(folders.FindDataFile("Trigger2.tra").filename(), "Trigger2.tra");
    EXPECT_EQ(folders.FindDataFile("Trigger1.tra").filename(), "Trigger1.tra");
    EXPECT_EQ(folders.FindHelpPage("index.html").filename(), "index.html");
}

} // namespace
