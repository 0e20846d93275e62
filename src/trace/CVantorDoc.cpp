#include "trace/CVantorDoc.h"

#include "platform/MessageSink.h"
#include "records/SampleRecord.h"
#include "records/TimeText.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalUpdate.h"
#include "trace/AnalyzerSearch.h"
#include "trace/EventPattern.h"
#include "trace/ListingValue.h"
#include "trace/TraceDryRun.h"
#include "trace/TraceSetupFile.h"

#include <algorithm>

namespace trace {

namespace {

constexpr const char* kNoMatch = "No match found.";

void ResizeList(signals::SignalList& list, std::uint32_t count) {
    for (auto& signal : list)
        signals::Resize(*signal, count);
}

} // namespace

CVantorDoc::CVantorDoc(const TraceDocContext& context, bool realTime, const CVantorDoc* source)
    : context(context), realTime(realTime),
      filePowerZoom(static_cast<std::size_t>(kPowerZoomRecords) * records::kSampleBytes, 0) {
    if (realTime)
        SetTitle("New");
    const analyzer::BoardCapabilities& board = context.board;
    if (source != nullptr) {
        waveformList = source->waveformList;
        stateList = source->stateList;
        powerZoomList = source->powerZoomList;
        // The copies must not read the source's samples: they start empty.
        ResizeList(waveformList, 0);
        ResizeList(stateList, 0);
        ResizeList(powerZoomList, 0);
        setup.CopyFrom(source->setup);
        setupName = setup.Name();
        // What ran in the source is what this document runs: the copy counts as loaded.
        setupOrigin = setup;
    } else if (context.catalogs != nullptr) {
        signals::BuildDefault(waveformList, *context.catalogs, board, 0, signals::ListKind::Waveform);
        signals::BuildDefault(stateList, *context.catalogs, board, 0, signals::ListKind::State);
        signals::BuildDefault(powerZoomList, *context.catalogs, board, 0, signals::ListKind::Waveform);
        setup.Reset(*context.catalogs, board);
        setupOrigin = setup;
    }
    // The search and filter patterns start from the defaults even when a source is given; the
    // source's own patterns are not carried over.
    if (context.catalogs != nullptr) {
        signals::BuildDefault(searchPattern, *context.catalogs, board, 1, signals::ListKind::TracePattern);
        signals::BuildDefault(filterPattern, *context.catalogs, board, 1, signals::ListKind::TracePattern);
    }
}

CVantorDoc::~CVantorDoc() {
    // Detaches only itself: another document may have attached to the same upload in the meantime
    // and must keep receiving its blocks.
    if (realTime && context.analyzerUpload != nullptr && context.analyzerUpload->Consumer() == this)
        context.analyzerUpload->AttachConsumer(nullptr);
}

void CVantorDoc::SetDescription(const std::string& text) {
    description = text;
    UpdateAllViews(nullptr, kHintDescription);
}

void CVantorDoc::SetSetupName(const std::string& text) {
    setupName = text;
    UpdateAllViews(nullptr, kHintSetupName);
}

bool CVantorDoc::ChooseSetupFile(const std::string& file, const std::string& name,
                                 const signals::SignalCatalogs& catalogs, platform::MessageSink& messages) {
    setupFile = file;
    const bool read = TraceSetupFile::LoadSetupFile(setup, file, catalogs, messages);
    // The origin is taken whether or not the file could be read, so the document does not count as
    // edited right after the choice. The name is set last because it notifies the views, which
    // then find setup, file and origin already in place.
    setupOrigin = setup;
    SetSetupName(name);
    return read;
}

void CVantorDoc::ChooseNewSetup(const signals::SignalCatalogs& catalogs) {
    setup.Reset(catalogs, context.board);
    setupOrigin = setup;
    // With no file name, ReadSetupForStart leaves the setup as it is.
    setupFile.clear();
    SetSetupName(kNoSetupName);
}

void CVantorDoc::SetSetupOrigin(const std::string& file, const TraceSetup& fileSetup) {
    setupFile = file;
    setupOrigin = fileSetup;
}

bool CVantorDoc::IsSetupEdited() const {
    return realTime && !SameSetup(setup, setupOrigin);
}

bool CVantorDoc::ReadSetupForStart(const signals::SignalCatalogs& catalogs, platform::MessageSink& messages) {
    // Edits made in the document win over the file, so an edited setup is not read again; nothing
    // has failed then, hence true. Otherwise the file is loaded anew, which picks up changes made
    // to it since it was chosen.
    if (setupFile.empty() || IsSetupEdited())
        return true;
    const bool read = TraceSetupFile::LoadSetupFile(setup, setupFile, catalogs, messages);
    setupOrigin = setup;
    return read;
}

void CVantorDoc::SetupChanged() {
    UpdateAllViews(nullptr, kHintSetupName);
}

TraceUpload& CVantorDoc::Upload() {
    // A real-time document without an upload in its context falls back to its own samples. The
    // const overload below must make the same choice, or readers and writers would work on
    // different stores.
    return realTime && context.analyzerUpload != nullptr ? *context.analyzerUpload : ownSamples;
}

const TraceUpload& CVantorDoc::Upload() const {
    return realTime && context.analyzerUpload != nullptr ? *context.analyzerUpload : ownSamples;
}

const std::uint8_t* CVantorDoc::SampleBase() const {
    return Upload().Samples();
}

// Gives null for an index outside the trace and for a power zoom record before any power zoom
// block has been set, so callers have to test the result.
const std::uint8_t* CVantorDoc::Sample(std::int32_t index, bool powerZoom) const {
    if (index < 0)
        return nullptr;
    if (powerZoom) {
        if (index >= kPowerZoomRecords || listPowerZoom == nullptr)
            return nullptr;
        return listPowerZoom + static_cast<std::size_t>(index) * records::kSampleBytes;
    }
    if (index >= sampleCount)
        return nullptr;
    return Upload().Sample(index);
}

std::uint32_t CVantorDoc::StoredSamples() const {
    // The document may count more samples than the buffer holds, so the smaller count keeps the
    // change summaries within the buffer; a negative count becomes 0.
    return static_cast<std::uint32_t>(std::max(0, std::min(sampleCount, Upload().SampleCount())));
}

void CVantorDoc::UseFilePowerZoom() {
    listPowerZoom = filePowerZoom.data();
    powerZoomChanges.Build(listPowerZoom, kPowerZoomRecords);
}

std::int32_t CVantorDoc::FirstUnloaded(std::int32_t first, std::int32_t last, bool powerZoom) const {
    if (first > last)
        return -1;
    // Power zoom data is treated as a whole: once its base is set nothing counts as missing,
    // before that the first index asked for does.
    if (powerZoom)
        return listPowerZoom != nullptr ? -1 : std::max(first, 0);
    return static_cast<std::int32_t>(loaded.FirstClear(first, last));
}

bool CVantorDoc::IsLoaded(std::int32_t index, bool powerZoom) const {
    if (powerZoom)
        return Sample(index, true) != nullptr;
    return loaded.Get(index);
}

bool CVantorDoc::IsShown(std::int32_t index) const {
    return filterPass.Get(index) && !absent.Get(index);
}

std::int32_t CVantorDoc::LineOfSample(std::int32_t index) const {
    if (lineCount == sampleCount && lineMap.empty())
        return index;
    if (lineCount == 0)
        return 0;
    // The line of the sample, or the line before the first one that lies above it.
    const auto above = std::upper_bound(lineMap.begin(), lineMap.begin() + lineCount, index);
    if (above == lineMap.begin())
        return 0;
    return static_cast<std::int32_t>(above - lineMap.begin()) - 1;
}

// An empty listing answers 0, whereas a line outside a filled one answers -1, as does a line whose
// sample is absent.
std::int32_t CVantorDoc::SampleOfLine(std::int32_t line) const {
    if (lineCount == 0)
        return 0;
    if (line < 0 || line >= lineCount)
        return -1;
    const std::int32_t index = lineMap.empty() ? line : lineMap[static_cast<std::size_t>(line)];
    return absent.Get(index) ? -1 : index;
}

void CVantorDoc::RequestSample(std::int32_t index) {
    if (index >= 0 && index < sampleCount && !loaded.Get(index))
        Upload().RequestBlock(index);
}

std::int32_t CVantorDoc::Marker(int i) const {
    return i >= 0 && i < 3 ? markers[static_cast<std::size_t>(i)] : -1;
}

std::int32_t CVantorDoc::PowerZoomMarker(int i) const {
    return i >= 0 && i < 3 ? powerZoomMarkers[static_cast<std::size_t>(i)] : -1;
}

void CVantorDoc::SetTryMarks(std::shared_ptr<const TraceDryRun> marks) {
    tryMarks = std::move(marks);
    UpdateAllViews(nullptr, kHintTryMarks);
}

// An index of -1 removes the marker. Setting the value it already has returns early, so the
// document is not marked as modified and no view is told. The trigger marker is stored silently as
// well, since only markers 1 and 2 have view hints.
void CVantorDoc::SetMarker(int i, std::int32_t index) {
    if (i < 0 || i > 2 || index < -1 || index >= sampleCount || markers[static_cast<std::size_t>(i)] == index)
        return;
    markers[static_cast<std::size_t>(i)] = index;
    if (i == kTriggerMarker)
        return;
    if (realTime)
        SetModified(true);
    UpdateAllViews(nullptr, i == 1 ? kHintMarker1 : kHintMarker2);
}

void CVantorDoc::SetPowerZoomMarker(int i, std::int32_t index) {
    if (i < 0 || i > 2 || index < -1 || index >= kPowerZoomRecords ||
        powerZoomMarkers[static_cast<std::size_t>(i)] == index)
        return;
    powerZoomMarkers[static_cast<std::size_t>(i)] = index;
    if (i == kTriggerMarker)
        return;
    if (realTime)
        SetModified(true);
    UpdateAllViews(nullptr, i == 1 ? kHintPowerZoomMarker1 : kHintPowerZoomMarker2);
}

void CVantorDoc::ResetPattern(signals::SignalList& pattern) {
    for (auto& signal : pattern) {
        for (std::uint32_t i = 0; i < signal->NumSamples(); ++i) {
            if (signal->HasData())
                signal->SetDataBit(i, false);
            if (signal->HasMask())
                signal->SetMaskBit(i, false);
        }
    }
    // Steps from group to group. GroupEnd runs after the body, so it sees the list as it is once
    // Group has worked on it.
    for (std::size_t i = 0; i < pattern.Size(); i = pattern.GroupEnd(i))
        if (pattern[i].IsStart())
            signals::Group(pattern, pattern[i]);
}

void CVantorDoc::PrepareArrays(std::int32_t before, std::int32_t after) {
    // The 1 is the trigger sample: 250 before and 749 after make 1000. Nothing before and nothing
    // after means an empty trace, not one of a single sample.
    const std::int32_t n = before == 0 && after <= 0 ? 0 : before + after + 1;
    // Sample numbers count from the trigger: with 250 samples before it, index 0 is number -250
    // and index 250 is number 0.
    firstSampleNumber = -before;
    ResizeList(waveformList, static_cast<std::uint32_t>(n));
    ResizeList(stateList, static_cast<std::uint32_t>(n));
    ResizeList(powerZoomList, kPowerZoomRecords);
    loaded.Reset(static_cast<std::uint32_t>(n), false);
    powerZoomLoaded = true;
    filterPass.Reset(static_cast<std::uint32_t>(n), true);
    // An empty set stands for "no sample is absent". Later code still asks it about any index, so
    // it relies on Get answering false beyond the set's size.
    absent.Reset(0, false);
    lineMap.clear();
    lineMap.shrink_to_fit();
    lineCount = n;
    sampleCount = n;
    markers[kTriggerMarker] = after != 0 ? before : (before > 0 ? before - 1 : 0);
    powerZoomMarkers[kTriggerMarker] = kPowerZoomTrigger;
    listSamples = nullptr;
    listPowerZoom = nullptr;
    sampleChanges.Clear();
    lineChanges.Clear();
    powerZoomChanges.Clear();
    // A new capture may reuse the same buffer with the same count, so this is what makes TimesFor
    // discard its old times.
    ++blockGeneration;
}

void CVantorDoc::BeginCapture() {
    capturePending = true;
    ResetPattern(filterPattern);
    // Detaching comes before clearing the queue: in the other order, a block of the old capture
    // could still be queued after the clearing.
    if (context.analyzerUpload != nullptr && context.analyzerUpload->Consumer() == this)
        context.analyzerUpload->AttachConsumer(nullptr);
    {
        std::lock_guard guard(noticeLock);
        notices.clear();
    }
    PrepareArrays(0, 0);
    triggered = true;
    // PrepareArrays has put the trigger markers on a position; while the new capture runs there is
    // none, so they are removed again.
    markers = {-1, -1, -1};
    powerZoomMarkers = {-1, -1, -1};
    UpdateAllViews(nullptr, kHintCaptureStarted);
    hasCapture = true;
}

void CVantorDoc::TakeOverCapture() {
    TraceUpload& upload = Upload();
    {
        std::lock_guard guard(noticeLock);
        notices.clear();
    }
    PrepareArrays(upload.Before(), upload.After());
    // A capture stopped before it triggered has no trigger sample: no trigger row, no time from it.
    triggered = upload.Triggered();
    if (!triggered)
        markers[kTriggerMarker] = -1;
    // The upload's buffer may be smaller than the counts say (nothing was read in demo mode).
    if (upload.SampleCount() < sampleCount) {
        sampleCount = lineCount = std::max(0, upload.SampleCount());
        ResizeList(waveformList, static_cast<std::uint32_t>(sampleCount));
        ResizeList(stateList, static_cast<std::uint32_t>(sampleCount));
        loaded.Reset(static_cast<std::uint32_t>(sampleCount), false);
        filterPass.Reset(static_cast<std::uint32_t>(sampleCount), true);
        // Keeps the trigger inside the shortened trace: position 500 in a buffer of 100 samples
        // becomes 99. The -1 of an untriggered capture must survive, hence the test.
        if (markers[kTriggerMarker] >= 0)
            markers[kTriggerMarker] = std::min(markers[kTriggerMarker], std::max(0, sampleCount - 1));
    }
    UpdateAllViews(nullptr, kHintCaptureTakenOver);
    // Attached only now because DeliverBlock checks blocks against `sampleCount` and marks them in
    // `loaded`; both must have their final size before the first block arrives.
    upload.AttachConsumer(this);
    capturePending = false;
    captureUnsaved = realTime && sampleCount > 0;
}

void CVantorDoc::TakeOverFileSamples() {
    // Expects the own store and the set of absent samples to be filled already; all that is set
    // here follows from those two.
    sampleCount = std::max(0, ownSamples.SampleCount());
    loaded.Reset(static_cast<std::uint32_t>(sampleCount), true);
    powerZoomLoaded = true;
    filterPass.Reset(static_cast<std::uint32_t>(sampleCount), true);
    lineMap.clear();
    bool anyAbsent = false;
    for (std::int32_t i = 0; i < sampleCount && !anyAbsent; ++i)
        anyAbsent = absent.Get(i);
    // Absent samples get no line: of five samples with 1 and 3 absent, the map becomes {0, 2, 4}
    // and there are three lines.
    if (anyAbsent) {
        for (std::int32_t i = 0; i < sampleCount; ++i)
            if (!absent.Get(i))
                lineMap.push_back(i);
        lineCount = static_cast<std::int32_t>(lineMap.size());
    } else {
        absent.Reset(0, false);
        lineCount = sampleCount;
    }
    firstSampleNumber = ownSamples.FirstSampleNumber();
    triggered = true;
    // The trigger sample is number 0 when the file holds it, else the sample nearest to it.
    // In 64 bits: the first sample number may be the smallest 32-bit number, which has no negation.
    const std::int64_t trigger = -std::int64_t{firstSampleNumber};
    // A first number of -250 puts the trigger at index 250. A first number of 100 means that the
    // file starts after the trigger, and -100 is clamped to index 0.
    markers[kTriggerMarker] =
        sampleCount == 0 ? 0
                         : static_cast<std::int32_t>(std::clamp<std::int64_t>(trigger, 0, sampleCount - 1));
    markers[1] = markers[2] = -1;
    powerZoomMarkers = {kPowerZoomTrigger, -1, -1};
    listSamples = ownSamples.Samples();
    sampleChanges.Build(listSamples, StoredSamples());
    SummariseLines();
    ++blockGeneration;
    UpdateAllViews(nullptr, kHintFileRead);
}

void CVantorDoc::DeliverBlock(int first, int count, const std::uint8_t* records, bool powerZoom) {
    if (records == nullptr || first < 0 || count <= 0)
        return;
    if (powerZoom) {
        if (first + count > kPowerZoomRecords)
            return;
    } else {
        // A block that reaches past the current trace is dropped whole, before anything is marked
        // as loaded.
        if (first + count > sampleCount)
            return;
        loaded.SetRange(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count), true);
    }
    // Moves the pointer back to where record 0 would lie, so that record i is found at base + i ·
    // kSampleBytes for each block alike. This presumes that the block sits at its own place in a
    // buffer for the whole trace.
    const std::uint8_t* base = records - static_cast<std::ptrdiff_t>(first) * records::kSampleBytes;
    std::lock_guard guard(noticeLock);
    notices.push_back({first, count, powerZoom, base});
}

