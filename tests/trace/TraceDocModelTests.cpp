// The trace document: capture life cycle, markers, line map, filter, search in the samples, go-to.

#include "TraceDocFixture.h"

#include "records/SampleRecord.h"
#include "trace/EventPattern.h"
#include "trace/ListingValue.h"
#include "trace/StateListing.h"
#include "trace/TraceDataFile.h"
#include "trace/TraceSetupFile.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using trace::CVantorDoc;
using trace::TraceUpload;
using tracedoc::TraceDocTest;

// A real-time document on an upload without a link, filled by hand as the analyzer's would be.
class RealTimeDocTest : public TraceDocTest {
protected:
    void Capture(int before, int after, bool loadAll = true) {
        doc = std::make_unique<CVantorDoc>(Context(&upload), true);
        doc->AddView(log);
        doc->BeginCapture();
        std::uint8_t* records = upload.Allocate(before, after);
        for (int i = 0; i < upload.SampleCount(); ++i)
            records[static_cast<std::size_t>(i) * records::kSampleBytes] = static_cast<std::uint8_t>(i);
        if (loadAll)
            upload.MarkLoaded(0, upload.SampleCount());
        doc->TakeOverCapture();
    }

    TraceUpload upload;
    std::unique_ptr<CVantorDoc> doc;
};

TEST_F(RealTimeDocTest, TriggerMarkerFromTheCounts) {
    const struct {
        int before, after, samples, trigger, firstNumber;
    } cases[] = {
        {0, 0, 0, 0, 0},      // empty capture
        {50, 0, 51, 49, -50}, // nothing after the trigger
        {100, 200, 301, 100, -100},
        {0, 20, 21, 0, 0},
    };
    for (const auto& c : cases) {
        Capture(c.before, c.after);
        EXPECT_EQ(doc->SampleCount(), c.samples) << c.before << "," << c.after;
        EXPECT_EQ(doc->LineCount(), c.samples);
        EXPECT_EQ(doc->Marker(0), c.trigger);
        EXPECT_EQ(doc->FirstSampleNumber(), c.firstNumber);
        EXPECT_EQ(doc->Marker(1), -1);
        EXPECT_EQ(doc->PowerZoomMarker(0), 255);
        EXPECT_FALSE(doc->CapturePending());
        EXPECT_TRUE(doc->HasCapture());
    }
}

TEST_F(RealTimeDocTest, BlocksArriveThroughTheNoticeQueue) {
    Capture(40, 40, false);
    log.entries.clear();
    EXPECT_FALSE(doc->IsLoaded(35));
    // The worker thread's side: the block is marked loaded at once, the views hear of it later.
    doc->DeliverBlock(32, 32, upload.Sample(32), false);
    doc->DeliverBlock(0, 32, upload.Sample(0), false);
    EXPECT_TRUE(doc->IsLoaded(35));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(doc->TakeNotices(), 2);
    ASSERT_EQ(log.Hints(), (std::vector<int>{8, 8}));
    EXPECT_EQ(log.entries[0].data.first, 32);
    EXPECT_EQ(log.entries[1].data.count, 32);
    // The lists read the arrived samples: AD[7:0] of sample 35 holds 35.
    auto context = doc->MakeListingContext(doc->StateList(), false);
    for (const auto& signal : doc->StateList())
        if (trace::ListingColumnTitle(*signal) == "AD[63:0]") {
            EXPECT_EQ(trace::ListingValueText(context, *signal, 35), "00000000 00000023");
        }
    // A block outside the trace is refused.
    doc->DeliverBlock(80, 32, upload.Sample(0), false);
    EXPECT_EQ(doc->TakeNotices(), 0);
}

TEST_F(RealTimeDocTest, TakingOverHandsOverWhatWasReadAndANewCaptureEmptiesTheDocument) {
    Capture(10, 10);
    EXPECT_EQ(upload.Consumer(), doc.get());
    EXPECT_EQ(doc->TakeNotices(), 1); // one block of 21 samples
    doc->SetMarker(1, 5);
    log.entries.clear();
    doc->BeginCapture();
    EXPECT_EQ(upload.Consumer(), nullptr);
    EXPECT_TRUE(doc->CapturePending());
    EXPECT_EQ(doc->SampleCount(), 0);
    EXPECT_EQ(doc->Marker(1), -1);
    EXPECT_EQ(doc->Marker(0), -1);
    EXPECT_EQ(log.Hints(), (std::vector<int>{5}));
}

