#include "LinkFixture.h"

#include <atomic>
#include <condition_variable>
#include <deque>

using namespace analyzer;
using linktest::Id;

namespace {

// A serial line that answers only its first write, with two acknowledgements, and holds every answer
// back until the test opens its gate. A read waits up to 100 ms for an answer, as a port's does, or
// until it is woken.
class DoubleAnswerLine : public Transport {
public:
    TransportKind Kind() const override { return TransportKind::Stream; }
    bool WriteBytes(const std::uint8_t*, std::size_t) override {
        std::lock_guard guard(lock);
        if (++writes == 1)
            pending.insert(pending.end(), {'*', '*'});
        arrived.notify_all();
        return true;
    }
    int ReadAvailable(std::uint8_t* buffer, std::size_t max) override {
        std::unique_lock guard(lock);
        arrived.wait_for(guard, std::chrono::milliseconds(100),
                         [this] { return woken || (gateOpen && !pending.empty()); });
        woken = false;
        std::size_t n = 0;
        while (gateOpen && n < max && !pending.empty()) {
            buffer[n++] = pending.front();
            pending.pop_front();
        }
        ++reads;
        return static_cast<int>(n);
    }
    void Close() override {}

    void OpenGate() {
        std::lock_guard guard(lock);
        gateOpen = true;
        arrived.notify_all();
    }
    void Wake() {
        std::lock_guard guard(lock);
        woken = true;
        arrived.notify_all();
    }

    std::mutex lock;
    std::condition_variable arrived;
    std::deque<std::uint8_t> pending;
    int writes = 0;
    bool gateOpen = false;
    bool woken = false;
    std::atomic<int> reads{0};
};

class QueueTest : public linktest::LinkFixture {
protected:
    DoubleAnswerLine* Attach() {
        auto owned = std::make_unique<DoubleAnswerLine>();
        DoubleAnswerLine* line = owned.get();
        lineReads = [line] { return line->reads.load(); };
        wakeReader = [line] { line->Wake(); };
        link->Attach(std::move(owned), 57600);
        return line;
    }
};

// A queued command starts on what has already arrived: the second command finds the first one's
// surplus acknowledgement in the ring and takes it, although its own frame is never answered. (Had its
// start discarded unread bytes, it would wait for an answer that never comes.)
TEST_F(QueueTest, QueuedCommandStartsWithoutDiscardingArrivedBytes) {
    DoubleAnswerLine* line = Attach();
    link->Submit(Command(Id::StartCapture));
    link->Submit(Command(Id::StopCapture));
    line->OpenGate();
    auto first = completions.Next();
    auto second = completions.Next();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->command, Id::StartCapture);
    EXPECT_EQ(second->command, Id::StopCapture);
    EXPECT_EQ(second->status, kSuccess);
    EXPECT_EQ(second->retries, 0);
    std::lock_guard guard(line->lock);
    EXPECT_EQ(line->writes, 2);
}

// A command submitted to an idle link discards what is left over from before.
TEST_F(QueueTest, CommandOnAnIdleLinkDiscardsLeftoverBytes) {
    MakeFakeClockLink();
    DoubleAnswerLine* line = Attach();
    line->OpenGate();
    ASSERT_TRUE(Run(Id::StartCapture));
    ASSERT_TRUE(testsupport::Eventually([&] {
        std::lock_guard guard(line->lock);
        return line->pending.empty();
    }));
    // The surplus '*' of the first answer now sits unread; the next command must not take it.
    link->Submit(Command(Id::StopCapture));
    ASSERT_TRUE(AdvanceUntil([&] { return completions.Count() == 1; }));
    EXPECT_EQ(completions.Next()->status, kTimeout);
}

} // namespace

namespace {

class RawAccessTest : public linktest::LinkFixture {};

// The serial test writes frames by hand and reads back what the board answered.
TEST_F(RawAccessTest, RawBytesReachTheBoardAndItsAnswerIsTakenFromTheRing) {
    ConnectStream();
    const std::uint8_t frames[] = {10, 0, 12, 0};
    ASSERT_TRUE(link->WriteRawBytes(frames, sizeof frames));
    std::vector<std::uint8_t> answer;
    ASSERT_TRUE(testsupport::Eventually([&] {
        auto more = link->TakeUnreadBytes();
        answer.insert(answer.end(), more.begin(), more.end());
        return answer.size() >= 2;
    }));
    EXPECT_EQ(answer, (std::vector<std::uint8_t>{'*', '*'}));
    EXPECT_TRUE(link->TakeUnreadBytes().empty());
}

TEST_F(RawAccessTest, NothingIsWrittenWithoutAConnection) {
    const std::uint8_t byte = 0;
    EXPECT_FALSE(link->WriteRawBytes(&byte, 1));
    EXPECT_TRUE(link->TakeUnreadBytes().empty());
}

} // namespace
