#pragma once

#include "trace/TraceBlockConsumer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace analyzer {
class AnalyzerLink;
class BoardCapabilities;
struct LinkCommand;
} // namespace analyzer

namespace platform {
class Clock;
class MessageSink;
class WaitHelper;
} // namespace platform

namespace trace {

inline constexpr int kBlockSamples = 32;
inline constexpr int kPowerZoomRecords = 511;
inline constexpr int kPowerZoomTrigger = 255;

// Whether the board captures the power zoom records around the trigger (not the Merlin class, not the
// Kestrel).
bool HasPowerZoom(const analyzer::BoardCapabilities& board);

// The sample buffer of one capture, and the machinery that fills it from the analyzer: starting a
// capture, watching its status every 200 ms on a thread of its own, stopping it, and reading the
// samples back in 32-sample blocks, the trigger block first and then outward, with a block a view asks
// for read next. Every block that arrives is handed to the attached consumer (the trace document).
// The analyzer's upload is one object for the run; a document read from a file owns one without a
// link, filled by the file reader.
class TraceUpload {
public:
    TraceUpload(analyzer::AnalyzerLink& link, platform::MessageSink& messages, platform::Clock& clock,
                platform::WaitHelper& waiter);
    // Samples without an analyzer (a trace read from a file).
    TraceUpload();
    ~TraceUpload();
    TraceUpload(const TraceUpload&) = delete;
    TraceUpload& operator=(const TraceUpload&) = delete;

    // Capture control; the caller has sent the setup first.
    void StartCapture();
    // Stops the capture and begins the upload. Runs once per capture: the status thread and the user
    // may both ask for it.
    void StopCapture();
    // Asks that the block holding this sample be read next. Indexes outside the buffer are ignored.
    void RequestBlock(int sampleIndex);

    bool IsCaptureActive() const { return captureActive.load(); }
    // The last capture ended on a link failure, with its message shown: the analyzer did not start
    // it, or its status could not be read, so nothing was or will be uploaded.
    bool CaptureFailed() const { return failed.load(); }
    bool IsUploading() const;
    int Before() const;
    int After() const;
    // Whether the trigger fired in the capture being uploaded (the status at its stop said so). A capture
    // stopped before it triggered holds only samples before a trigger that never came.
    bool Triggered() const;
    int SampleCount() const;
    int BlockCount() const;
    int FirstSampleNumber() const;
    void SetFirstSampleNumber(int number);

    // The consumer receives every block read from now on and, at once, everything read so far. Null
    // detaches; no block is being handed to the old consumer when this returns.
    void AttachConsumer(TraceBlockConsumer* consumer);
    TraceBlockConsumer* Consumer() const;

    // The record of a sample, or null when the buffer is missing or the index is outside it. The bytes
    // are meaningful once the sample's block is loaded.
    const std::uint8_t* Sample(int index) const;
    const std::uint8_t* Samples() const;
    bool IsBlockLoaded(int block) const;
    bool IsSampleLoaded(int index) const;
    // Every block of the buffer has been read.
    bool IsComplete() const;
    int LoadedBlockCount() const;
    // The samples of the loaded blocks (the last block may be short).
    int LoadedSampleCount() const;

    bool PowerZoomLoaded() const;
    // Copies power zoom record i (0..510) when the power zoom capture is loaded.
    bool PowerZoomRecord(int index, std::uint8_t* out) const;
    int PowerZoomState() const;

    // Filling without an analyzer: sizes the buffer for before + after + 1 samples, zeroed and nothing
    // loaded, and returns the records to fill. When both counts are 0 there is no sample, as after an
    // empty capture, unless `triggerOnly` says the one trigger sample is there (a file of one sample).
    std::uint8_t* Allocate(int before, int after, bool triggerOnly = false);
    void MarkLoaded(int first, int count);

private:
    struct Buffers {
        std::vector<std::uint8_t> samples;
        std::vector<std::uint8_t> powerZoom;
    };
    struct Delivery {
        int first;
        int count;
        const std::uint8_t* records;
        bool powerZoom;
    };

    void StatusLoop();
    // Ends the capture on a link failure with `message`.
    void Fail(const char* message);
    void JoinStatusThread();
    void AbortUpload();
    void BeginUpload();
    // Builds the read of the block at `first` (or the pending power zoom block). Under the lock.
    std::unique_ptr<analyzer::LinkCommand> MakeRead(int first);
    // Picks the next block after one arrived; returns its read, or null when the upload is complete.
    // Under the lock.
    std::unique_ptr<analyzer::LinkCommand> ChooseNext();
    void OnRead(std::unique_ptr<analyzer::LinkCommand> done, std::uint64_t generation,
                std::shared_ptr<Buffers> buffers);
    void ReadFailed(const analyzer::LinkCommand& done);
    void Deliver(const std::vector<Delivery>& deliveries, const std::shared_ptr<Buffers>& keep);
    void MarkBlock(int first);

    analyzer::AnalyzerLink* link = nullptr;
    platform::MessageSink* messages = nullptr;
    platform::Clock* clock = nullptr;
    platform::WaitHelper* waiter = nullptr;

    // Guards every field below.
    mutable std::mutex lock;
    std::shared_ptr<Buffers> buffers;
    std::vector<bool> loadedBlocks;
    int loadedCount = 0;
    int sampleCount = 0;
    int blockCount = 0;
    int forwardBlock = -1;
    bool forwardTurn = true;
    int backwardBlock = -1;
    int requestedBlock = -1;
    int firstUnloaded = 0; // no block below it is missing
    bool abort = false;
    int before = 0;
    int after = 0;
    bool triggered = true;
    int firstSampleNumber = 0;
    int powerZoomState = 0;
    TraceBlockConsumer* consumer = nullptr;
    // Counts uploads; a read that arrives for an earlier one is dropped.
    std::uint64_t generation = 0;

    // Held while a block is handed to the consumer, so that detaching waits for a delivery in flight.
    std::recursive_mutex deliveryLock;
    std::atomic<bool> captureActive{false};
    std::atomic<bool> stopClaimed{false};
    std::atomic<bool> failed{false};
    std::atomic<int> readsInFlight{0};
    // Blocks taken from a read but not yet handed to the consumer: the upload is not over until the
    // last of them has been delivered. Guarded by `lock`.
    int deliveriesPending = 0;
    std::thread statusThread;
};

} // namespace trace
