/*
 * Checks the reading of Intel HEX files and their download to a simulated board. The walker tests
 * feed text directly and step through it with Next. The download tests write a file to a temporary
 * folder and start a download on it; QueueDispatcher collects the work posted along the way, and
 * Run executes it on the test's thread until the listener hears the end. Link, messages and
 * dispatcher are shared through the fixture, so what a test sees afterwards is the listener's
 * record, the messages and the records the board received.
 */
#include "app/FirmwareDownload.h"
#include "app/IntelHexWalker.h"
#include "link/AnalyzerLink.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "platform/RecordingMessageSink.h"
#include "platform/UiDispatcher.h"
#include "sim/SimBoard.h"
#include "sim/SimPortFactory.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = app::IntelHexWalker::StepKind;

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(IntelHexWalker, SegmentRecordMovesTheDataAddress) {
    // The first record is of type 02 with the data 1000, a segment that is multiplied by 16 to
    // give the base 0x10000. The second record's own address 0100 is added to it, which makes
    // 0x10100.
    app::IntelHexWalker walker(Text(":020000021000EC\n:03010000AABBCC00\n:00000001FF\n"));
    EXPECT_EQ(walker.RecordTotal(), 3u);
    EXPECT_EQ(walker.Next().kind, Kind::Skip);
    EXPECT_EQ(walker.SegmentBase(), 0x10000u);
    const auto data = walker.Next();
    // An assertion rather than an expectation, so that the test stops before it dereferences the
    // data of a step that carries none.
    ASSERT_EQ(data.kind, Kind::Send);
    EXPECT_EQ(data.address, 0x10100u);
    EXPECT_EQ(*data.data, (Bytes{0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(walker.Next().kind, Kind::Skip); // end of file record
    // Reaching the end of the text is not a record: the fourth call to Next leaves the record
    // number at 3.
    EXPECT_EQ(walker.Next().kind, Kind::Complete);
    EXPECT_EQ(walker.RecordNumber(), 3u);
}

TEST(IntelHexWalker, EmptyRecordsAreCountedAndRecordsAfterTheEndStillRead) {
    // The third record ends in FF, which does not match its contents, and is accepted all the
    // same. The text after it holds no ':' and therefore ends the walk as Complete, not as
    // Invalid.
    app::IntelHexWalker walker(Text(":00001000F0\n:00000001FF\n:0100200042FF\nchecksums are not read"));
    EXPECT_EQ(walker.Next().kind, Kind::Skip);
    EXPECT_EQ(walker.RecordNumber(), 1u);
    EXPECT_EQ(walker.Next().kind, Kind::Skip);
    const auto late = walker.Next();
    ASSERT_EQ(late.kind, Kind::Send);
    EXPECT_EQ(late.address, 0x20u);
    EXPECT_EQ(walker.Next().kind, Kind::Complete);
}

TEST(IntelHexWalker, UnknownTypeAndShortFieldsAreInvalid) {
    const char* files[] = {
        ":0400000300003800C1\n", // start segment address: not a type of ours
        ":0200",                 // address cut short
        ":0400000012",           // data cut short
    };
    for (const char* f : files) {
        app::IntelHexWalker walker(Text(f));
        EXPECT_EQ(walker.Next().kind, Kind::Invalid) << f;
    }
    // Letters in either case; text before the first ':' is skipped.
    app::IntelHexWalker walker(Text("junk:01ABCD00eF00"));
    const auto step = walker.Next();
    ASSERT_EQ(step.kind, Kind::Send);
    EXPECT_EQ(step.address, 0xABCDu);
    EXPECT_EQ(*step.data, (Bytes{0xEF}));
    // A file without records is complete at once, not invalid.
    EXPECT_EQ(app::IntelHexWalker(Bytes{}).Next().kind, Kind::Complete);
}

// Queues posted work and runs it from a flat loop, as the window system's event loop does. It keeps
// the deepest and shallowest stack each thread posted from: a chain of records that nested would post
// from ever deeper.
class QueueDispatcher : public platform::UiDispatcher {
public:
    void Post(std::function<void()> work) override {
        // The address of a local variable stands in for the stack pointer at the time of the call.
        int marker = 0;
        const auto here = reinterpret_cast<std::uintptr_t>(&marker);
        std::lock_guard guard(lock);
        // A thread's first post starts its span with both ends at the same address; later posts
        // get the existing entry back and widen it. The entries are kept per thread because
        // addresses on different stacks cannot be compared.
        auto& [lowest, highest] = stacks.try_emplace(std::this_thread::get_id(), here, here).first->second;
        lowest = std::min(lowest, here);
        highest = std::max(highest, here);
        queue.push_back(std::move(work));
        posted.notify_one();
    }
    // The widest span of stack one thread posted from.
    std::uintptr_t StackSpan() {
        std::lock_guard guard(lock);
        std::uintptr_t widest = 0;
        for (const auto& [thread, span] : stacks)
            widest = std::max(widest, span.second - span.first);
        return widest;
    }
    // Runs the next posted work, waiting for it up to `boundMs`; false when none came.
    bool RunOne(int boundMs) {
        std::function<void()> work;
        {
            std::unique_lock guard(lock);
            if (!posted.wait_for(guard, std::chrono::milliseconds(boundMs),
                                 [this] { return !queue.empty(); }))
                return false;
            // The work is taken out under the lock but runs after the lock is released. It may
            // post the next step itself, and Post would block forever on a mutex this thread
            // already held.
            work = std::move(queue.front());
            queue.pop_front();
        }
        work();
        return true;
    }

private:
    std::mutex lock;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;
    std::map<std::thread::id, std::pair<std::uintptr_t, std::uintptr_t>> stacks;
};

class FirmwareDownloadTest : public ::testing::Test {
protected:
    FirmwareDownloadTest() { link.SetPortFactory(&ports); }
    // Members are destroyed in reverse order, so ui would go before link. This body runs ahead of
    // that and closes the link while the dispatcher still exists.
    ~FirmwareDownloadTest() override { link.Close(); }

    std::string Write(const std::string& name, const std::string& contents) {
        const std::string path = (dir / name).string();
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before its path is handed on. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    void ConnectToSim() {
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, "SIM");
        link.Open();
        link.Identify();
        link.WaitIdle();
    }

    // Runs the download to its end.
    void Run(const std::string& path) {
        app::FirmwareDownload::Listener listener;
        listener.started = [this](std::uint32_t t) { total = t; };
        listener.progress = [this](std::uint32_t n) { progress.push_back(n); };
        listener.ended = [this](bool c) {
            ended = true;
            complete = c;
        };
        // The download is local to Run, so it has to outlive the loop below, whose work handles
        // its records.
        app::FirmwareDownload download(link, ui, messages, listener);
        download.Start(path);
        // The generous bound only matters when a test is already failing.
        while (!ended && ui.RunOne(20000)) {
        }
    }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::FakeClock fakeClock;
    platform::PollingWaitHelper waiter{fakeClock};
    sim::SimPortFactory ports;
    analyzer::AnalyzerLink link{profile, messages, clock, waiter};
    QueueDispatcher ui;
    testsupport::TempFolder folder{"quillon-fw"};
    const std::filesystem::path dir = folder.Path();
    std::uint32_t total = 0;
    std::vector<std::uint32_t> progress;
    bool ended = false;
    bool complete = false;
};

TEST_F(FirmwareDownloadTest, SendsEveryDataRecordToTheBoard) {
    ConnectToSim();
    const std::string path = Write("fw.hex", ":020000021000EC\n:03010000AABBCC00\n:0000000000\n:00000001FF\n"
                                             ":0200200011220000\n");
    Run(path);
    EXPECT_TRUE(complete);
    EXPECT_EQ(total, 5u);
    // Progress counts each record of the file, sent or not. Of the five, the segment, empty and
    // end records stay here, and the two data records reach the board, one of them from behind the
    // end record.
    EXPECT_EQ(progress, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Download complete."}));
    const auto records = ports.Board().FirmwareRecords();
    ASSERT_EQ(records.size(), 2u); // the empty record is counted, not sent
}

TEST_F(FirmwareDownloadTest, TypeThreeRecordEndsTheDownload) {
    ConnectToSim();
    const std::string path = Write("bad.hex", ":0100000042BD\n:0400000300003800C1\n:0100010043BB\n");
    Run(path);
    EXPECT_FALSE(complete);
    // The number is that of the records handled before the bad one: one data record came first, so
    // the second record is reported as 1. The record behind it is no longer sent.
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Invalid hex record 1 in file " + path + "."}));
    EXPECT_EQ(ports.Board().FirmwareRecords().size(), 1u);
}

TEST_F(FirmwareDownloadTest, MissingFileIsReported) {
    app::FirmwareDownload download(link, ui, messages, {});
    EXPECT_FALSE(download.Start((dir / "none.hex").string()));
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"Error opening file " + (dir / "none.hex").string() + "."}));
}

TEST_F(FirmwareDownloadTest, NoFileChosenSaysSo) {
    app::FirmwareDownload download(link, ui, messages, {});
    EXPECT_FALSE(download.Start(""));
    // A name made of blanks counts as no name, and each refused start gives its own message.
    EXPECT_FALSE(download.Start("  "));
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{app::kNoFirmwareFileMessage, app::kNoFirmwareFileMessage}));
    EXPECT_FALSE(download.Running());
}