int CVantorDoc::TakeNotices() {
    std::vector<Notice> taken;
    {
        std::lock_guard guard(noticeLock);
        // Swapping empties the queue in one short step, so the lists and views are updated without
        // holding the lock and new blocks can be queued meanwhile.
        taken.swap(notices);
    }
    for (const Notice& notice : taken) {
        const auto first = static_cast<std::uint32_t>(notice.first);
        const auto count = static_cast<std::uint32_t>(notice.count);
        if (notice.powerZoom) {
            listPowerZoom = notice.base;
            signals::UpdateFromSamples(powerZoomList, first, count, notice.base);
            // The summary is reset only when buffer or size has changed. Otherwise it keeps what
            // earlier blocks contributed, and just the range of this block is worked in.
            if (!powerZoomChanges.IsOver(notice.base, kPowerZoomRecords))
                powerZoomChanges.Reset(notice.base, kPowerZoomRecords);
            powerZoomChanges.Update(first, count);
        } else {
            listSamples = notice.base;
            signals::UpdateFromSamples(stateList, first, count, notice.base);
            signals::UpdateFromSamples(waveformList, first, count, notice.base);
            if (!sampleChanges.IsOver(notice.base, StoredSamples()))
                sampleChanges.Reset(notice.base, StoredSamples(), nullptr, &loaded);
            sampleChanges.Update(first, count);
        }
        ++blockGeneration;
        UpdateAllViews(nullptr, kHintBlockArrived, {notice.first, notice.count, notice.powerZoom});
    }
    return static_cast<int>(taken.size());
}