TEST_F(RealTimeDocTest, ACaptureIsUnsavedUntilWrittenAndEveryNewCaptureIsUnsavedAgain) {
    Capture(0, 0); // nothing captured: nothing to lose
    EXPECT_FALSE(doc->HasUnsavedChanges());
    Capture(10, 10);
    EXPECT_TRUE(doc->HasUnsavedChanges());
    doc->MarkCaptureSaved();
    EXPECT_FALSE(doc->HasUnsavedChanges());
    doc->BeginCapture();
    EXPECT_FALSE(doc->HasUnsavedChanges()); // the old capture is gone, the new one not there yet
    upload.Allocate(3, 3);
    doc->TakeOverCapture();
    EXPECT_TRUE(doc->HasUnsavedChanges());
    // A document read from a file counts as changed only when it was changed.
    CVantorDoc file(Context(nullptr), false);
    EXPECT_FALSE(file.HasUnsavedChanges());
    file.SetModified(true);
    EXPECT_TRUE(file.HasUnsavedChanges());
}

TEST_F(RealTimeDocTest, MarkersTakeOnlyIndexesInsideTheTrace) {
    Capture(5, 5);
    log.entries.clear();
    doc->SetMarker(1, 10);
    doc->SetMarker(1, 10); // unchanged: no notice
    doc->SetMarker(2, 11); // beyond the last sample
    doc->SetMarker(0, 3);  // the trigger marker moves without a notice
    doc->SetPowerZoomMarker(2, 510);
    doc->SetPowerZoomMarker(1, 511);
    doc->SetMarker(1, -1);
    EXPECT_EQ(doc->Marker(0), 3);
    EXPECT_EQ(doc->Marker(2), -1);
    EXPECT_EQ(doc->PowerZoomMarker(2), 510);
    EXPECT_EQ(doc->PowerZoomMarker(1), -1);
    EXPECT_EQ(log.Hints(), (std::vector<int>{1, 4, 1}));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(RealTimeDocTest, FilterMapsLinesToMatchingSamples) {
    Capture(31, 32); // 64 samples, AD[7:0] = index
    // Samples whose AD bit 0 is 1: the odd ones.
    for (auto& signal : doc->FilterPattern())
        if (signal->baseName == "AD" && signal->dataIndex == 0) {
            signal->SetDataBit(0, true);
            signal->SetMaskBit(0, true);
        }
    log.entries.clear();
    doc->ApplyFilter(10);
    EXPECT_TRUE(doc->IsFiltered());
    EXPECT_EQ(doc->LineCount(), 32);
    EXPECT_EQ(doc->SampleOfLine(0), 1);
    EXPECT_EQ(doc->SampleOfLine(31), 63);
    EXPECT_EQ(doc->SampleOfLine(32), -1);
    EXPECT_EQ(doc->LineOfSample(11), 5);
    EXPECT_EQ(doc->LineOfSample(10), 4); // not shown: the line before the next one above it
    EXPECT_EQ(doc->LineOfSample(0), 0);
    EXPECT_EQ(doc->LineOfSample(100), 31);
    EXPECT_FALSE(doc->IsShown(10));
    EXPECT_TRUE(doc->IsShown(11));
    ASSERT_EQ(log.Hints(), (std::vector<int>{9, 12}));
    EXPECT_EQ(log.entries[0].data.first, 9); // the top sample 10 lies on the line of sample 9

    // A filter that matches nothing: no lines, and the views go to index 0.
    trace::CVantorDoc* d = doc.get();
    WantAdByte(d->FilterPattern(), 0xFF);
    log.entries.clear();
    doc->ApplyFilter(10);
    EXPECT_EQ(doc->LineCount(), 0);
    EXPECT_EQ(doc->SampleOfLine(0), 0);
    EXPECT_EQ(doc->LineOfSample(20), 0);
    ASSERT_EQ(log.Hints(), (std::vector<int>{9, 12}));
    EXPECT_EQ(log.entries[0].data.first, 0);

    // A pattern without care bits passes every sample again.
    doc->BeginCapture();
    EXPECT_FALSE(trace::EventPattern::FromList(doc->FilterPattern(), 0).HasCareBits());
}

TEST_F(RealTimeDocTest, ElapsedTimeBetweenMarkers) {
    Capture(2, 2);
    std::uint8_t* records = const_cast<std::uint8_t*>(upload.Samples());
    for (int i = 0; i < 5; ++i)
        tracedoc::SetBits(records + i * 18, 110, 18, (static_cast<std::uint64_t>(i + 1) << 2) | 0); // i+1 ns
    doc->TakeNotices();
    EXPECT_EQ(doc->ElapsedText(0, 4, doc->StateList(), false), "14ns"); // 2 + 3 + 4 + 5
    // From a later sample to an earlier one the time is negative: a marker before the trigger.
    EXPECT_EQ(doc->ElapsedText(4, 1, doc->WaveformList(), false), "-12ns");
    EXPECT_EQ(doc->ElapsedText(2, 0, doc->StateList(), false), "-5ns");
    EXPECT_EQ(doc->ElapsedText(-1, 4, doc->StateList(), false), "");
}

// The setup of the real-time document remembers how it was loaded: an edit since then marks it
// edited (sizing a column does not), Start keeps an edited setup and reads an unedited one again from
// its file, which another program may have changed.
TEST_F(RealTimeDocTest, StartReadsTheSetupFileOnlyWhenTheSetupWasNotEdited) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tracedoc-setup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "door.tsp").string();
    trace::TraceSetup onDisk;
    onDisk.Reset(catalogs, tracedoc::kPci32);
    onDisk.SetName("DoorbellTest");
    WantAdByte(onDisk.Events(), 0x10);
    ASSERT_TRUE(trace::TraceSetupFile::SaveSetupFile(onDisk, file, messages));

    Capture(0, 0);
    log.entries.clear();
    EXPECT_FALSE(doc->IsSetupEdited());
    ASSERT_TRUE(doc->ChooseSetupFile(file, "DoorbellTest", catalogs, messages));
    EXPECT_EQ(log.Hints(), std::vector<int>{trace::kHintSetupName});
    EXPECT_EQ(doc->SetupFile(), file);
    EXPECT_EQ(doc->SetupName(), "DoorbellTest");
    EXPECT_TRUE(SameSetup(doc->Setup(), onDisk));
    doc->Setup().Events()[0].width += 40;
    EXPECT_FALSE(doc->IsSetupEdited());

    // Edited: Start runs it as it is, whatever the file now holds.
    WantAdByte(doc->Setup().Events(), 0x20);
    EXPECT_TRUE(doc->IsSetupEdited());
    const trace::TraceSetup edited = doc->Setup();
    trace::TraceSetup other = onDisk;
    other.SetTriggerPosition(5);
    ASSERT_TRUE(trace::TraceSetupFile::SaveSetupFile(other, file, messages));
    EXPECT_TRUE(doc->ReadSetupForStart(catalogs, messages));
    EXPECT_TRUE(doc->Setup() == edited);
    EXPECT_TRUE(doc->IsSetupEdited());

    // Chosen again, then changed on disk: Start reads the change.
    ASSERT_TRUE(doc->ChooseSetupFile(file, "DoorbellTest", catalogs, messages));
    EXPECT_FALSE(doc->IsSetupEdited());
    other.SetClock(trace::kClock15ns);
    ASSERT_TRUE(trace::TraceSetupFile::SaveSetupFile(other, file, messages));
    EXPECT_TRUE(doc->ReadSetupForStart(catalogs, messages));
    EXPECT_EQ(doc->Setup().Clock(), trace::kClock15ns);
    EXPECT_FALSE(doc->IsSetupEdited());

    // A file gone: the read fails and the setup is not to be sent.
    std::filesystem::remove(file);
    EXPECT_FALSE(doc->ReadSetupForStart(catalogs, messages));
    EXPECT_TRUE(messages.Contains("Error opening file " + file + "."));

    // "<New>": a reset setup without a file, not edited until it is changed.
    doc->ChooseNewSetup(catalogs);
    EXPECT_EQ(doc->SetupName(), "<New>");
    EXPECT_EQ(doc->SetupFile(), "");
    EXPECT_FALSE(doc->IsSetupEdited());
    doc->Setup().SetDescription("first try");
    EXPECT_TRUE(doc->IsSetupEdited());
    EXPECT_TRUE(doc->ReadSetupForStart(catalogs, messages));
    EXPECT_EQ(doc->Setup().Description(), "first try");
    // A document read from a file never counts as edited.
    EXPECT_FALSE(FileDoc()->IsSetupEdited());
    std::filesystem::remove_all(folder);
}

