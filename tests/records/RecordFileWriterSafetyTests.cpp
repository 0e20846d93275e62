// What a save must not replace or leave behind: read-only targets, symbolic links, the temporaries of
// saves that were killed, and a save ended by a signal or by the program's exit.

#include "platform/RecordingMessageSink.h"
#include "records/RecordFileWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using records::RecordFileWriter;

class RecordFileWriterSafetyTest : public ::testing::Test {
protected:
    fs::path Put(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> Names(const fs::path& at) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(at))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool Save(const fs::path& path, const std::string& line) {
        RecordFileWriter writer;
        if (!writer.Create(path, sink))
            return false;
        writer.WriteLine(line);
        return writer.Commit();
    }

    testsupport::TempFolder folder{"writer-safety"};
    platform::RecordingMessageSink sink;
};

// Editors refuse to replace a file its owner made read-only; so does a save, whoever runs it.
TEST_F(RecordFileWriterSafetyTest, AReadOnlyTargetIsRefusedWithAClearMessage) {
    const fs::path path = Put(folder / "kept.tra", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(Save(path, "new"));
    EXPECT_EQ(sink.Messages(), (std::vector<std::string>{"The file " + path.string() +
                                                         " is read-only: it was not replaced."}));
    EXPECT_EQ(Text(path), "old");
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"kept.tra"}));
}

// A link is saved through: the file it names is replaced atomically in its own folder, with its
// permissions, and the link stays a link. A dangling link names the file to create.
TEST_F(RecordFileWriterSafetyTest, ASymbolicLinkIsSavedThroughAndKept) {
    const fs::path elsewhere = folder / "data";
    fs::create_directory(elsewhere);
    const fs::path real = Put(elsewhere / "real.tra", "old");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    const fs::path link = folder / "link.tra";
    fs::create_symlink("data/real.tra", link);
    const fs::path chain = folder / "chain.tra";
    fs::create_symlink("link.tra", chain);

    ASSERT_TRUE(Save(chain, "new")) << ::testing::PrintToString(sink.Messages());
    EXPECT_TRUE(fs::is_symlink(chain));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Text(real), "new\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"chain.tra", "data", "link.tra"}));
    EXPECT_EQ(Names(elsewhere), (std::vector<std::string>{"real.tra"}));

    const fs::path dangling = folder / "dangling.tra";
    fs::create_symlink("data/made.tra", dangling);
    ASSERT_TRUE(Save(dangling, "made"));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(Text(elsewhere / "made.tra"), "made\r\n");
}

// A killed save leaves its temporary file; the next save of the same target removes it, but not one a
// running save still holds, nor files that only look alike.
TEST_F(RecordFileWriterSafetyTest, TheNextSaveRemovesStaleTemporariesOfItsTarget) {
    const fs::path path = Put(folder / "t.tra", "old");
    Put(folder / ".t.tra.AbC123", "left by a killed save");
    const fs::path live = Put(folder / ".t.tra.XyZ789", "being written");
    const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    Put(folder / ".t.tra.toolong1", "not ours");
    Put(folder / ".u.tra.AbC123", "another target's");

    ASSERT_TRUE(Save(path, "new"));
    ::close(held);
    EXPECT_EQ(Text(path), "new\r\n");
    EXPECT_EQ(Names(folder.Path()),
              (std::vector<std::string>{".t.tra.XyZ789", ".t.tra.toolong1", ".u.tra.AbC123", "t.tra"}));

    // A save in progress in this process keeps its temporary from a second save of the same target.
    RecordFileWriter first;
    ASSERT_TRUE(first.Create(path, sink));
    const fs::path temporary = first.TemporaryPath();
    ASSERT_TRUE(Save(path, "second"));
    EXPECT_TRUE(fs::exists(temporary));
    first.WriteLine("first");
    EXPECT_TRUE(first.Commit());
    EXPECT_EQ(Text(path), "first\r\n");
}

// In a child process: a save is under way when the program is ended by a signal or exits without
// finishing it. The temporary file is removed either way, and the target is left as it was.
TEST_F(RecordFileWriterSafetyTest, ASignalOrAnExitDuringASaveRemovesItsTemporary) {
    const fs::path path = Put(folder / "kept.tra", "old");
    for (const int ending : {SIGINT, SIGTERM, SIGHUP, 0}) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RecordFileWriter::RemoveTemporariesOnExit();
            auto* writer = new RecordFileWriter; // never finished: the process ends first
            if (!writer->Create(path))
                ::_exit(3);
            writer->WriteLine(std::string(100000, 'x'));
            [[maybe_unused]] ssize_t n = ::write(ready[1], "r", 1);
            if (ending == 0)
                std::exit(0);
            ::pause();
            ::_exit(4);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << ending;
        ::close(ready[0]);
        if (ending != 0)
            ::kill(child, ending);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (ending != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending) << ending;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"kept.tra"})) << ending;
        EXPECT_EQ(Text(path), "old") << ending;
    }
}

} // namespace