void CVantorDoc::GoToSample(std::int32_t index, bool powerZoom) {
    UpdateAllViews(nullptr, kHintGoToSample, {index, 0, powerZoom});
}

void CVantorDoc::ApplyFilter(std::int32_t topSample) {
    const EventPattern pattern = EventPattern::FromList(filterPattern, 0);
    const std::uint8_t* base = SampleBase();
    const std::int32_t stored = std::min(sampleCount, Upload().SampleCount());
    static const std::uint8_t kZero[records::kSampleBytes] = {};
    filterPass.Fill(false);
    lineMap.clear();
    for (std::int32_t i = 0; i < sampleCount; ++i) {
        if (absent.Get(i))
            continue;
        // Samples beyond the stored ones are matched as all-zero records, so the filter decides
        // about them too instead of reading past the buffer.
        const std::uint8_t* record = base != nullptr && i < stored
                                         ? base + static_cast<std::size_t>(i) * records::kSampleBytes
                                         : kZero;
        if (pattern.Matches(record)) {
            filterPass.Set(static_cast<std::uint32_t>(i), true);
            lineMap.push_back(i);
        }
    }
    lineCount = static_cast<std::int32_t>(lineMap.size());
    // When each sample passes, the map is dropped so that LineOfSample can use its shortcut. This
    // has to come before SummariseLines, which tells from an empty map that no summary by line is
    // needed.
    if (lineCount == sampleCount) {
        lineMap.clear();
        lineMap.shrink_to_fit();
    }
    SummariseLines();
    if (lineCount > 0) {
        // The former top sample may be filtered out now. With lines for samples 10, 20 and 30 and
        // a top sample of 25, the view goes to sample 20, the nearest line before it.
        const std::int32_t sample = SampleOfLine(LineOfSample(topSample));
        if (sample >= 0)
            GoToSample(sample, false);
    } else {
        GoToSample(0, false);
    }
    UpdateAllViews(nullptr, kHintFilterApplied);
}

