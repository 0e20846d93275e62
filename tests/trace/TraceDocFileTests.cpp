// The trace data file: writing a range through the Save Trace model, reading it back, and the reader's
// checks and tolerance of damaged files.

#include "TraceDocFixture.h"

#include "trace/SaveTraceModel.h"
#include "trace/TraceDataFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using trace::CVantorDoc;
using trace::SaveTraceModel;
using trace::TraceDataFile;
using trace::TraceUpload;
using tracedoc::TraceDocTest;

// Binary mode keeps the \r\n line ends, which some tests search for to anchor a match at the start
// of a line. A file that can't be opened reads as an empty string.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at \n and drops one trailing \r, so tests compare lines without their ends and can step
// from a section header to its rows by counting.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.empty() || line.back() != '\r' ? line : line.substr(0, line.size() - 1));
    return lines;
}

// Gives a test its own folder and a round trip through it: Captured builds a document in memory,
// Save writes a range of it to `path`, and ReadBack loads that file into a new document. Tests
// that need a save to stop half way drive SaveTraceModel themselves.
class TraceFileTest : public TraceDocTest {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's folder, which matters because TearDown deletes it whole
        // and some tests count its entries.
        folder = std::filesystem::temp_directory_path() /
                 ("tracedoc-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        path = folder / "trace.tra";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A file document holding a capture of before + after + 1 samples whose byte 0 is the index and
    // byte 17 the index's high byte; `loaded` of them counted from 0 have arrived.
    std::unique_ptr<CVantorDoc> Captured(int before, int after, int loaded = -1) {
        // Captured(100, 200) makes 301 samples with the trigger at index 100. Index 300 is stored
        // as 44 in byte 0 and 1 in byte 17, so a sample that ends up in the wrong place shows in
        // its bytes.
        auto doc = FileDoc();
        TraceUpload& own = doc->OwnSamples();
        std::uint8_t* records = own.Allocate(before, after);
        // Sample numbers count from the trigger and indexes from the first sample, so number =
        // index - before and the trigger, at index `before`, is number 0.
        own.SetFirstSampleNumber(-before);
        for (int i = 0; i < own.SampleCount(); ++i) {
            records[i * 18] = static_cast<std::uint8_t>(i);
            records[i * 18 + 17] = static_cast<std::uint8_t>(i >> 8);
        }
        // With `loaded` left at -1 the whole capture counts as arrived. Otherwise the later
        // records hold their bytes already but are not marked, which is what makes a save wait for
        // them.
        own.MarkLoaded(0, loaded < 0 ? own.SampleCount() : loaded);
        doc->TakeOverFileSamples();
        return doc;
    }

    // `start` and `end` are sample numbers, not indexes. The single Tick returns true when it
    // completes the file, so a range with samples still to arrive gives false here, as does a
    // range that Ok refuses.
    bool Save(CVantorDoc& doc, int start, int end) {
        SaveTraceModel save(trace::SaveTraceInput::ForDocument(doc, path, true, true, false), messages);
        save.SetStart(start);
        save.SetEnd(end);
        if (!save.Ok())
            return false;
        return save.Tick();
    }

    // Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. After a
    // failed read the test therefore goes on with whatever the document holds.
    std::unique_ptr<CVantorDoc> ReadBack(trace::TraceFileContents* contents = nullptr) {
        auto doc = FileDoc();
        EXPECT_TRUE(TraceDataFile::Read(*doc, path, messages, contents))
            << ::testing::PrintToString(messages.Messages());
        return doc;
    }

    std::filesystem::path folder;
    // Save and ReadBack share this one target, so a second save in a test replaces the first file.
    std::filesystem::path path;
};

TEST_F(TraceFileTest, ARangeAroundTheTriggerReadsBackWithTheTriggerInPlace) {
    auto doc = Captured(100, 200);
    doc->SetDescription("bus cycles");
    doc->Setup().SetName("Writes");
    ASSERT_TRUE(Save(*doc, -10, 10));

    const std::vector<std::string> lines = Lines(ReadText(path));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\"FileType\",\"Trace Data File\"");
    EXPECT_EQ(lines[1], "\"Version\",\"1.0\"");
    // The header carries the first and last sample number of the range, not of the whole capture,
    // which runs from -100 to 200.
    const auto header = std::find(lines.begin(), lines.end(), "\"Trace Data\",-10,10");
    ASSERT_NE(header, lines.end());
    // Number -10 is index 90 of the capture, hence 90 in byte 0. The 21 samples take the rows
    // header + 1 to header + 21, and the end line follows at header + 22.
    EXPECT_EQ(*(header + 1), "-10,90,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(*(header + 22), "\"End of Trace Data\"");
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "\"Power Zoom Data\",255,256"), lines.end());

    // Drops what building and saving the first document logged, so that the hints compared at the
    // end come from the read alone.
    log.entries.clear();
    trace::TraceFileContents contents;
    auto back = ReadBack(&contents);
    EXPECT_EQ(back->SampleCount(), 21);
    EXPECT_EQ(back->FirstSampleNumber(), -10);
    // Indexes start again at 0 in the document read back: number -10 is index 0 and the trigger is
    // index 10. Its byte 0 is still 100, the index it had in the capture.
    EXPECT_EQ(back->Marker(0), 10);
    EXPECT_EQ(back->Sample(10)[0], 100);
    EXPECT_EQ(back->Sample(0)[0], 90);
    EXPECT_EQ(back->Description(), "bus cycles");
    EXPECT_EQ(back->SetupName(), "Writes");
    EXPECT_EQ(back->Path(), path.string());
    EXPECT_FALSE(back->IsFiltered());
    EXPECT_TRUE(contents.stateSignals && contents.waveformSignals && contents.traceData);
    EXPECT_FALSE(contents.powerZoomData);
    EXPECT_EQ(contents.firstWindowKind, 2);
    // The lists hold the file's signals, sized to the samples.
    EXPECT_EQ(back->StateList().Size(), doc->StateList().Size());
    EXPECT_EQ(back->StateList()[0].NumSamples(), 21u);
    EXPECT_EQ(log.Hints(), (std::vector<int>{11, 7, 10}));
}

