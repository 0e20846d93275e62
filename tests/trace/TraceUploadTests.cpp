// The trace upload against the in-process simulated board: the order in which blocks are read, a view's
// request, power zoom, a new start during an upload, the status poller and a failed read.

#include "link/LinkFixture.h"
#include "support/CallbackFunction.h"
#include "trace/TraceUpload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

using testsupport::Eventually;
using F = analyzer::BoardFunction;
using Functions = std::vector<F>;

// One sample or power zoom read as the board received it. For sample reads the distance counts
// from the trigger, backwards or forwards depending on the function, and is not an index into the
// buffer.
struct SampleRead {
    F function;
    int distance;
    int count;
};

// One delivery to a consumer, without its records.
struct Block {
    int first;
    int count;
    bool powerZoom;
};

// Keeps what the upload delivers. Deliveries can arrive while the test is looking, so the lists
// are guarded by a mutex and handed out as copies.
class RecordingConsumer : public trace::TraceBlockConsumer {
public:
    void DeliverBlock(int first, int count, const std::uint8_t* records, bool powerZoom) override {
        std::lock_guard guard(lock);
        blocks.push_back({first, count, powerZoom});
        // Power zoom records have their own numbering from 0, which would collide with the sample
        // indexes, so only their block is noted.
        if (!powerZoom) {
            for (int i = 0; i < count; ++i) {
                std::int32_t value = 0;
                // Records are 18 bytes apart, so most do not start on a four-byte boundary; memcpy
                // reads the value without needing alignment.
                std::memcpy(&value, records + 18 * i, 4);
                values.emplace_back(first + i, value);
            }
        }
    }
    std::vector<Block> Blocks() {
        std::lock_guard guard(lock);
        return blocks;
    }
    std::vector<std::pair<int, int>> Values() {
        std::lock_guard guard(lock);
        return values;
    }

private:
    std::mutex lock;
    std::vector<Block> blocks;
    std::vector<std::pair<int, int>> values;
};

class TraceUploadTest : public linktest::LinkFixture {
protected:
    // A board of the model, identified, whose sample reads record what was asked and fill each record
    // with its distance from the trigger (negative before it).
    void Connect(const char* model, bool serial = false) {
        // The choice of transport matters to the failure tests: a failed read over the stream link
        // shows a message, while over the packet link it does not.
        if (serial)
            ConnectStream(sim::SimBoardConfig::ForModel(model));
        else
            ConnectPacket(sim::SimBoardConfig::ForModel(model));
        // Identification has to finish before the upload is created, because whether power zoom is
        // read depends on the board model.
        link->Identify();
        link->WaitIdle();
        testsupport::AddSampleReader(*board, [this](F function, std::uint32_t distance, std::uint32_t count,
                                                    std::uint8_t* records) {
            {
                std::lock_guard guard(readLock);
                reads.push_back({function, static_cast<int>(distance), static_cast<int>(count)});
            }
            for (std::uint32_t k = 0; k < count; ++k) {
                // The distance is made signed before it is negated. A read 4 before the trigger
                // with 32 records yields -4 to 27, so one block can run across the trigger. Other
                // functions, such as the power zoom reads, count up from 1000 to stand apart from
                // these values.
                const std::int32_t value = function == F::ReadSamplesBeforeTrigger
                                               ? -static_cast<std::int32_t>(distance) + static_cast<int>(k)
                                           : function == F::ReadSamplesFromTrigger
                                               ? static_cast<std::int32_t>(distance + k)
                                               : 1000 + static_cast<int>(k);
                std::memcpy(records + 18 * k, &value, 4);
            }
            // Reads() takes readLock, which is why the scope above has already released it; taking
            // it twice on one thread would hang. The callback gets the number of reads so far,
            // starting at 1, and runs while that read is still being served.
            if (onRead)
                onRead(static_cast<int>(Reads().size()));
        });
        upload = std::make_unique<trace::TraceUpload>(*link, messages, fakeClock, waiter);
        upload->AttachConsumer(&consumer);
    }

    // Places a capture status where the upload reads it from the board. In the state byte 0x80
    // means active, 0x20 triggered and 0x10 buffer full; 0x81 is active at the second level. The
    // record is written whole under the board's lock.
    void SetStatus(std::uint8_t state, std::uint32_t before, std::uint32_t after) {
        analyzer::CaptureStatus status;
        status.captureState = state;
        status.samplesBeforeTrigger = before;
        status.samplesAfterTrigger = after;
        const analyzer::StatusRecord record = status.Encode();
        auto guard = board->Lock();
        board->Memory().Write(425, record.data(), record.size());
    }