// The listing as one text, as Copy puts it on the clipboard: the lines of Write, each ended by a line
// feed. A live capture is copied once it has been read.
TEST_F(RealTimeDocTest, ListingTextIsTheWrittenLines) {
    Capture(5, 10);
    std::string written;
    trace::StateListing::Write(
        *doc, [&](const std::string& line) { written += line + "\n"; }, -2, 3);
    EXPECT_EQ(trace::StateListing::Text(*doc, -2, 3), written);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 7);
    EXPECT_TRUE(doc->CanCopy(false));
    EXPECT_FALSE(doc->CanCopy(true));
    // An empty capture has nothing to copy.
    Capture(0, 0);
    EXPECT_FALSE(doc->CanCopy(false));
}

TEST_F(TraceDocTest, FindInSamplesFromMarkerOne) {
    auto doc = FileDoc();
    TraceUpload& own = doc->OwnSamples();
    std::uint8_t* records = own.Allocate(10, 20); // numbers -10 .. 20
    own.SetFirstSampleNumber(-10);
    own.MarkLoaded(0, own.SampleCount());
    for (int i = 0; i < 31; ++i)
        records[i * 18] = static_cast<std::uint8_t>(i % 4 == 0 ? 0xAA : i); // 0xAA at 0, 4, ..., 28
    doc->TakeOverFileSamples();
    EXPECT_EQ(doc->FirstSampleNumber(), -10);
    EXPECT_EQ(doc->Marker(0), 10);

    WantAdByte(doc->SearchPattern(), 0xAA);
    EXPECT_TRUE(doc->Find(true, 2)); // from the top sample without marker 1
    EXPECT_EQ(doc->Marker(1), 4);
    EXPECT_TRUE(doc->Find(true, 0));
    EXPECT_EQ(doc->Marker(1), 8);
    EXPECT_TRUE(doc->Find(false, 0));
    EXPECT_EQ(doc->Marker(1), 4);
    // Find Previous with marker 1 at index 0 tests index 0 only.
    doc->SetMarker(1, 0);
    EXPECT_TRUE(doc->Find(false, 0));
    EXPECT_EQ(doc->Marker(1), 0);
    // Find Next with marker 1 at the last index finds nothing.
    doc->SetMarker(1, 30);
    messages.Clear();
    EXPECT_FALSE(doc->Find(true, 0));
    EXPECT_EQ(doc->Marker(1), 30);
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"No match found."}));
    // With no care bit the first sample tested matches.
    doc = FileDoc();
    doc->OwnSamples().Allocate(1, 1);
    doc->TakeOverFileSamples();
    EXPECT_TRUE(doc->Find(true, 1));
    EXPECT_EQ(doc->Marker(1), 1);
}