// Starts beside marker 1, where the last match was put, so repeating the search moves on: marker
// 40 gives 41 forward and 39 backward. A marker at 0 has nothing before it, so a backward search
// tests sample 0 again. Without the marker the search starts at the top of the view.
std::int32_t CVantorDoc::SearchStart(bool forward, std::int32_t marker1, std::int32_t topSample) const {
    if (forward)
        return marker1 != -1 ? marker1 + 1 : topSample;
    if (marker1 > 0)
        return marker1 - 1;
    return marker1 == 0 ? 0 : topSample;
}

bool CVantorDoc::Find(bool forward, std::int32_t topSample, bool powerZoomView) {
    if (!CanFind())
        return false;
    // With a link the analyzer searches its own capture buffer, which also finds samples that have
    // not been uploaded; otherwise only records at hand can be tested.
    if (realTime && context.link != nullptr)
        return FindInAnalyzer(forward, topSample, powerZoomView);
    return FindInSamples(forward, topSample, powerZoomView);
}

bool CVantorDoc::FindInSamples(bool forward, std::int32_t topSample, bool powerZoomView) {
    const EventPattern pattern = EventPattern::FromList(searchPattern, 0);
    const std::int32_t count = powerZoomView ? kPowerZoomRecords : sampleCount;
    const std::int32_t marker1 = powerZoomView ? powerZoomMarkers[1] : markers[1];
    const std::int32_t start = SearchStart(forward, marker1, topSample);
    const std::int32_t step = forward ? 1 : -1;
    for (std::int32_t i = start; i >= 0 && i < count; i += step) {
        // Samples that the trace file does not hold are not part of the trace.
        if (!powerZoomView && absent.Get(i))
            continue;
        // A record that is not available comes back as null and is passed over; the search goes on
        // behind it.
        const std::uint8_t* record = Sample(i, powerZoomView);
        if (record != nullptr && pattern.Matches(record)) {
            if (powerZoomView)
                SetPowerZoomMarker(1, i);
            else
                SetMarker(1, i);
            return true;
        }
    }
    if (context.messages != nullptr)
        context.messages->Show(kNoMatch, true);
    return false;
}

