/*
 * Puts a contended load on one link, over a stream and over a packet transport, with known memory
 * on the simulated board as the reference. The test fills that memory, lets producer threads
 * create and submit commands, joins them, then waits for the completions before it compares the
 * counts. Producers and callbacks share the buffers and counters, which have to outlive the last
 * completion.
 */
#include "LinkFixture.h"

#include <atomic>
#include <thread>

using namespace analyzer;

namespace {

class ConcurrencyTest : public linktest::LinkFixture, public ::testing::WithParamInterface<bool> {};

// Several threads submit reads of distinct addresses while the worker runs; every read comes back with
// its own bytes and every callback runs once.
TEST_P(ConcurrencyTest, SubmitFromSeveralThreads) {
    if (GetParam())
        ConnectPacket();
    else
        ConnectStream();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 25;
    {
        auto guard = board->Lock();
        // The index runs from 0 to 99 and so fits the marker byte: 26 puts 1A 5A 1A A5 at 0x1068.
        for (std::uint32_t a = 0; a < kThreads * kPerThread; ++a) {
            const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(a), 0x5A, static_cast<std::uint8_t>(a),
                                           0xA5};
            board->Memory().Write(0x1000 + 4 * a, bytes, 4);
        }
    }
    // Sized once up front: queued commands refer to these arrays, and a reallocation would leave
    // them dangling.
    std::vector<std::array<std::uint8_t, 4>> buffers(kThreads * kPerThread);
    std::atomic<int> good{0};
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const int a = t * kPerThread + i;
                // The callback takes a by value because it may run after this loop pass has ended.
                auto command =
                    link->CreateCommand(LinkCommandId::ReadBlock, [&, a](std::unique_ptr<LinkCommand> done) {
                        ++calls;
                        const auto& b = buffers[static_cast<size_t>(a)];
                        if (done->status == kSuccess && b[0] == static_cast<std::uint8_t>(a) &&
                            b[1] == 0x5A && b[3] == 0xA5)
                            ++good;
                    });
                command->param[0] = static_cast<std::uint32_t>(0x1000 + 4 * a);
                command->param[1] = 4;
                command->destination = buffers[static_cast<size_t>(a)];
                link->Submit(std::move(command));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(testsupport::Eventually([&] { return calls == kThreads * kPerThread; }));
    // The callback raises calls before good, so the last comparison may still be running when
    // calls reaches 100.
    link->WaitIdle();
    EXPECT_EQ(good, kThreads * kPerThread);
    EXPECT_TRUE(link->IsIdle());
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ConcurrencyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Packet" : "Stream"; });

} // namespace