TEST_F(TraceFileTest, ASingleSampleReadsBack) {
    auto doc = Captured(100, 200);
    ASSERT_TRUE(Save(*doc, 0, 0));
    const std::vector<std::string> lines = Lines(ReadText(path));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\"Trace Data\",0,0"), lines.end());
    auto back = ReadBack();
    ASSERT_EQ(back->SampleCount(), 1);
    EXPECT_EQ(back->FirstSampleNumber(), 0);
    EXPECT_EQ(back->Marker(0), 0);
    EXPECT_EQ(back->Sample(0)[0], 100);
}

TEST_F(TraceFileTest, FilteredSamplesAreSkippedAndReadBackAbsent) {
    auto doc = Captured(10, 9); // 20 samples, byte 0 = index
    // Wants bit 0 of the address to be 0. Byte 0 holds the sample's index, so even indexes pass
    // and odd ones are filtered out.
    for (auto& signal : doc->FilterPattern())
        if (signal->baseName == "AD" && signal->dataIndex == 0) {
            signal->SetDataBit(0, false);
            signal->SetMaskBit(0, true);
        }
    doc->ApplyFilter(0); // the even samples pass
    ASSERT_TRUE(Save(*doc, -10, 9));

    auto back = ReadBack();
    EXPECT_EQ(back->SampleCount(), 20);
    EXPECT_EQ(back->LineCount(), 10);
    EXPECT_TRUE(back->IsFiltered());
    EXPECT_TRUE(back->IsShown(4));
    EXPECT_FALSE(back->IsShown(5));
    EXPECT_EQ(back->SampleOfLine(1), 2);
    // A saved trace with absent samples does not bring them back as zeros when it is saved again.
    ASSERT_TRUE(Save(*back, -10, 9));
    const std::string text = ReadText(path);
    // Number -9 is index 1, which was filtered out, and -8 is index 2, which passed. The leading
    // \r\n ties the match to the start of a row.
    EXPECT_EQ(text.find("\r\n-9,"), std::string::npos);
    EXPECT_NE(text.find("\r\n-8,"), std::string::npos);
}