bool CVantorDoc::FindInAnalyzer(bool forward, std::int32_t topSample, bool powerZoomView) {
    if (context.link == nullptr || context.clock == nullptr || context.messages == nullptr)
        return false;
    const std::int32_t marker1 = powerZoomView ? powerZoomMarkers[1] : markers[1];
    const std::int32_t start = SearchStart(forward, marker1, topSample);
    const std::int32_t found = SearchInAnalyzer(*context.link, *context.clock, *context.messages,
                                                searchPattern, start, Upload().Before(), forward);
    // SearchInAnalyzer has already shown the reason, so no second message appears here.
    if (found < 0)
        return false;
    if (powerZoomView)
        SetPowerZoomMarker(1, found);
    else
        SetMarker(1, found);
    return true;
}

bool CVantorDoc::CanFind() const {
    return !(realTime && Upload().IsCaptureActive());
}

bool CVantorDoc::CanFilter(bool powerZoomView) const {
    if (powerZoomView)
        return false;
    // Stricter than CanFind: filtering tests the records in the buffer, so it also has to wait
    // until the upload is finished.
    return !(realTime && (Upload().IsCaptureActive() || Upload().IsUploading()));
}

bool CVantorDoc::CanCopy(bool powerZoomView) const {
    return lineCount > 0 && CanFilter(powerZoomView);
}

