// A whole capture against the simulated board: a setup that triggers on a memory write to the doorbell
// register is sent, the capture runs and uploads, the trace is saved and read back, and the trigger
// sample decodes in the State list as that write's address phase.

#include "TraceDocFixture.h"

#include "link/AnalyzerLink.h"
#include "link/UsbTransport.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "signals/DefaultSignals.h"
#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "sim/SimLine.h"
#include "sim/SimPciTraffic.h"
#include "sim/SimUsbDevice.h"
#include "support/CallbackFunction.h"
#include "trace/EventExpression.h"
#include "trace/ListingValue.h"
#include "trace/StateListing.h"
#include "trace/TraceCaptureRun.h"
#include "trace/TraceDataFile.h"
#include "trace/TraceDryRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using trace::CVantorDoc;

// Event E1 of a setup: the bus signal members' wanted values (bit k of `value` for member k).
void Want(trace::TraceSetup& setup, const std::string& baseName, int firstBit, int bits,
          std::uint64_t value) {
    for (auto& signal : setup.Events()) {
        if (signal->baseName != baseName)
            continue;
        const int k = signal->bitIndex < 0 ? 0 : signal->bitIndex;
        if (k < firstBit || k >= firstBit + bits)
            continue;
        signal->SetDataBit(0, ((value >> (k - firstBit)) & 1) != 0);
        signal->SetMaskBit(0, true);
    }
}

// The setup: E1 = the address phase (ADR/DATA, added to the event list as a user would) of a memory
// write to the doorbell register; L1 triggers on it and stores every sample.
void DoorbellSetup(trace::TraceSetup& setup, const signals::SignalCatalogs& catalogs) {
    const signals::BusSignal* phase = catalogs.FindBusSignal("ADR/DATA");
    ASSERT_NE(phase, nullptr);
    signals::InsertBusSignal(setup.Events(), nullptr, *phase, 0, 0, 8, 0, signals::kHex, false);
    Want(setup, "ADR/DATA", 0, 1, 1);
    Want(setup, "C/BE", 0, 4, 0x7);
    Want(setup, "AD", 0, 32, sim::SimPciTraffic::kDoorbellAddress);
    trace::TraceLevel& l1 = setup.Level(0);
    l1.ifCondition = trace::ParseExpression("E1");
    l1.storeCondition = trace::EventExpression::All();
    l1.thenTrigger = 1;
    l1.thenGoto = 0;
}

void WantAdByteOf(signals::SignalList& pattern, std::uint8_t value) {
    for (auto& signal : pattern)
        if (signal->baseName == "AD" && signal->bitIndex >= 0 && signal->bitIndex < 8) {
            signal->SetDataBit(0, ((value >> signal->bitIndex) & 1) != 0);
            signal->SetMaskBit(0, true);
        }
}

class TraceEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Merlin");
        config.bufferSizeK = 1;
        board = std::make_shared<sim::SimBoard>(config, &clock);
        capture = &board->Add<sim::SimCapture>();
        line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Usb);
        link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, waiter);
        auto transport =
            std::make_unique<analyzer::UsbTransport>(std::make_unique<sim::SimUsbDevice>(line), messages);
        ASSERT_TRUE(transport->Open());
        link->Attach(std::move(transport), 0);
        link->Identify();
        link->WaitIdle();
        link->ReadBusConfig();
        catalogs.BuildCatalogs(link->Capabilities());
        upload = std::make_unique<trace::TraceUpload>(*link, messages, clock, waiter);
        folder = std::filesystem::temp_directory_path() / ("tracedoc-e2e-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        upload.reset();
        link.reset();
        std::filesystem::remove_all(folder);
    }

    trace::TraceDocContext Context() {
        trace::TraceDocContext context;
        context.catalogs = &catalogs;
        context.board = link->Capabilities();
        context.messages = &messages;
        context.link = link.get();
        context.analyzerUpload = upload.get();
        context.clock = &clock;
        context.waiter = &waiter;
        return context;
    }

    std::string Cell(CVantorDoc& doc, const std::string& title, std::int32_t index) {
        const auto context = doc.MakeListingContext(doc.StateList(), false);
        for (const auto& signal : doc.StateList())
            if (signal->EffectiveWidth() > 0 && trace::ListingColumnTitle(*signal) == title)
                return trace::ListingValueText(context, *signal, index);
        ADD_FAILURE() << "no column " << title;
        return {};
    }

    platform::FakeClock clock;
    platform::PollingWaitHelper waiter{clock};
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    std::shared_ptr<sim::SimBoard> board;
    sim::SimCapture* capture = nullptr;
    std::shared_ptr<sim::SimLine> line;
    std::unique_ptr<analyzer::AnalyzerLink> link;
    signals::SignalCatalogs catalogs;
    std::unique_ptr<trace::TraceUpload> upload;
    std::filesystem::path folder;
};

