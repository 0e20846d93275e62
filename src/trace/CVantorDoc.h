#pragma once

#include "link/BoardCapabilities.h"
#include "platform/Document.h"
#include "records/SampleBits.h"
#include "signals/SignalList.h"
#include "trace/ChangeSummary.h"
#include "trace/SampleTimes.h"
#include "trace/TraceBlockConsumer.h"
#include "trace/TraceDocObserver.h"
#include "trace/TraceSetup.h"
#include "trace/TraceUpload.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace analyzer {
class AnalyzerLink;
}
namespace platform {
class Clock;
class MessageSink;
class WaitHelper;
} // namespace platform
namespace signals {
class SignalCatalogs;
}

namespace trace {

struct ListingContext;
struct TraceDryRun;

// What a trace document works with: the catalogs its lists are built from, the board they are built
// for, where messages go, and for the real-time document the analyzer's link and upload.
struct TraceDocContext {
    const signals::SignalCatalogs* catalogs = nullptr;
    analyzer::BoardCapabilities board;
    platform::MessageSink* messages = nullptr;
    analyzer::AnalyzerLink* link = nullptr;
    TraceUpload* analyzerUpload = nullptr;
    platform::Clock* clock = nullptr;
    platform::WaitHelper* waiter = nullptr;
};

// The trace document: one capture with its samples, the three signal lists that display it, its setup,
// three markers, the search and filter patterns and the map from display lines to samples that the
// filter makes. A real-time document takes its samples from the analyzer's upload; a document read
// from a trace data file holds them in an upload of its own.
//
// Blocks arrive on the link's worker thread (DeliverBlock), which only marks them loaded and queues a
// notice; the user-interface thread takes the notices (TakeNotices), brings the signal lists up to date
// and tells the views. The lists are thus only ever touched on the user-interface thread.
class CVantorDoc : public platform::DocumentOf<TraceDocHint, TraceDocUpdate>, public TraceBlockConsumer {
public:
    static constexpr int kTriggerMarker = 0;
    static constexpr const char* kNoSetupName = "<New>";

    // A new document; its lists and setup are copied from `source` when given, else built by default.
    CVantorDoc(const TraceDocContext& context, bool realTime, const CVantorDoc* source = nullptr);
    ~CVantorDoc() override;
    CVantorDoc(const CVantorDoc&) = delete;
    CVantorDoc& operator=(const CVantorDoc&) = delete;

    bool IsRealTime() const { return realTime; }
    bool CapturePending() const { return capturePending; }
    bool HasCapture() const { return hasCapture; }
    // False after taking over a capture that was stopped before its trigger fired: the trace then has
    // no trigger marker.
    bool Triggered() const { return triggered; }
    // Whether closing the document would lose something the user has not saved: a live capture taken
    // over and not written to a file since, or a changed document read from a file.
    bool HasUnsavedChanges() const override { return realTime ? captureUnsaved : IsModified(); }
    // The live capture was written to a trace data file.
    void MarkCaptureSaved() { captureUnsaved = false; }
    const TraceDocContext& Context() const { return context; }

    const std::string& Description() const { return description; }
    void SetDescription(const std::string& text); // hint 10
    // The description as a file reader sets it, before the document has views (no hint).
    void SetDescriptionText(const std::string& text) { description = text; }
    const std::string& SetupFile() const { return setupFile; }
    void SetSetupFile(const std::string& text) { setupFile = text; }
    const std::string& SetupName() const { return setupName; }
    // Hint 11: the windows show the entry of the name and the setup's modified state again.
    void SetSetupName(const std::string& text);

    // The setup and its file. The document remembers the setup as it was last read from its file (or
    // reset for "<New>", or written by the setup dialog): a real-time setup that differs from it has been
    // edited since, shows as modified and runs as edited; one that does not is read again at Start, so a
    // file another program changed is picked up.
    // Reads `path` into the setup as the setup list's entry `name`; false (with the file's message) when
    // it could not be read. Hint 11.
    bool ChooseSetupFile(const std::string& path, const std::string& name,
                         const signals::SignalCatalogs& catalogs, platform::MessageSink& messages);
    // "<New>": a reset setup without a file. Hint 11.
    void ChooseNewSetup(const signals::SignalCatalogs& catalogs);
    // The setup dialog opened or saved `path` holding `fileSetup`: that is now the setup's file.
    void SetSetupOrigin(const std::string& path, const TraceSetup& fileSetup);
    bool IsSetupEdited() const;
    // Start: reads the setup's file again unless the setup was edited since it was loaded. False when
    // that read failed (the setup is then not to be sent).
    bool ReadSetupForStart(const signals::SignalCatalogs& catalogs, platform::MessageSink& messages);
    // The setup dialog changed the setup: the windows show its entry and modified state again (hint 11).
    void SetupChanged();