bool CVantorDoc::CanGoTo(GoTo what, bool powerZoomView) const {
    // The 0 is only a placeholder for SampleNumber: GoToIndex clamps whatever number it gets, so
    // the result depends on whether there are samples and searching is allowed.
    return GoToIndex(what, 0, powerZoomView) >= 0;
}

std::int32_t CVantorDoc::GoToIndex(GoTo what, std::int32_t number, bool powerZoomView) const {
    const std::int32_t count = powerZoomView ? kPowerZoomRecords : sampleCount;
    const auto& marks = powerZoomView ? powerZoomMarkers : markers;
    switch (what) {
    case GoTo::Trigger:
        return marks[0];
    case GoTo::Marker1:
        return marks[1];
    case GoTo::Marker2:
        return marks[2];
    case GoTo::Start:
        return count > 0 ? 0 : -1;
    case GoTo::End:
        return count > 0 ? count - 1 : -1;
    case GoTo::SampleNumber: {
        if (count <= 0 || !CanFind())
            return -1;
        // Turns a number counted from the trigger into an index: with a first number of -250,
        // number -250 is index 0 and number 10 is index 260. The 64-bit sum cannot overflow, and
        // the clamp below sends numbers outside the trace to its nearest end.
        const std::int64_t index = powerZoomView ? std::int64_t{number} + kPowerZoomTrigger
                                                 : std::int64_t{number} - firstSampleNumber;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(index, 0, count - 1));
    }
    }
    return -1;
}