    std::vector<SampleRead> Reads() {
        std::lock_guard guard(readLock);
        return reads;
    }

    // The sample blocks read, by block number, in order.
    std::vector<int> BlockOrder(int before) {
        std::vector<int> order;
        for (const SampleRead& r : Reads()) {
            // Turns the distance back into a buffer index and then into a block of 32 samples.
            // With 100 samples before the trigger, a read 4 before it starts at index 96, block 3,
            // and one 188 after it starts at 288, block 9. Power zoom reads are left out.
            if (r.function == F::ReadSamplesBeforeTrigger)
                order.push_back((before - r.distance) / 32);
            else if (r.function == F::ReadSamplesFromTrigger)
                order.push_back((before + r.distance) / 32);
        }
        return order;
    }

    bool UploadEnds() {
        return Eventually([this] { return !upload->IsUploading(); });
    }

    std::mutex readLock;
    std::vector<SampleRead> reads;
    // Set before the upload starts, since the board calls it during reads.
    std::function<void(int)> onRead;
    RecordingConsumer consumer;
    // Declared last and so destroyed first, while the consumer it points to still exists.
    std::unique_ptr<trace::TraceUpload> upload;
};

TEST_F(TraceUploadTest, BlocksGrowOutwardFromTheTriggerThenFillTheGapsFromTheStart) {
    Connect("Merlin");
    SetStatus(0x20, 100, 200);
    upload->StopCapture();
    ASSERT_TRUE(UploadEnds());

    // The trigger sample itself counts too: 100 + 1 + 200 = 301, which makes nine full blocks and
    // one of 13.
    EXPECT_EQ(upload->SampleCount(), 301);
    EXPECT_EQ(upload->BlockCount(), 10);
    const std::vector<SampleRead> all = Reads();
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front().function, F::ReadSamplesBeforeTrigger);
    EXPECT_EQ(all.front().distance, 4);
    EXPECT_EQ(all.front().count, 32);
    // The trigger is sample 100, in block 3. Reading then alternates below and above it, up to
    // three blocks away on either side, and after that takes the remaining blocks from the lowest
    // number up.
    EXPECT_EQ(BlockOrder(100), (std::vector<int>{3, 2, 4, 1, 5, 0, 6, 7, 8, 9}));
    // The short last block: indexes 288..300, read from the trigger on.
    EXPECT_EQ(all.back().function, F::ReadSamplesFromTrigger);
    EXPECT_EQ(all.back().distance, 188);
    EXPECT_EQ(all.back().count, 13);

    EXPECT_TRUE(upload->IsComplete());
    const auto values = consumer.Values();
    ASSERT_EQ(values.size(), 301u);
    // The reader stores the signed distance from the trigger, so a sample placed at the wrong
    // index would show a value other than its index minus 100.
    for (const auto& [index, value] : values)
        ASSERT_EQ(value, index - 100) << "sample " << index;
    for (const Functions functions = board->Functions(); F f : functions)
        EXPECT_NE(f, F::ReadPowerZoomFirst); // no power zoom on this board
}

TEST_F(TraceUploadTest, ARequestJumpsTheQueue) {
    Connect("Merlin");
    SetStatus(0x20, 100, 200);
    // Asks for sample 250 while the first block is being read. It lies in block 7 (224 to 255),
    // which must come next and must not be read again when its usual turn comes.
    onRead = [this](int n) {
        if (n == 1)
            upload->RequestBlock(250);
    };
    upload->StopCapture();
    ASSERT_TRUE(UploadEnds());
    const std::vector<int> order = BlockOrder(100);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[1], 7);
    EXPECT_EQ(order.size(), 10u); // every block once
    EXPECT_TRUE(upload->IsComplete());
}

TEST_F(TraceUploadTest, RequestsOutsideTheBufferAreIgnored) {
    Connect("Merlin");
    SetStatus(0x20, 100, 200);
    onRead = [this](int n) {
        if (n == 1) {
            upload->RequestBlock(-1);
            // Valid indexes are 0 to 300, so 301 is the first one past the end. The reading order
            // must stay as it is without requests.
            upload->RequestBlock(301);
        }
    };
    upload->StopCapture();
    ASSERT_TRUE(UploadEnds());
    EXPECT_EQ(BlockOrder(100), (std::vector<int>{3, 2, 4, 1, 5, 0, 6, 7, 8, 9}));
}