    signals::SignalList& WaveformList() { return waveformList; }
    signals::SignalList& StateList() { return stateList; }
    signals::SignalList& PowerZoomList() { return powerZoomList; }
    const signals::SignalList& StateList() const { return stateList; }
    const signals::SignalList& WaveformList() const { return waveformList; }
    const signals::SignalList& PowerZoomList() const { return powerZoomList; }
    signals::SignalList& SearchPattern() { return searchPattern; }
    signals::SignalList& FilterPattern() { return filterPattern; }
    TraceSetup& Setup() { return setup; }
    const TraceSetup& Setup() const { return setup; }

    // The upload that holds the samples: the analyzer's for a real-time document, the own one otherwise.
    TraceUpload& Upload();
    const TraceUpload& Upload() const;
    TraceUpload& OwnSamples() { return ownSamples; }
    // The record of sample `index` (a power zoom index 0..510 with the flag); null when there is none.
    const std::uint8_t* Sample(std::int32_t index, bool powerZoom = false) const;
    // The power zoom records of a document read from a file (511 of them, zero until read).
    std::uint8_t* FilePowerZoomRecords() { return filePowerZoom.data(); }
    // The file held a power zoom capture: the power zoom display reads the file's records.
    void UseFilePowerZoom();
    // The power zoom records in use (511 of them); null when there is no power zoom capture.
    const std::uint8_t* PowerZoomRecords() const { return listPowerZoom; }

    // Samples and display lines.
    std::int32_t SampleCount() const { return sampleCount; }
    std::int32_t LineCount() const { return lineCount; }
    std::int32_t FirstSampleNumber() const { return firstSampleNumber; }
    bool IsLoaded(std::int32_t index, bool powerZoom = false) const;
    // The first sample of first .. last that has not arrived; -1 when all have.
    std::int32_t FirstUnloaded(std::int32_t first, std::int32_t last, bool powerZoom = false) const;
    bool IsShown(std::int32_t index) const;
    bool IsAbsent(std::int32_t index) const { return absent.Get(index); }
    bool IsFiltered() const { return lineCount != sampleCount; }
    // Every sample has the display line of its own index (no filter, nothing absent).
    bool LinesAreSamples() const { return lineMap.empty() && lineCount == sampleCount; }
    std::int32_t LineOfSample(std::int32_t index) const;
    std::int32_t SampleOfLine(std::int32_t line) const;
    const records::SampleBits& FilterPass() const { return filterPass; }
    const records::SampleBits& Absent() const { return absent; }
    // Asks the upload to read the block of a sample that has not arrived yet.
    void RequestSample(std::int32_t index);

    // Try on Saved Trace's result, which the listing marks (the level entries, the stored samples); null
    // when there is none. Hint 13.
    void SetTryMarks(std::shared_ptr<const TraceDryRun> marks);
    const TraceDryRun* TryMarks() const { return tryMarks.get(); }

    // Markers: 0 the trigger, 1 and 2 the user's; -1 = not set.
    std::int32_t Marker(int i) const;
    void SetMarker(int i, std::int32_t index);
    std::int32_t PowerZoomMarker(int i) const;
    void SetPowerZoomMarker(int i, std::int32_t index);

    // Capture life cycle of the real-time document.
    void BeginCapture();
    void TakeOverCapture();
    // After the file reader filled the own samples (marking the samples it found with ClearAbsent).
    void TakeOverFileSamples();
    // File reading: one bit per sample, all absent, for `count` samples; a sample found clears its bit.
    void PrepareAbsent(std::uint32_t count) { absent.Reset(count, true); }
    void ClearAbsent(std::uint32_t index) { absent.Set(index, false); }

    // On the link's worker thread: marks the block loaded and queues its notice.
    void DeliverBlock(int first, int count, const std::uint8_t* records, bool powerZoom) override;
    // On the user-interface thread: updates the lists from the queued blocks and sends hint 8 for each,
    // in arrival order. Returns the number of notices taken.
    int TakeNotices();

    // Views and commands.
    void GoToSample(std::int32_t index, bool powerZoom); // hint 9
    void ApplyFilter(std::int32_t topSample);
    // Find Next (forward) or Find Previous starting from marker 1, else from `topSample`; in the stored
    // samples for a file document, in the analyzer for the real-time one. Sets marker 1 (the power zoom
    // marker 1 in a power zoom view) to the match; shows "No match found." when there is none. True
    // when a match was found.
    bool Find(bool forward, std::int32_t topSample, bool powerZoomView = false);