void CVantorDoc::SummariseLines() {
    // Without a map lines and samples are the same, and Changes answers from the summary by sample
    // instead.
    if (lineMap.empty())
        lineChanges.Clear();
    else
        lineChanges.Build(SampleBase(), static_cast<std::uint32_t>(lineCount), lineMap.data(), &loaded);
}

// Checks on each call whether the summary still belongs to the current buffer, count and line map,
// and builds it anew only when it does not. The reference is to a member, so a later call may
// change what it shows.
const ChangeSummary& CVantorDoc::Changes(bool powerZoom) {
    if (powerZoom) {
        if (listPowerZoom == nullptr)
            powerZoomChanges.Clear();
        else if (!powerZoomChanges.IsOver(listPowerZoom, kPowerZoomRecords))
            powerZoomChanges.Build(listPowerZoom, kPowerZoomRecords);
        return powerZoomChanges;
    }
    const std::uint8_t* base = SampleBase();
    if (!lineMap.empty()) {
        if (!lineChanges.IsOver(base, static_cast<std::uint32_t>(lineCount), lineMap.data()))
            SummariseLines();
        return lineChanges;
    }
    if (base == nullptr)
        sampleChanges.Clear();
    else if (!sampleChanges.IsOver(base, StoredSamples()))
        sampleChanges.Build(base, StoredSamples(), nullptr, &loaded);
    return sampleChanges;
}

