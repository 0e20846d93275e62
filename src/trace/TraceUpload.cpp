#include "trace/TraceUpload.h"

#include "link/AnalyzerLink.h"
#include "link/BoardCapabilities.h"
#include "link/BoardModel.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "platform/WaitHelper.h"
#include "records/SampleRecord.h"

#include <algorithm>
#include <new>
#include <string>

namespace trace {

namespace {

constexpr std::uint8_t kStateActive = 0x80;
constexpr std::uint8_t kStateBufferFull = 0x10;
constexpr std::uint8_t kStateTriggered = 0x20;
constexpr int kStatusPeriodMs = 200;
constexpr const char* kStartFailed = "Error sending start capture command to analyzer.";
constexpr const char* kStatusFailed = "Error reading trace status from analyzer.";

} // namespace

bool HasPowerZoom(const analyzer::BoardCapabilities& board) {
    return !board.IsMerlinClass() && board.ModelId() != analyzer::kKestrel;
}

TraceUpload::TraceUpload(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                         platform::Clock& clock, platform::WaitHelper& waiter)
    : link(&link), messages(&messages), clock(&clock), waiter(&waiter) {}

TraceUpload::TraceUpload() = default;

TraceUpload::~TraceUpload() {
    // The thread goes first, because it could still begin an upload after the state below was
    // cleared.
    JoinStatusThread();
    if (!link)
        return;
    {
        std::lock_guard guard(lock);
        ++generation; // whatever still arrives is dropped
        forwardBlock = -1;
        requestedBlock = -1;
        consumer = nullptr;
    }
    // The reads in flight still hold this object in their completions; the link's timeouts end them.
    waiter->WaitUntil([this] { return readsInFlight.load() == 0; }, 100, 200);
}

// ---- Capture control ------------------------------------------------------------------------------

void TraceUpload::StartCapture() {
    if (!link)
        return;
    // The old status thread could still stop its capture and begin an upload, so it has to be gone
    // before AbortUpload looks for one. The join also frees statusThread: assigning to a
    // std::thread that is still joinable ends the program.
    JoinStatusThread();
    AbortUpload();
    {
        std::lock_guard guard(lock);
        powerZoomState = 0;
        before = 0;
        after = 0;
    }
    stopClaimed = false;
    failed = false;
    // Set before the thread exists, since StatusLoop leaves at once when it finds the flag false.
    captureActive = true;
    link->ClearCaptureStatus();
    // Waited for until it completes: the link's timeouts end it, and a capture the analyzer never
    // started is not watched.
    if (link->RunAndWait(link->CreateCommand(analyzer::LinkCommandId::StartCapture)) != analyzer::kSuccess) {
        Fail(kStartFailed);
        return;
    }
    statusThread = std::thread([this] { StatusLoop(); });
}

void TraceUpload::Fail(const char* message) {
    // Set before captureActive is cleared, so whoever sees the capture end can already ask whether
    // it failed.
    failed = true;
    captureActive = false;
    messages->Show(message, true);
}

// Clearing the flag makes StatusLoop leave after its current read or sleep, so the join can take
// that long. The id test keeps the status thread from joining itself, which could never finish.
void TraceUpload::JoinStatusThread() {
    captureActive = false;
    if (statusThread.joinable() && statusThread.get_id() != std::this_thread::get_id())
        statusThread.join();
}

// Ends a running upload in two steps: abort asks OnRead to finish at the next arrival instead of
// choosing another block, and if the wait runs out, a new generation disowns the read. The wait is
// made without the lock, because OnRead needs it to get on.
void TraceUpload::AbortUpload() {
    bool running = false;
    {
        std::lock_guard guard(lock);
        running = forwardBlock != -1;
        if (running)
            abort = true;
    }
    if (running)
        waiter->WaitUntil([this] { return !IsUploading(); }, 100, 10);
    {
        std::lock_guard guard(lock);
        if (forwardBlock != -1) {
            // The read in flight did not come back in time: leave it to arrive into the old buffers,
            // which it keeps alive, and forget it.
            ++generation;
            forwardBlock = -1;
            requestedBlock = -1;
            abort = false;
        }
    }
    // This also waits for a delivery under way. The consumer has to be attached again to receive
    // the next capture.
    AttachConsumer(nullptr);
}

void TraceUpload::StatusLoop() {
    while (captureActive) {
        // One read at a time, each waited for: on a slow or silent line reads must not pile up in the
        // link's queue, each to run into its own timeouts.
        const bool read = link->ReadCaptureStatusAndWait();
        // Tested before the result of the read, so that a status read failing while another thread
        // stops the capture does not count as a failed capture.
        if (stopClaimed)
            return; // stopped meanwhile: the stop reads the counts itself
        if (!read) {
            // The capture ends without an upload: there are no counts to upload by.
            Fail(kStatusFailed);
            return;
        }
        const std::uint8_t state = link->GetCaptureStatus().captureState;
        // The capture is over when the active bit is gone or the buffer is full. State 0xA0
        // (active, triggered) keeps polling; 0x90 (active, full) and 0x20 (no longer active) end
        // it.
        if (!(state & kStateActive) || (state & kStateBufferFull)) {
            // JoinStatusThread may have cleared the flag during the read; the capture is then
            // being given up and needs no upload.
            if (captureActive)
                StopCapture();
            return;
        }
        clock->SleepMs(kStatusPeriodMs);
    }
}

void TraceUpload::StopCapture() {
    // Tests and sets the flag in one step, so of two threads stopping at once only one goes on.
    // StartCapture clears it for the next capture.
    if (!link || stopClaimed.exchange(true))
        return;
    link->Submit(link->CreateCommand(analyzer::LinkCommandId::StopCapture));
    BeginUpload();
    // Cleared only after BeginUpload, so a caller that waits for the capture to end and then asks
    // IsUploading does not look into a gap between the two.
    captureActive = false;
}

// ---- The upload -----------------------------------------------------------------------------------

void TraceUpload::BeginUpload() {
    // The link is asked before the lock is taken, so the accessors need not wait for it.
    const bool demo = link->IsDemoMode();
    // Counts that could not be read are no counts: nothing is uploaded by them.
    const bool counted = demo || link->ReadCaptureStatusAndWait();
    const analyzer::CaptureStatus status = link->GetCaptureStatus();
    const bool powerZoom = HasPowerZoom(link->Capabilities());
    std::string failure;
    std::unique_ptr<analyzer::LinkCommand> firstRead;
    {
        std::lock_guard guard(lock);
        if (forwardBlock != -1)
            return;
        // Reads of an earlier upload may still arrive, and the new number makes OnRead drop them.
        // Everything is cleared before the tests below, so an early return leaves an empty buffer
        // and no upload.
        ++generation;
        buffers.reset();
        loadedBlocks.clear();
        loadedCount = 0;
        sampleCount = 0;
        blockCount = 0;
        forwardBlock = backwardBlock = requestedBlock = -1;
        forwardTurn = true;
        powerZoomState = 0;
        triggered = true;
        if (demo)
            return;
        if (!counted) {
            failed = true;
            failure = kStatusFailed;
        } else {
            triggered = (status.captureState & kStateTriggered) != 0;
            before = static_cast<int>(status.samplesBeforeTrigger);
            after = static_cast<int>(status.samplesAfterTrigger);
            // Nothing was captured. Without this return the + 1 below would make one sample of it.
            if (before == 0 && after <= 0)
                return;
        }
        // The 1 is the trigger sample: 100 before and 50 after make 151 samples, indexes 0 to 150,
        // with the trigger at index 100.
        const int count = after + before + 1;
        if (failure.empty()) {
            try {
                auto fresh = std::make_shared<Buffers>();
                fresh->samples.assign(static_cast<std::size_t>(count) * records::kSampleBytes, 0);
                fresh->powerZoom.assign(static_cast<std::size_t>(kPowerZoomRecords) * records::kSampleBytes,
                                        0);
                // Set only when both allocations have succeeded; on bad_alloc it stays null and
                // sampleCount stays 0.
                buffers = std::move(fresh);
            } catch (const std::bad_alloc&) {
                failure = platform::Format("Not enough memory for a trace of %d samples.", count);
            }
        }
        if (failure.empty()) {
            sampleCount = count;
            // Rounds up: 151 samples make 150 / 32 + 1 = 5 blocks, while 64 make 63 / 32 + 1 = 2.
            blockCount = (sampleCount - 1) / kBlockSamples + 1;
            loadedBlocks.assign(static_cast<std::size_t>(blockCount), false);
            // Rounds the trigger index down to the start of its block: 100 / 32 * 32 = 96.
            forwardBlock = before / kBlockSamples * kBlockSamples;
            // Possible only with a negative after: 64 before and -1 after make 64 samples, and a
            // start at 64 would lie past the last one.
            if (forwardBlock >= sampleCount)
                forwardBlock = 0;
            // State 1 makes MakeRead fetch the power zoom records ahead of the samples. OnRead
            // moves it to 2 and 3 as the two parts arrive; 0 means there are none to read.
            powerZoomState = powerZoom ? 1 : 0;
            forwardTurn = powerZoomState == 0;
            backwardBlock = forwardBlock;
            requestedBlock = -1;
            abort = false;
            firstUnloaded = 0;
            firstRead = MakeRead(forwardBlock);
        }
    }
    // Shown after the lock is released, so the message does not hold up other threads.
    if (!failure.empty())
        messages->Show(failure, true);
    // Sent without the lock, because the completion takes it in OnRead.
    if (firstRead)
        link->Submit(std::move(firstRead));
}

// A command built here has to be submitted: readsInFlight goes up here and comes down only in
// OnRead, and the destructor waits for it to reach 0. While a power zoom part is pending, first is
// ignored.
std::unique_ptr<analyzer::LinkCommand> TraceUpload::MakeRead(int first) {
    using analyzer::LinkCommandId;
    // The completion holds this reference, so the destination stays valid even if buffers is
    // replaced while the read is out.
    std::shared_ptr<Buffers> keep = buffers;
    const std::uint64_t current = generation;
    // The records of one read, in the buffers the read keeps alive.
    auto records = [](std::vector<std::uint8_t>& buffer, int index, int count) {
        return std::span<std::uint8_t>(buffer).subspan(
            static_cast<std::size_t>(index) * records::kSampleBytes,
            static_cast<std::size_t>(count) * records::kSampleBytes);
    };
    LinkCommandId id;
    std::uint32_t distance = 0;
    int count = 0;
    std::span<std::uint8_t> destination;
    if (powerZoomState == 1) {
        id = LinkCommandId::ReadPowerZoomFirst;
        distance = kPowerZoomTrigger;
        count = kPowerZoomTrigger;
        destination = records(keep->powerZoom, 0, count);
    } else if (powerZoomState == 2) {
        id = LinkCommandId::ReadPowerZoomSecond;
        // The remaining 256 records, placed right behind the 255 of the first part.
        count = kPowerZoomRecords - kPowerZoomTrigger;
        destination = records(keep->powerZoom, kPowerZoomTrigger, count);
    } else {
        // Samples are addressed by their distance from the trigger. With before = 100, block 64 is
        // read before the trigger at distance 36, and block 128 from the trigger at distance 28.
        const bool fromTrigger = first >= before;
        id = fromTrigger ? LinkCommandId::ReadSamplesFromTrigger : LinkCommandId::ReadSamplesBeforeTrigger;
        distance = static_cast<std::uint32_t>(fromTrigger ? first - before : before - first);
        // The last block may be short: of 151 samples, the block at 128 holds 23.
        count = std::min(kBlockSamples, sampleCount - first);
        destination = records(keep->samples, first, count);
    }
    auto command =
        link->CreateCommand(id, [this, current, keep](std::unique_ptr<analyzer::LinkCommand> done) {
            OnRead(std::move(done), current, keep);
        });
    command->param[0] = distance;
    command->param[1] = static_cast<std::uint32_t>(count);
    command->destination = destination;
    ++readsInFlight;
    return command;
}

void TraceUpload::MarkBlock(int first) {
    if (first < 0 || first >= sampleCount)
        return;
    const std::size_t block = static_cast<std::size_t>(first / kBlockSamples);
    // A requested block may be one that was read already. The test keeps loadedCount equal to the
    // number of set flags, on which IsComplete relies.
    if (!loadedBlocks[block]) {
        loadedBlocks[block] = true;
        ++loadedCount;
    }
}

// Takes the requested block if there is one, else a step forward or backward by turns, else the
// first gap. For 151 samples with 100 before the trigger, no power zoom and no requests, the order
// is 96, 64, 128, 32, 0: after 32 the forward step to 160 lies past the end, and the gap search
// finds 0.
std::unique_ptr<analyzer::LinkCommand> TraceUpload::ChooseNext() {
    int chosen = -1;
    if (requestedBlock != -1) {
        forwardTurn = true;
        backwardBlock = forwardBlock;
        chosen = requestedBlock;
        requestedBlock = -1;
    } else {
        forwardTurn = !forwardTurn;
        const int candidate = forwardTurn ? forwardBlock + kBlockSamples : backwardBlock - kBlockSamples;
        // The sign is tested first: a step back from block 0 gives -32, which must not reach
        // loadedBlocks as an index.
        if (candidate < 0 || candidate / kBlockSamples >= blockCount ||
            loadedBlocks[static_cast<std::size_t>(candidate / kBlockSamples)]) {
            // Blocks are never unloaded during an upload, so the search for the first gap only moves on.
            while (firstUnloaded < blockCount && loadedBlocks[static_cast<std::size_t>(firstUnloaded)])
                ++firstUnloaded;
            if (firstUnloaded >= blockCount) {
                // No gap is left. A forwardBlock of -1 is what IsUploading takes for the end of
                // the upload.
                forwardBlock = -1;
                backwardBlock = -1;
                forwardTurn = true;
                return nullptr;
            }
            chosen = firstUnloaded * kBlockSamples;
        } else {
            chosen = candidate;
        }
    }
    if (forwardTurn)
        forwardBlock = chosen;
    else
        backwardBlock = chosen;
    return MakeRead(chosen);
}

void TraceUpload::OnRead(std::unique_ptr<analyzer::LinkCommand> done, std::uint64_t readGeneration,
                         std::shared_ptr<Buffers> keep) {
    std::vector<Delivery> deliveries;
    std::unique_ptr<analyzer::LinkCommand> next;
    bool failed = false;
    {
        std::lock_guard guard(lock);
        if (readGeneration != generation) {
            --readsInFlight;
            return;
        }
        if (abort) {
            forwardBlock = -1;
            requestedBlock = -1;
            abort = false;
        } else if (done->status != analyzer::kSuccess) {
            // The upload ends only once its failure has been told (below), so that whoever waits for
            // the end finds the message there.
            failed = true;
        } else if (powerZoomState == 1) {
            deliveries.push_back({0, kPowerZoomTrigger, keep->powerZoom.data(), true});
            powerZoomState = 2;
            next = MakeRead(0);
        } else if (powerZoomState == 2) {
            deliveries.push_back(
                {kPowerZoomTrigger, kPowerZoomRecords - kPowerZoomTrigger,
                 keep->powerZoom.data() + static_cast<std::size_t>(kPowerZoomTrigger) * records::kSampleBytes,
                 true});
            powerZoomState = 3;
            next = ChooseNext();
        } else {
            const int distance = static_cast<int>(done->param[0]);
            const int first = done->command == analyzer::LinkCommandId::ReadSamplesBeforeTrigger
                                  ? before - distance
                                  : before + distance;
            const int count = static_cast<int>(done->param[1]);
            if (first >= 0 && first + count <= sampleCount) {
                MarkBlock(first);
                deliveries.push_back(
                    {first, count,
                     keep->samples.data() + static_cast<std::size_t>(first) * records::kSampleBytes, false});
            }
            next = ChooseNext();
        }
        if (!deliveries.empty())
            ++deliveriesPending;
    }
    if (failed) {
        ReadFailed(*done);
        std::lock_guard guard(lock);
        if (readGeneration == generation) {
            forwardBlock = -1;
            requestedBlock = -1;
        }
    }
    // The next read goes out before this block is handed on, so the link works while the consumer does.
    if (next)
        link->Submit(std::move(next));
    Deliver(deliveries, keep);
    if (!deliveries.empty()) {
        std::lock_guard guard(lock);
        --deliveriesPending;
    }
    --readsInFlight;
}

void TraceUpload::ReadFailed(const analyzer::LinkCommand& done) {
    // Such an error still ends the upload in OnRead, but no message is shown for it here.
    if (done.status == analyzer::kTransferError)
        return;
    messages->Show(
        platform::Format("Error reading trace data for sample index %d, length %d.\nCommand %d State %d "
                         "Expected %d Read %d Error %d ComErrors 0x%x.\nRead Index %d Write Index %d "
                         "First 0x%x Last 0x%x.",
                         static_cast<int>(done.param[0]), static_cast<int>(done.param[1]),
                         static_cast<int>(analyzer::Number(done.command)),
                         static_cast<int>(analyzer::Number(done.state)), done.expected, done.received,
                         done.status, done.commErrors, done.readIndex, done.writeIndex,
                         static_cast<unsigned>(done.firstByte), static_cast<unsigned>(done.lastByte)),
        true);
}

void TraceUpload::Deliver(const std::vector<Delivery>& deliveries, const std::shared_ptr<Buffers>& keep) {
    if (deliveries.empty())
        return;
    // Held until the last block is handed over, so AttachConsumer cannot return while the old
    // consumer is being called. The inner lock is released before the calls, which lets the
    // consumer use the accessors.
    std::lock_guard delivering(deliveryLock);
    TraceBlockConsumer* target = nullptr;
    {
        std::lock_guard guard(lock);
        if (buffers != keep)
            return; // a new upload began meanwhile
        target = consumer;
    }
    if (!target)
        return;
    for (const Delivery& d : deliveries)
        target->DeliverBlock(d.first, d.count, d.records, d.powerZoom);
}

void TraceUpload::RequestBlock(int sampleIndex) {
    std::lock_guard guard(lock);
    if (sampleIndex < 0 || sampleIndex >= sampleCount)
        return;
    // Only noted here, as the start of its block (70 becomes 64); ChooseNext takes it up when the
    // read in flight has arrived. A later request replaces one still waiting.
    requestedBlock = sampleIndex / kBlockSamples * kBlockSamples;
}

void TraceUpload::AttachConsumer(TraceBlockConsumer* newConsumer) {
    // Held from the snapshot to the last call, so a block that arrives meanwhile waits in Deliver
    // and then goes to the new consumer. Being recursive, the mutex lets a consumer detach itself
    // from within DeliverBlock.
    std::lock_guard delivering(deliveryLock);
    std::vector<Delivery> deliveries;
    std::shared_ptr<Buffers> keep;
    {
        std::lock_guard guard(lock);
        if (newConsumer == consumer)
            return;
        consumer = newConsumer;
        if (!consumer || !buffers)
            return;
        keep = buffers;
        const std::uint8_t* zoom = keep->powerZoom.data();
        // In state 2 the first 255 records have arrived, in state 3 all 511.
        if (powerZoomState == 2 || powerZoomState == 3)
            deliveries.push_back({0, kPowerZoomTrigger, zoom, true});
        if (powerZoomState == 3)
            deliveries.push_back({kPowerZoomTrigger, kPowerZoomRecords - kPowerZoomTrigger,
                                  zoom + static_cast<std::size_t>(kPowerZoomTrigger) * records::kSampleBytes,
                                  true});
        for (int block = 0; block < blockCount; ++block) {
            if (!loadedBlocks[static_cast<std::size_t>(block)])
                continue;
            const int first = block * kBlockSamples;
            deliveries.push_back(
                {first, std::min(kBlockSamples, sampleCount - first),
                 keep->samples.data() + static_cast<std::size_t>(first) * records::kSampleBytes, false});
        }
    }
    for (const Delivery& d : deliveries)
        newConsumer->DeliverBlock(d.first, d.count, d.records, d.powerZoom);
}

// ---- Accessors ------------------------------------------------------------------------------------

TraceBlockConsumer* TraceUpload::Consumer() const {
    std::lock_guard guard(lock);
    return consumer;
}

bool TraceUpload::IsUploading() const {
    std::lock_guard guard(lock);
    return forwardBlock != -1 || deliveriesPending > 0;
}

// Before and After lock separately, so a pair of calls may straddle the start of a new upload.
int TraceUpload::Before() const {
    std::lock_guard guard(lock);
    return before;
}

int TraceUpload::After() const {
    std::lock_guard guard(lock);
    return after;
}

bool TraceUpload::Triggered() const {
    std::lock_guard guard(lock);
    return triggered;
}

int TraceUpload::SampleCount() const {
    std::lock_guard guard(lock);
    return sampleCount;
}

int TraceUpload::BlockCount() const {
    std::lock_guard guard(lock);
    return blockCount;
}

int TraceUpload::FirstSampleNumber() const {
    std::lock_guard guard(lock);
    return firstSampleNumber;
}

// Neither BeginUpload nor Allocate resets this number, so it carries over to the next trace.
void TraceUpload::SetFirstSampleNumber(int number) {
    std::lock_guard guard(lock);
    firstSampleNumber = number;
}

const std::uint8_t* TraceUpload::Sample(int index) const {
    std::lock_guard guard(lock);
    if (!buffers || index < 0 || index >= sampleCount)
        return nullptr;
    // The pointer is used after the lock is released and is good only as long as these buffers
    // exist; BeginUpload and Allocate let go of them.
    return buffers->samples.data() + static_cast<std::size_t>(index) * records::kSampleBytes;
}

const std::uint8_t* TraceUpload::Samples() const {
    std::lock_guard guard(lock);
    return buffers && sampleCount > 0 ? buffers->samples.data() : nullptr;
}

bool TraceUpload::IsBlockLoaded(int block) const {
    std::lock_guard guard(lock);
    return block >= 0 && block < blockCount && loadedBlocks[static_cast<std::size_t>(block)];
}

bool TraceUpload::IsSampleLoaded(int index) const {
    std::lock_guard guard(lock);
    // The range tests come first because the vector's index is not checked.
    return index >= 0 && index < sampleCount && loadedBlocks[static_cast<std::size_t>(index / kBlockSamples)];
}

bool TraceUpload::IsComplete() const {
    std::lock_guard guard(lock);
    // An empty buffer counts as complete, with 0 of 0 blocks.
    return loadedCount == blockCount;
}

int TraceUpload::LoadedBlockCount() const {
    std::lock_guard guard(lock);
    return loadedCount;
}

int TraceUpload::LoadedSampleCount() const {
    std::lock_guard guard(lock);
    if (loadedCount == 0)
        return 0;
    // Counts full blocks and takes off what the last one lacks. Of 151 samples the last block
    // holds 151 - 128 = 23, so with blocks 3 and 4 loaded the result is 2 * 32 - 9 = 55.
    const int lastSize = sampleCount - (blockCount - 1) * kBlockSamples;
    const bool lastLoaded =
        loadedBlocks.size() == static_cast<std::size_t>(blockCount) && loadedBlocks.back();
    return loadedCount * kBlockSamples - (lastLoaded ? kBlockSamples - lastSize : 0);
}

bool TraceUpload::PowerZoomLoaded() const {
    std::lock_guard guard(lock);
    return powerZoomState == 3;
}

int TraceUpload::PowerZoomState() const {
    std::lock_guard guard(lock);
    return powerZoomState;
}

// Gives nothing until both parts are in. The record is copied under the lock, so it outlasts the
// buffers; out needs room for kSampleBytes.
bool TraceUpload::PowerZoomRecord(int index, std::uint8_t* out) const {
    std::lock_guard guard(lock);
    if (powerZoomState != 3 || !buffers || index < 0 || index >= kPowerZoomRecords)
        return false;
    std::copy_n(buffers->powerZoom.data() + static_cast<std::size_t>(index) * records::kSampleBytes,
                records::kSampleBytes, out);
    return true;
}

std::uint8_t* TraceUpload::Allocate(int newBefore, int newAfter, bool triggerOnly) {
    std::lock_guard guard(lock);
    // Makes OnRead drop a read still out, which would otherwise be recorded in the new buffer.
    ++generation;
    before = std::max(0, newBefore);
    after = std::max(0, newAfter);
    forwardBlock = backwardBlock = requestedBlock = -1;
    powerZoomState = 0;
    loadedCount = 0;
    auto fresh = std::make_shared<Buffers>();
    fresh->powerZoom.assign(static_cast<std::size_t>(kPowerZoomRecords) * records::kSampleBytes, 0);
    // Counts of 10 and 20 give 31 samples; 0 and 0 give none, or 1 with triggerOnly.
    sampleCount = before == 0 && after == 0 && !triggerOnly ? 0 : before + after + 1;
    blockCount = sampleCount == 0 ? 0 : (sampleCount - 1) / kBlockSamples + 1;
    fresh->samples.assign(static_cast<std::size_t>(sampleCount) * records::kSampleBytes, 0);
    loadedBlocks.assign(static_cast<std::size_t>(blockCount), false);
    buffers = std::move(fresh);
    return sampleCount > 0 ? buffers->samples.data() : nullptr;
}

// Marks each block the range touches, even in part: 4 samples from index 30 reach index 33 and
// mark blocks 0 and 1. The consumer is not told.
void TraceUpload::MarkLoaded(int first, int count) {
    std::lock_guard guard(lock);
    if (count <= 0)
        return;
    const int last = std::min(sampleCount, first + count) - 1;
    // With an empty buffer last is -1, and -1 / 32 is 0, so only the test against blockCount keeps
    // block 0 from being touched.
    for (int block = std::max(0, first) / kBlockSamples; block <= last / kBlockSamples && block < blockCount;
         ++block) {
        if (!loadedBlocks[static_cast<std::size_t>(block)]) {
            loadedBlocks[static_cast<std::size_t>(block)] = true;
            ++loadedCount;
        }
    }
}

} // namespace trace