    // Go-to commands.
    enum class GoTo { Trigger, Marker1, Marker2, Start, End, SampleNumber };
    // Whether the command is offered (the markers must be set; Start and End need samples; Find and Go
    // to Sample # are not offered while the real-time capture is active).
    bool CanGoTo(GoTo what, bool powerZoomView = false) const;
    // The index a command goes to (`number` is the sample number of Go to Sample #, clamped into the
    // trace); -1 when the command is not offered.
    std::int32_t GoToIndex(GoTo what, std::int32_t number = 0, bool powerZoomView = false) const;
    bool CanFind() const;
    bool CanFilter(bool powerZoomView) const;
    // Copy of listing rows: there are samples and, for the real-time document, they have been read (not
    // in a power zoom view, which has no listing).
    bool CanCopy(bool powerZoomView) const;

    // The time from sample a to sample b in the list's time stamps, negative when b lies before a, with
    // the digits of the trace's finest step; empty when either is -1 or the list has no time group.
    std::string ElapsedText(std::int32_t a, std::int32_t b, const signals::SignalList& list,
                            bool picoseconds);
    // The time of marker 1 or 2 from the trigger (the power zoom markers in a power zoom view), as the
    // marker's ACCUM cell shows it; "not triggered" when the capture's trigger never fired.
    std::string TimeFromTriggerText(int marker, const signals::SignalList& list, bool powerZoomView);
    // Everything a listing cell of `list` needs (the caller sets previousSample as it draws the rows).
    ListingContext MakeListingContext(const signals::SignalList& list, bool powerZoom);
    // The running time sums over the list's time group (built once per capture or file); null without one.
    const SampleTimes* TimesFor(const signals::SignalList& list);
    // Which sample bits change where along the display lines (the power zoom records with the flag):
    // summarised as blocks arrive, when the file is read and when a filter is applied, so that a view
    // zoomed out over the whole trace reads summaries instead of every record. Built here when it is
    // not yet over the records and lines in use.
    const ChangeSummary& Changes(bool powerZoom = false);

private:
    struct Notice {
        int first;
        int count;
        bool powerZoom;
        const std::uint8_t* base; // record 0 of the buffer the block belongs to
    };

    void PrepareArrays(std::int32_t before, std::int32_t after);
    void ResetPattern(signals::SignalList& pattern);
    const std::uint8_t* SampleBase() const;
    std::uint32_t StoredSamples() const;
    void SummariseLines();
    bool FindInSamples(bool forward, std::int32_t topSample, bool powerZoomView);
    bool FindInAnalyzer(bool forward, std::int32_t topSample, bool powerZoomView);
    std::int32_t SearchStart(bool forward, std::int32_t marker1, std::int32_t topSample) const;

    TraceDocContext context;
    bool realTime;
    bool capturePending = false;
    bool hasCapture = false;
    bool triggered = true;
    bool captureUnsaved = false;
    std::string description;
    signals::SignalList waveformList{signals::ListKind::Waveform};
    signals::SignalList stateList{signals::ListKind::State};
    signals::SignalList powerZoomList{signals::ListKind::Waveform};
    TraceUpload ownSamples;
    TraceSetup setup;
    TraceSetup setupOrigin; // the setup as last read from or written to setupFile (reset for "<New>")
    std::string setupFile;
    std::string setupName = kNoSetupName;
    records::SampleBits loaded;
    bool powerZoomLoaded = true;
    records::SampleBits filterPass;
    // Display line -> sample index; left empty while every sample has its own line (no filter, nothing
    // absent), so that a trace of millions of samples does not carry an identity map.
    std::vector<std::int32_t> lineMap;
    std::int32_t lineCount = 0;
    std::int32_t sampleCount = 0;
    records::SampleBits absent; // empty: nothing is absent
    std::array<std::int32_t, 3> markers{-1, -1, -1};
    std::array<std::int32_t, 3> powerZoomMarkers{-1, -1, -1};
    std::int32_t firstSampleNumber = 0;
    std::shared_ptr<const TraceDryRun> tryMarks;
    signals::SignalList searchPattern{signals::ListKind::TracePattern};
    signals::SignalList filterPattern{signals::ListKind::TracePattern};

    std::mutex noticeLock; // guards `notices`
    std::vector<Notice> notices;
    // Record 0 of the sample and power zoom buffers that the lists read (user-interface thread).
    const std::uint8_t* listSamples = nullptr;
    const std::uint8_t* listPowerZoom = nullptr;
    std::vector<std::uint8_t> filePowerZoom;

    // Running time sums, rebuilt when blocks arrived since they were built.
    SampleTimes mainTimes;
    SampleTimes powerZoomTimes;
    std::uint64_t blockGeneration = 0;
    std::uint64_t mainTimesGeneration = ~std::uint64_t{0};
    std::uint64_t powerZoomTimesGeneration = ~std::uint64_t{0};

    // Change summaries over the samples (kept up to date block by block), over the lines of a filter or
    // of a file with absent samples, and over the power zoom records.
    ChangeSummary sampleChanges;
    ChangeSummary lineChanges;
    ChangeSummary powerZoomChanges;
};

} // namespace trace