TEST_F(TraceUploadTest, PowerZoomComesFirstOnBoardsThatHaveIt) {
    Connect("Osprey");
    SetStatus(0x30, 100, 200);
    upload->StopCapture();
    ASSERT_TRUE(UploadEnds());

    const std::vector<SampleRead> all = Reads();
    // Two power zoom reads and ten sample blocks. The power zoom halves hold 255 and 256 records,
    // 511 together.
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[0].function, F::ReadPowerZoomFirst);
    EXPECT_EQ(all[0].distance, 255);
    EXPECT_EQ(all[0].count, 255);
    EXPECT_EQ(all[1].function, F::ReadPowerZoomSecond);
    EXPECT_EQ(all[1].distance, 0);
    EXPECT_EQ(all[1].count, 256);
    const std::vector<int> order = BlockOrder(100);
    ASSERT_EQ(order.size(), 10u);
    EXPECT_EQ(order[0], 4); // the block after the trigger block

    EXPECT_TRUE(upload->PowerZoomLoaded());
    std::uint8_t record[18];
    // Both halves are filled from 1000 up, so finding 1000 at index 255 shows that the second half
    // is stored right behind the 255 records of the first.
    ASSERT_TRUE(upload->PowerZoomRecord(255, record));
    std::int32_t value = 0;
    std::memcpy(&value, record, 4);
    EXPECT_EQ(value, 1000); // the first record of the second power zoom read
    const auto blocks = consumer.Blocks();
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_TRUE(blocks[0].powerZoom);
    EXPECT_EQ(blocks[0].first, 0);
    EXPECT_EQ(blocks[0].count, 255);
    EXPECT_TRUE(blocks[1].powerZoom);
    EXPECT_EQ(blocks[1].first, 255);
    EXPECT_EQ(blocks[1].count, 256);
}

TEST_F(TraceUploadTest, ALateConsumerGetsEverythingReadSoFar) {
    Connect("Osprey");
    // Without a consumer the upload still runs and keeps what it reads.
    upload->AttachConsumer(nullptr);
    SetStatus(0x30, 10, 40);
    upload->StopCapture();
    ASSERT_TRUE(UploadEnds());
    EXPECT_TRUE(consumer.Blocks().empty());

    RecordingConsumer late;
    upload->AttachConsumer(&late);
    // Looked at without waiting: AttachConsumer hands over the stored data before it returns. The
    // 10 + 1 + 40 = 51 samples arrive in index order as blocks of 32 and 19, whatever order they
    // were read in.
    const auto blocks = late.Blocks();
    ASSERT_EQ(blocks.size(), 4u); // two power zoom halves, then blocks 0 and 1
    EXPECT_TRUE(blocks[0].powerZoom);
    EXPECT_TRUE(blocks[1].powerZoom);
    EXPECT_EQ(blocks[2].first, 0);
    EXPECT_EQ(blocks[2].count, 32);
    EXPECT_EQ(blocks[3].first, 32);
    EXPECT_EQ(blocks[3].count, 19);
}

TEST_F(TraceUploadTest, NothingCapturedUploadsNothing) {
    Connect("Merlin");
    SetStatus(0x00, 0, 0);
    upload->StopCapture();
    EXPECT_FALSE(upload->IsUploading());
    // With both counts zero the trigger sample is not counted either, so the result is 0 and not
    // 1.
    EXPECT_EQ(upload->SampleCount(), 0);
    EXPECT_TRUE(Reads().empty());
}