TEST_F(TraceDocTest, GoToSampleNumbersClampIntoTheTrace) {
    auto doc = FileDoc();
    doc->OwnSamples().Allocate(10, 20);
    doc->OwnSamples().SetFirstSampleNumber(-10);
    doc->TakeOverFileSamples();
    using G = CVantorDoc::GoTo;
    EXPECT_EQ(doc->GoToIndex(G::SampleNumber, 0), 10);
    EXPECT_EQ(doc->GoToIndex(G::SampleNumber, 100), 30);
    EXPECT_EQ(doc->GoToIndex(G::SampleNumber, -50), 0);
    EXPECT_EQ(doc->GoToIndex(G::SampleNumber, -255, true), 0);
    EXPECT_EQ(doc->GoToIndex(G::SampleNumber, 3, true), 258);
    EXPECT_EQ(doc->GoToIndex(G::Start), 0);
    EXPECT_EQ(doc->GoToIndex(G::End), 30);
    EXPECT_EQ(doc->GoToIndex(G::Trigger), 10);
    EXPECT_FALSE(doc->CanGoTo(G::Marker1));
    doc->SetMarker(2, 7);
    EXPECT_EQ(doc->GoToIndex(G::Marker2), 7);

    auto empty = FileDoc();
    empty->TakeOverFileSamples();
    EXPECT_FALSE(empty->CanGoTo(G::Start));
    EXPECT_FALSE(empty->CanGoTo(G::End));
    EXPECT_FALSE(empty->CanGoTo(G::SampleNumber));
}

} // namespace