TEST_F(TraceEndToEndTest, TheTriggerSampleIsTheDoorbellWritesAddressPhase) {
    CVantorDoc doc(Context(), true);
    DoorbellSetup(doc.Setup(), catalogs);
    std::vector<std::string> progress;
    trace::TraceCaptureRun run(*link, *upload, doc, clock, waiter, messages,
                               [&](const std::string& text) { progress.push_back(text); });
    const auto out = folder / "doorbell.tra";
    ASSERT_TRUE(run.Run(out, 60)) << ::testing::PrintToString(messages.Messages());
    EXPECT_TRUE(messages.Messages().empty()) << ::testing::PrintToString(messages.Messages());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().rfind("saved ", 0), 0u);

    // In the real-time document, as the listing shows it.
    ASSERT_GT(doc.SampleCount(), 0);
    const std::int32_t trigger = doc.Marker(0);
    EXPECT_EQ(trigger, upload->Before());
    EXPECT_EQ(Cell(doc, "COMMAND", trigger), "Mem Wr");
    EXPECT_EQ(Cell(doc, "ADDRESS32", trigger), "80001000");
    EXPECT_EQ(Cell(doc, "DATA32", trigger), "");
    EXPECT_EQ(Cell(doc, "ACCUM", trigger), "0ns");
    EXPECT_NE(Cell(doc, "DATA32", trigger + 1), "");
    EXPECT_TRUE(doc.Triggered());
    doc.SetMarker(1, trigger - 1);
    EXPECT_EQ(doc.TimeFromTriggerText(1, doc.StateList(), false), Cell(doc, "ACCUM", trigger - 1));
    EXPECT_EQ(doc.TimeFromTriggerText(2, doc.StateList(), false), "");

    // And from the saved file, in the command line's listing.
    trace::TraceDocContext fileContext = Context();
    fileContext.link = nullptr;
    fileContext.analyzerUpload = nullptr;
    CVantorDoc file(fileContext, false);
    ASSERT_TRUE(trace::TraceDataFile::Read(file, out, messages));
    EXPECT_EQ(file.SampleCount(), doc.SampleCount());
    EXPECT_EQ(file.Marker(0), trigger);
    std::vector<std::string> lines;
    EXPECT_EQ(trace::StateListing::Write(
                  file, [&](const std::string& text) { lines.push_back(text); }, -1, 1),
              3);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("SAMPLE\tCOMMAND\tADDRESS32\tDATA32\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[2].rfind("0\tMem Wr\t80001000\t\t", 0), 0u) << lines[2];
    EXPECT_EQ(lines[1].rfind("-1\t", 0), 0u);
}

TEST_F(TraceEndToEndTest, SearchInTheAnalyzerFindsTheNextDoorbellWrite) {
    CVantorDoc doc(Context(), true);
    DoorbellSetup(doc.Setup(), catalogs);
    trace::TraceCaptureRun run(*link, *upload, doc, clock, waiter, messages, [](const std::string&) {});
    ASSERT_TRUE(run.Run(folder / "search.tra", 60));
    const std::int32_t trigger = doc.Marker(0);

    // The search pattern: the same write.
    for (auto& signal : doc.SearchPattern()) {
        const int k = signal->bitIndex < 0 ? 0 : signal->bitIndex;
        if (signal->baseName == "C/BE" && k < 4) {
            signal->SetDataBit(0, ((0x7 >> k) & 1) != 0);
            signal->SetMaskBit(0, true);
        } else if (signal->baseName == "AD" && k < 32) {
            signal->SetDataBit(0, ((sim::SimPciTraffic::kDoorbellAddress >> k) & 1) != 0);
            signal->SetMaskBit(0, true);
        }
    }
    doc.SetMarker(1, trigger);
    messages.Clear();
    // The board's traffic writes the doorbell every 40th transaction, so the buffer holds another one.
    ASSERT_TRUE(doc.Find(true, 0)) << ::testing::PrintToString(messages.Messages());
    EXPECT_GT(doc.Marker(1), trigger);
    EXPECT_EQ(Cell(doc, "ADDRESS32", doc.Marker(1)), "80001000");
    EXPECT_EQ(Cell(doc, "COMMAND", doc.Marker(1)), "Mem Wr");
    // Backward from the trigger finds an earlier doorbell or none, never one after the start.
    doc.SetMarker(1, trigger);
    if (doc.Find(false, 0)) {
        EXPECT_LT(doc.Marker(1), trigger);
    }
}