TEST_F(TraceUploadTest, ANewStartAbortsTheUpload) {
    Connect("Merlin");
    // A capture of 100001 samples, or 3126 blocks, is large enough for the upload to be still
    // running when the new start comes.
    SetStatus(0x20, 50000, 50000);
    upload->StopCapture();
    ASSERT_TRUE(Eventually([this] { return Reads().size() >= 20; }));
    // While the new capture runs the board reports it active.
    SetStatus(0x80, 0, 0);
    upload->StartCapture();
    // Checked directly after the call: the old upload has to be over by the time StartCapture
    // returns.
    EXPECT_FALSE(upload->IsUploading());
    const std::size_t readsAtStart = Reads().size();
    EXPECT_LT(readsAtStart, 3126u);
    EXPECT_TRUE(upload->IsCaptureActive());
    // A new start also lets go of the consumer, so a view has to attach again to receive the next
    // trace.
    EXPECT_EQ(upload->Consumer(), nullptr);
    // No sample read follows the start: a read queued behind it would have run before this one.
    std::uint8_t marker[1];
    ASSERT_EQ(Read(linktest::Id::ReadBlock, 0, 1, marker)->status, analyzer::kSuccess);
    EXPECT_EQ(Reads().size(), readsAtStart);
    const Functions functions = board->Functions();
    const auto start = std::find(functions.begin(), functions.end(), F::StartCapture);
    ASSERT_NE(start, functions.end());
    for (auto f = start; f != functions.end(); ++f)
        EXPECT_TRUE(*f != F::ReadSamplesBeforeTrigger && *f != F::ReadSamplesFromTrigger);
}

TEST_F(TraceUploadTest, ThePollerStopsTheCaptureWhenItEndsAndTheUploadFollows) {
    Connect("Merlin");
    SetStatus(0x81, 0, 0); // active, level L2
    upload->StartCapture();
    EXPECT_TRUE(upload->IsCaptureActive());
    // Waits until the link's own copy of the status shows the active state, which proves that the
    // poller has read it at least once and left the capture running.
    ASSERT_TRUE(Eventually([this] { return link->GetCaptureStatus().captureState == 0x81; }));
    EXPECT_TRUE(upload->IsCaptureActive());
    EXPECT_TRUE(Reads().empty());

    // 3 + 1 + 60 gives 64 samples, exactly two full blocks.
    SetStatus(0x20, 3, 60); // ended, triggered
    ASSERT_TRUE(Eventually([this] { return !upload->IsCaptureActive(); }));
    ASSERT_TRUE(UploadEnds());
    EXPECT_EQ(upload->SampleCount(), 64);
    EXPECT_EQ(upload->Before(), 3);
    EXPECT_EQ(upload->After(), 60);
    EXPECT_TRUE(upload->IsComplete());
    const Functions functions = board->Functions();
    const auto start = std::find(functions.begin(), functions.end(), F::StartCapture);
    ASSERT_NE(start, functions.end());
    // The test did not call StopCapture, so a stop command found after the start was sent by the
    // poller.
    EXPECT_NE(std::find(start, functions.end(), F::StopCapture), functions.end());
}

TEST_F(TraceUploadTest, ABufferFullStopsTheCaptureToo) {
    Connect("Merlin");
    SetStatus(0x80, 0, 0);
    upload->StartCapture();
    // The full bit alone must end the capture, since the active bit is still set here.
    SetStatus(0xB0, 32, 31); // still active, but triggered and full
    ASSERT_TRUE(Eventually([this] { return !upload->IsCaptureActive(); }));
    ASSERT_TRUE(UploadEnds());
    EXPECT_EQ(upload->SampleCount(), 64);
}

TEST_F(TraceUploadTest, TheUserStopsARunningCapture) {
    Connect("Merlin");
    SetStatus(0x80, 0, 0);
    upload->StartCapture();
    SetStatus(0x80, 20, 20); // the board keeps reporting the capture as running
    upload->StopCapture();
    // The capture counts as ended once StopCapture returns, even though the board still reports it
    // as active.
    EXPECT_FALSE(upload->IsCaptureActive());
    ASSERT_TRUE(UploadEnds());
    EXPECT_EQ(upload->SampleCount(), 41);
    const Functions functions = board->Functions();
    // Exactly one stop command: the poller must not send a second one after the user's.
    EXPECT_EQ(std::count(functions.begin(), functions.end(), F::StopCapture), 1);
}

// Runs the upload tests on a link driven by the fake clock, so that AdvanceUntil can carry
// commands through their timeouts without real waiting.
class TraceUploadFailureTest : public TraceUploadTest {
protected:
    void SetUp() override { MakeFakeClockLink(); }
};