TEST_F(TraceFileTest, SamplesNotYetUploadedAreWaitedFor) {
    auto doc = Captured(40, 59, 64); // 100 samples, blocks 0 and 1 loaded
    SaveTraceModel save(trace::SaveTraceInput::ForDocument(*doc, path, false, true, false), messages);
    EXPECT_EQ(save.PercentText(), "100%");
    save.SetStart(-40);
    save.SetEnd(59);
    ASSERT_TRUE(save.Ok());
    // An accepted range locks the controls while the save waits; a refused one leaves them
    // enabled, as the range checks test shows.
    EXPECT_FALSE(save.ControlsEnabled());
    // Tick writes the samples that have arrived and returns instead of blocking. Indexes 0 to 63
    // go out and it stops at 64; the second Tick finds nothing new and returns false again.
    EXPECT_FALSE(save.Tick());
    EXPECT_EQ(save.CurrentIndex(), 64);
    EXPECT_EQ(save.PercentText(), "63%");        // the last index written, 63, of the end index 99
    EXPECT_FALSE(std::filesystem::exists(path)); // nothing at the target until the file is complete
    EXPECT_FALSE(save.Tick());
    // The 36 samples from index 64 complete the 100, so the next Tick can finish the file.
    doc->OwnSamples().MarkLoaded(64, 36);
    EXPECT_TRUE(save.Tick());
    EXPECT_EQ(save.PercentText(), "100%");
    EXPECT_EQ(save.CurrentState(), SaveTraceModel::State::Done);
    EXPECT_EQ(ReadBack()->SampleCount(), 100);
}

TEST_F(TraceFileTest, CancelledSaveLeavesTheOldFile) {
    { std::ofstream(path) << "old"; }
    // With 32 of 100 samples loaded the first Tick can't finish, so Cancel meets a save that is
    // half done.
    auto doc = Captured(40, 59, 32);
    SaveTraceModel save(trace::SaveTraceInput::ForDocument(*doc, path, true, true, true), messages);
    ASSERT_TRUE(save.Ok());
    EXPECT_FALSE(save.Tick());
    save.Cancel();
    EXPECT_EQ(save.CurrentState(), SaveTraceModel::State::Cancelled);
    EXPECT_EQ(ReadText(path), "old");
    // One entry means that the old trace is alone in the folder: the cancelled save left no
    // partial file beside it.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(TraceFileTest, RangeChecksInOrder) {
    auto doc = Captured(100, 200);
    SaveTraceModel save(trace::SaveTraceInput::ForDocument(*doc, path, true, false, false), messages);
    const struct {
        int start, end;
        const char* message;
    } cases[] = {
        {-101, 0, "Start sample of -101 must be between -100 and 200."},
        {201, 300, "Start sample of 201 must be between -100 and 200."},
        {0, 201, "End sample of 201 must be between -100 and 200."},
        {5, 4, "End sample must be >= start sample."},
    };
    // Each refused range gives exactly one message, from the first check that fails. 201 to 300
    // has both ends out of range but reports the start, and the order of the ends is tested with
    // two values that are in range.
    for (const auto& c : cases) {
        messages.Clear();
        save.SetStart(c.start);
        save.SetEnd(c.end);
        EXPECT_FALSE(save.Ok());
        EXPECT_EQ(messages.Messages(), (std::vector<std::string>{c.message}));
        EXPECT_TRUE(save.ControlsEnabled());
    }
    save.SetAll();
    EXPECT_EQ(save.Start(), -100);
    EXPECT_EQ(save.End(), 200);
}