const SampleTimes* CVantorDoc::TimesFor(const signals::SignalList& list) {
    const signals::SignalDef* group = FindTimeGroup(list);
    if (group == nullptr)
        return nullptr;
    const std::vector<int> bits = GroupMemberBits(list, *group);
    // The address of the list decides which records are used, so the power zoom list itself has to
    // be passed; a copy of it would be timed from the main samples.
    const bool powerZoom = &list == &powerZoomList;
    SampleTimes& times = powerZoom ? powerZoomTimes : mainTimes;
    std::uint64_t& generation = powerZoom ? powerZoomTimesGeneration : mainTimesGeneration;
    const std::uint8_t* base = powerZoom ? listPowerZoom : SampleBase();
    const auto count =
        static_cast<std::uint32_t>(powerZoom ? (base != nullptr ? kPowerZoomRecords : 0)
                                             : std::max(0, std::min(sampleCount, Upload().SampleCount())));
    // New blocks land in the same buffer, so pointer, count and bits can all be unchanged while
    // the content differs; the generation catches that case.
    if (generation != blockGeneration || !times.BuiltFrom(bits, base, count)) {
        times.Build(bits, base, count);
        generation = blockGeneration;
    }
    return &times;
}

std::string CVantorDoc::ElapsedText(std::int32_t a, std::int32_t b, const signals::SignalList& list,
                                    bool picoseconds) {
    if (a == -1 || b == -1)
        return {};
    const SampleTimes* times = TimesFor(list);
    if (times == nullptr)
        return {};
    // The second argument carries the direction: from a trigger at 250 to a marker at 200, b < a
    // holds.
    return records::TimeText(times->Between(a, b), b < a, {picoseconds, times->MinStep()});
}

std::string CVantorDoc::TimeFromTriggerText(int marker, const signals::SignalList& list, bool powerZoomView) {
    // Only the main trace depends on the trigger state; the power zoom has its own trigger
    // position and skips this answer.
    if (!powerZoomView && !triggered)
        return kNotTriggered;
    if (marker < 1 || marker > 2)
        return {};
    const auto& marks = powerZoomView ? powerZoomMarkers : markers;
    // The view flag also serves as the picosecond flag, so power zoom times are shown in the finer
    // unit.
    return ElapsedText(marks[kTriggerMarker], marks[static_cast<std::size_t>(marker)], list, powerZoomView);
}

ListingContext CVantorDoc::MakeListingContext(const signals::SignalList& list, bool powerZoom) {
    ListingContext listing;
    listing.list = &list;
    listing.powerZoom = powerZoom;
    listing.board = context.board;
    // Points into the document's cached times, which a later TimesFor call may rebuild, so the
    // context is meant for use at once and not for keeping. It is null when the list has no time
    // group.
    listing.times = TimesFor(list);
    if (powerZoom) {
        listing.records = listPowerZoom;
        listing.sampleCount = listPowerZoom != nullptr ? kPowerZoomRecords : 0;
        // Record 0 gets the number -kPowerZoomTrigger, which makes the trigger record number 0,
        // the reverse of the sum in GoToIndex.
        listing.sampleNumberOffset = -kPowerZoomTrigger;
        listing.trigger = powerZoomMarkers[0];
    } else {
        listing.records = SampleBase();
        listing.sampleCount =
            static_cast<std::uint32_t>(std::max(0, std::min(sampleCount, Upload().SampleCount())));
        listing.sampleNumberOffset = firstSampleNumber;
        listing.trigger = markers[0];
        listing.triggered = triggered;
        listing.filtered = IsFiltered();
    }
    return listing;
}

} // namespace trace