TEST_F(TraceUploadFailureTest, AFailedReadEndsTheUploadWithItsMessageAndKeepsWhatArrived) {
    Connect("Merlin", true);
    SetStatus(0x20, 100, 200);
    onRead = [this](int n) {
        // The silence begins during the first read, which is still answered. Block 3 therefore
        // arrives and the read of block 2 is the one that fails.
        if (n == 1)
            board->StaySilentFor(1000);
    };
    upload->StopCapture();
    // The upload may not have begun when StopCapture returns: wait for its failure to be told.
    ASSERT_TRUE(AdvanceUntil([this] { return !messages.Messages().empty() && !upload->IsUploading(); }));
    ASSERT_FALSE(messages.Messages().empty());
    const std::string text = messages.Messages().front();
    // The index in the message is the distance from the trigger: block 2 starts at sample 64, and
    // 100 - 64 = 36. Searching backwards from position 0 makes this a test of how the text begins;
    // the state that follows is not compared.
    EXPECT_EQ(text.rfind("Error reading trace data for sample index 36, length 32.\nCommand 4 State ", 0), 0u)
        << text;
    EXPECT_NE(text.find("\nRead Index "), std::string::npos);
    EXPECT_TRUE(upload->IsBlockLoaded(3));
    EXPECT_FALSE(upload->IsBlockLoaded(2));
    EXPECT_FALSE(upload->IsComplete());
}

TEST_F(TraceUploadFailureTest, AUsbTransferErrorEndsTheUploadWithoutAMessage) {
    Connect("Merlin");
    SetStatus(0x20, 100, 200);
    onRead = [this](int n) {
        if (n == 1)
            board->StaySilentFor(1000);
    };
    upload->StopCapture();
    ASSERT_TRUE(AdvanceUntil([this] { return !upload->IsUploading(); }));
    // Other messages may be present; only the one about trace data is ruled out.
    for (const std::string& text : messages.Messages())
        EXPECT_EQ(text.find("Error reading trace data"), std::string::npos) << text;
    EXPECT_TRUE(upload->IsBlockLoaded(3));
}

TEST_F(TraceUploadFailureTest, AFailedStatusReadEndsTheCaptureWithoutAnUpload) {
    Connect("Merlin", true);
    SetStatus(0x80, 10, 10);
    upload->StartCapture();
    ASSERT_TRUE(upload->IsCaptureActive());
    // Long enough for the status reads to go unanswered throughout the wait.
    board->StaySilentFor(1000000);
    ASSERT_TRUE(AdvanceUntil([this] { return !upload->IsCaptureActive(); }));
    EXPECT_FALSE(upload->IsUploading());
    // The last status promised 10 + 1 + 10 samples, but without a successful final read none of
    // them are taken over.
    EXPECT_EQ(upload->SampleCount(), 0);
    EXPECT_TRUE(Reads().empty());
    const Functions functions = board->Functions();
    EXPECT_EQ(std::count(functions.begin(), functions.end(), F::StopCapture),
              0); // not stopped: nothing to upload
}

TEST_F(TraceUploadTest, InDemoModeACaptureEndsAtOnceWithNothingToUpload) {
    link->EnterDemoMode();
    // Drops anything reported on entering demo mode, so the check at the end covers the capture
    // alone.
    messages.Clear();
    upload = std::make_unique<trace::TraceUpload>(*link, messages, fakeClock, waiter);
    upload->AttachConsumer(&consumer);
    upload->StartCapture();
    ASSERT_TRUE(Eventually([this] { return !upload->IsCaptureActive(); }));
    EXPECT_FALSE(upload->IsUploading());
    EXPECT_EQ(upload->SampleCount(), 0);
    EXPECT_TRUE(consumer.Blocks().empty());
    EXPECT_TRUE(messages.Messages().empty());
}

TEST(TraceUploadFile, AllocatedSamplesAreMarkedByTheReader) {
    // An upload without a link serves as plain storage: the caller fills the allocated records
    // itself and then marks them as loaded.
    trace::TraceUpload own;
    std::uint8_t* records = own.Allocate(10, 10);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(own.SampleCount(), 21);
    EXPECT_FALSE(own.IsSampleLoaded(0));
    own.MarkLoaded(0, 21);
    EXPECT_TRUE(own.IsComplete());
    // Index 20 is the last of the 21 samples, 360 bytes in; the index after it gives null.
    EXPECT_EQ(own.Sample(20), records + 20 * 18);
    EXPECT_EQ(own.Sample(21), nullptr);
    // Nothing on either side of the trigger means no buffer at all, and the earlier 21 samples no
    // longer count.
    EXPECT_EQ(own.Allocate(0, 0), nullptr);
    EXPECT_EQ(own.SampleCount(), 0);
    own.StartCapture(); // no analyzer: nothing happens
    EXPECT_FALSE(own.IsCaptureActive());
}

} // namespace