TEST_F(TraceFileTest, EmptyCaptureAndPowerZoomRoundTrip) {
    // A file with no samples but a power zoom capture, written as a damaged editor might: blanks, a
    // sample line with quotes, values above 255 and numbers outside the range.
    std::string text = "\"FileType\",\"Trace Data File\"\r\n\"Version\",\"1.0\"\r\n\"Description\",\"pz\"\r\n"
                       "\"Power Zoom Data\",255,256\r\n";
    // Writes 511 rows, -255 to 255, whose first value runs from 1 to 511 and so passes the range
    // of a byte from row 0 on.
    for (int n = -255; n <= 255; ++n) {
        text += std::to_string(n);
        for (int k = 0; k < 18; ++k) {
            text += ',';
            text += std::to_string(k == 0 ? n + 256 : (k == 17 ? 300 : 0));
        }
        text += "\r\n";
    }
    // Row -300 lies outside the section's range. It must be ignored without disturbing index 0,
    // which belongs to row -255.
    text += "-300,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18\r\n\"End of Power Zoom Data\"\r\n";
    { std::ofstream(path, std::ios::binary) << text; }
    trace::TraceFileContents contents;
    auto doc = ReadBack(&contents);
    EXPECT_EQ(doc->SampleCount(), 0);
    EXPECT_TRUE(contents.powerZoomData);
    ASSERT_NE(doc->Sample(0, true), nullptr);
    EXPECT_EQ(doc->Sample(0, true)[0], 1);   // -255 + 256
    EXPECT_EQ(doc->Sample(0, true)[17], 44); // 300 mod 256
    // The power zoom list is built by default with CLK on top.
    ASSERT_GT(doc->PowerZoomList().Size(), 0u);
    EXPECT_EQ(doc->PowerZoomList()[0].name, "CLK");
    EXPECT_EQ(doc->PowerZoomList()[0].NumSamples(), 511u);

    // Saved again: the empty capture has no trace data section, and the power zoom section comes back.
    SaveTraceModel save(trace::SaveTraceInput::ForDocument(*doc, path, false, false, true), messages);
    // With no samples to wait for, Ok finishes the save by itself and no Tick is needed.
    EXPECT_TRUE(save.Ok());
    EXPECT_EQ(save.CurrentState(), SaveTraceModel::State::Done);
    const std::string saved = ReadText(path);
    EXPECT_EQ(saved.find("\"Trace Data\""), std::string::npos);
    // The values come back as the bytes that were kept, so the 300 of the damaged file is now
    // written as 44.
    EXPECT_NE(saved.find("\r\n-255,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,44\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\"Power Zoom Signals\""), std::string::npos);
}

TEST_F(TraceFileTest, HeaderChecksAfterReading) {
    const struct {
        const char* head;
        const char* message;
    } cases[] = {
        {"\"FileType\",\"Trace Data File\"\r\n\"Version\",\"2.0\"\r\n",
         "Error: File version of 1.0 not found."},
        {"\"FileType\",\"Trace Setup File\"\r\n\"Version\",\"1.0\"\r\n",
         "Error: File type of 'Trace Data File' not found."},
        {"\"FileType\",\"Trace Data File\"\r\n", "Error: File version of 1.0 not found."},
    };
    // The body's trace data section is the same in each case, so the result depends on the header
    // alone. A missing version line gives the same message as a wrong version.
    for (const auto& c : cases) {
        messages.Clear();
        auto doc = FileDoc();
        const std::string body =
            std::string(c.head) + "\"Trace Data\",0,1\r\n0,1,2\r\n\"End of Trace Data\"\r\n";
        EXPECT_FALSE(TraceDataFile::ReadBytes(*doc, body, messages));
        EXPECT_EQ(messages.Messages(), (std::vector<std::string>{c.message}));
    }
    messages.Clear();
    auto doc = FileDoc();
    EXPECT_FALSE(TraceDataFile::Read(*doc, folder / "missing.tra", messages));
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"Error opening file " + (folder / "missing.tra").string() + "."}));
}