TEST(FirmwarePercent, ShareOfTheRecordsHandled) {
    // 0 of 0 must not divide by zero. With 4000000000 the product with 100 no longer fits in 32
    // bits, so the calculation needs a wider type to reach 100%.
    const struct {
        std::uint32_t number, total;
        const char* text;
    } cases[] = {
        {0, 5, "0%"}, {1, 3, "33%"}, {5, 5, "100%"}, {0, 0, "0%"}, {4000000000u, 4000000000u, "100%"}};
    for (const auto& c : cases)
        EXPECT_EQ(app::FirmwarePercentText(c.number, c.total), c.text) << c.number << "/" << c.total;
}

TEST_F(FirmwareDownloadTest, TenThousandRecordsWithoutGrowingTheStack) {
    // Without an analyzer every record completes at once: each completion submits the next record.
    link.EnterDemoMode();
    // Drops anything reported on entering demo mode, so that the final check sees the download's
    // messages alone.
    messages.Clear();
    std::string file;
    for (int i = 0; i < 10000; ++i) {
        char line[64];
        // For i = 300 this gives ":01012C002C00": one byte, address 012C, type 00, data 2C. There
        // is no end record; the download completes where the text ends.
        std::snprintf(line, sizeof line, ":01%04X00%02X00\n", i & 0xFFFF, i & 0xFF);
        file += line;
    }
    Run(Write("big.hex", file));
    EXPECT_TRUE(complete);
    EXPECT_EQ(progress.size(), 10000u);
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Download complete."}));
    // 16 KiB over 10000 records is under two bytes a record, so even the smallest stack frame kept
    // per record would break the limit.
    EXPECT_LT(ui.StackSpan(), 16u * 1024u) << "the chain nests its steps";
}

} // namespace