TEST_F(TraceEndToEndTest, SearchInTheAnalyzerSendsItsCommandsAndGivesUpAfterSixSeconds) {
    CVantorDoc doc(Context(), true);
    WantAdByteOf(doc.SearchPattern(), 0x5A);
    std::vector<std::uint8_t> sample;
    // A board whose search never ends: its status keeps bit 7 set, and each status read takes a while.
    testsupport::CallbackFunction::Callbacks endless;
    endless.regions = {{441, 4}};
    endless.afterWrite = [&](std::uint32_t address, std::uint32_t count) {
        if (address == 441)
            sample = board->Memory().Read(441, count);
    };
    endless.beforeRead = [this](std::uint32_t address, std::uint32_t) {
        if (address == 441) {
            board->Memory().Set(441, 0x80);
            clock.AdvanceMs(100);
        }
    };
    board->Add<testsupport::CallbackFunction>(std::move(endless));
    const std::int64_t started = clock.NowMs();
    doc.SetMarker(1, -1);
    EXPECT_FALSE(doc.Find(false, 0));
    EXPECT_EQ(messages.Messages(), (std::vector<std::string>{"Search timeout occurred."}));
    EXPECT_GE(clock.NowMs() - started, 6000);
    // The search sample: distance 0 from the trigger, on or after it (byte 0 = 1 x 2); backward; the
    // pattern at 445 wants 0x5A in AD[7:0].
    EXPECT_EQ(sample, (std::vector<std::uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(board->Memory().Read(440, 1), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(board->Memory().Read(445, 2), (std::vector<std::uint8_t>{0x5A, 0xFF}));
    const std::vector<analyzer::BoardFunction> functions = board->Functions();
    EXPECT_NE(std::find(functions.begin(), functions.end(), analyzer::BoardFunction::StartSearch),
              functions.end());
}

TEST_F(TraceEndToEndTest, ACaptureThatNeverTriggersIsStoppedAtTheTimeLimitAndSaved) {
    CVantorDoc doc(Context(), true);
    doc.Setup().Level(0).ifCondition = trace::EventExpression::None(); // never triggers
    std::vector<std::string> progress;
    trace::TraceCaptureRun run(*link, *upload, doc, clock, waiter, messages,
                               [&](const std::string& text) { progress.push_back(text); });
    const std::int64_t started = clock.NowMs();
    ASSERT_TRUE(run.Run(folder / "untriggered.tra", 3));
    EXPECT_GE(clock.NowMs() - started, 3000);
    EXPECT_NE(std::find(progress.begin(), progress.end(), "time limit reached: stopping the capture"),
              progress.end());
    // The ring before the trigger position holds its share of the 1K buffer; nothing came after.
    EXPECT_EQ(upload->After(), 0);
    EXPECT_GT(upload->Before(), 0);
    EXPECT_EQ(doc.SampleCount(), upload->Before() + 1);
    // No trigger fired: the trace has no trigger row, and the times from the trigger say so.
    EXPECT_FALSE(upload->Triggered());
    EXPECT_FALSE(doc.Triggered());
    EXPECT_EQ(doc.Marker(0), -1);
    EXPECT_FALSE(doc.CanGoTo(CVantorDoc::GoTo::Trigger));
    for (std::int32_t i : {0, doc.SampleCount() - 2, doc.SampleCount() - 1})
        EXPECT_EQ(Cell(doc, "ACCUM", i), "not triggered") << i;
    doc.SetMarker(1, 5);
    EXPECT_EQ(doc.TimeFromTriggerText(1, doc.StateList(), false), "not triggered");
    EXPECT_EQ(doc.TimeFromTriggerText(2, doc.StateList(), false), "not triggered");
}

// The setup the board captured with, tried on the saved trace, fires at the captured trigger sample; and a
// setup whose event never occurs in it reports that it never triggers.
TEST_F(TraceEndToEndTest, TheDryRunOfTheCapturesSetupFindsItsTrigger) {
    CVantorDoc doc(Context(), true);
    DoorbellSetup(doc.Setup(), catalogs);
    trace::TraceCaptureRun run(*link, *upload, doc, clock, waiter, messages, [](const std::string&) {});
    const auto out = folder / "dryrun.tra";
    ASSERT_TRUE(run.Run(out, 60));
    trace::TraceDocContext fileContext = Context();
    fileContext.link = nullptr;
    fileContext.analyzerUpload = nullptr;
    CVantorDoc file(fileContext, false);
    ASSERT_TRUE(trace::TraceDataFile::Read(file, out, messages));
    ASSERT_GE(file.Marker(0), 0);

    const trace::TraceDryRun dry = trace::TraceDryRun::Of(file, file.Setup());
    EXPECT_EQ(dry.trigger, file.Marker(0));
    EXPECT_EQ(dry.storedCount, static_cast<std::uint32_t>(file.SampleCount()));

    trace::TraceSetup never = file.Setup();
    for (auto& signal : never.Events())
        if (signal->baseName == "AD" && signal->bitIndex == 2) {
            signal->SetDataBit(0, true); // the doorbell address has AD[2] = 0
            signal->SetMaskBit(0, true);
        }
    EXPECT_EQ(trace::TraceDryRun::Of(file, never).trigger, -1);
}

} // namespace