TEST_F(TraceFileTest, DamagedTraceDataIsTakenAsFarAsItMakesSense) {
    std::string text = "\"FileType\",\"Trace Data File\"\r\n\"Version\",\"1.0\"\r\n"
                       "\"Trace Data\",0,99999999999\r\n" // not a trace: skipped
                       "\"Trace Data\",-2,2\r\n"
                       " -2 , 7,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"  // blanks: the record form
                       "\"0\",8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"  // a quoted number
                       "9,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"      // outside the range
                       "1,9,0,0\r\n"                                    // short: not a sample
                       "2,-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,6\r\n" // extra fields ignored
                       "\"End of Trace Data\"\r\n";
    auto doc = FileDoc();
    ASSERT_TRUE(TraceDataFile::ReadBytes(*doc, text, messages))
        << ::testing::PrintToString(messages.Messages());
    // The range -2 to 2 fixes five samples before a row is read. Rows -2, 0 and 2 are accepted and
    // fill indexes 0, 2 and 4.
    ASSERT_EQ(doc->SampleCount(), 5);
    EXPECT_EQ(doc->Sample(0)[0], 7);
    EXPECT_EQ(doc->Sample(2)[0], 8);
    // The -1 in row 2 is stored as its low byte, 255.
    EXPECT_EQ(doc->Sample(4)[0], 255);
    // Three rows were usable. Index 1 had no row at all and index 3 had one that was too short, so
    // both count as absent rather than as zeros.
    EXPECT_EQ(doc->LineCount(), 3);
    EXPECT_FALSE(doc->IsShown(1));
    EXPECT_FALSE(doc->IsShown(3));
    EXPECT_EQ(doc->Marker(0), 2);

    // A range that misses the trigger keeps exactly its samples and puts the trigger marker on the
    // sample nearest to it.
    doc = FileDoc();
    ASSERT_TRUE(TraceDataFile::ReadBytes(*doc,
                                         "\"FileType\",\"Trace Data File\"\r\n\"Version\",\"1.0\"\r\n"
                                         "\"Trace Data\",-20,-11\r\n\"End of Trace Data\"\r\n",
                                         messages));
    EXPECT_EQ(doc->SampleCount(), 10);
    // Numbers -20 to -11 are indexes 0 to 9. The trigger, number 0, lies after them, so its marker
    // goes to index 9, which is number -11.
    EXPECT_EQ(doc->Marker(0), 9);
    EXPECT_EQ(doc->GoToIndex(CVantorDoc::GoTo::SampleNumber, -20), 0);
}

} // namespace

namespace {

// The stored captures of demo mode read as the program reads them, with the windows they ask for.
TEST_F(TraceFileTest, DemoTracesRead) {
    // Goes up from this source file through trace and tests to the folder that holds data, so the
    // source tree must still be where it was compiled.
    const std::filesystem::path data =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
    const struct {
        const char* name;
        int firstWindowKind;
        bool powerZoom;
    } cases[] = {{"Trigger1.tra", 1, true}, {"Trigger2.tra", 2, false}};
    for (const auto& c : cases) {
        auto doc = FileDoc();
        trace::TraceFileContents contents;
        ASSERT_TRUE(TraceDataFile::Read(*doc, data / c.name, messages, &contents)) << c.name;
        EXPECT_EQ(contents.firstWindowKind, c.firstWindowKind) << c.name;
        EXPECT_EQ(contents.powerZoomData, c.powerZoom) << c.name;
        EXPECT_GT(doc->SampleCount(), 500) << c.name;
        // The address is stored low byte first, so 0x80001000 gives 0x00 in byte 0 and 0x10 in
        // byte 1.
        EXPECT_EQ(doc->Sample(doc->Marker(0))[0], 0x00) << c.name; // the doorbell address 0x80001000
        EXPECT_EQ(doc->Sample(doc->Marker(0))[1], 0x10) << c.name;
        EXPECT_EQ(doc->SetupName(), "DoorbellWrite");
    }
    // Messages are not cleared between the two traces, so this covers both reads.
    EXPECT_TRUE(messages.Messages().empty());
}

} // namespace
