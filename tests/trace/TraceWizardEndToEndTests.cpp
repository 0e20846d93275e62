// The setup wizard against the simulated board: its setup for a memory write to the doorbell register
// that the simulated traffic writes is sent, the capture runs and uploads, and the trigger sample
// decodes as that write.

#include "TraceDocFixture.h"

#include "link/AnalyzerLink.h"
#include "link/UsbTransport.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "sim/SimLine.h"
#include "sim/SimPciTraffic.h"
#include "sim/SimUsbDevice.h"
#include "support/TempFolder.h"
#include "trace/ListingValue.h"
#include "trace/TraceCaptureRun.h"
#include "trace/TraceDataFile.h"
#include "trace/TraceDryRun.h"
#include "trace/TraceWizard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace {

// A Merlin board with a capture function over USB, its catalogs and a live trace document.
class TraceWizardEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Merlin");
        config.bufferSizeK = 1;
        board = std::make_shared<sim::SimBoard>(config, &clock);
        board->Add<sim::SimCapture>();
        auto line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Usb);
        auto transport =
            std::make_unique<analyzer::UsbTransport>(std::make_unique<sim::SimUsbDevice>(line), messages);
        ASSERT_TRUE(transport->Open());
        link.Attach(std::move(transport), 0);
        link.Identify();
        link.WaitIdle();
        link.ReadBusConfig();
        catalogs.BuildCatalogs(link.Capabilities());

        context.catalogs = &catalogs;
        context.board = link.Capabilities();
        context.messages = &messages;
        context.link = &link;
        context.analyzerUpload = &upload;
        context.clock = &clock;
        context.waiter = &waiter;
        doc = std::make_unique<trace::CVantorDoc>(context, true);
    }

    // The wizard's setup for a memory write at `address`, captured into `file`.
    void Capture(const std::string& address, const std::filesystem::path& file) {
        trace::WizardAnswers answers = trace::DefaultWizardAnswers(context.board);
        answers.trigger = {trace::WizardCycle::Memory, trace::kWrite, address, ""};
        ASSERT_TRUE(trace::BuildWizardSetup(doc->Setup(), answers, catalogs, context.board, messages));
        trace::TraceCaptureRun run(link, upload, *doc, clock, waiter, messages, [](const std::string&) {});
        ASSERT_TRUE(run.Run(file, 60)) << ::testing::PrintToString(messages.Messages());
        EXPECT_TRUE(messages.Messages().empty()) << ::testing::PrintToString(messages.Messages());
        ASSERT_TRUE(doc->Triggered());
    }

    // The trigger sample's listing cells by column title.
    std::map<std::string, std::string> TriggerCells() const {
        const std::int32_t trigger = doc->Marker(0);
        const auto listing = doc->MakeListingContext(doc->StateList(), false);
        std::map<std::string, std::string> cells;
        for (const auto& signal : doc->StateList())
            if (signal->EffectiveWidth() > 0)
                cells[trace::ListingColumnTitle(*signal)] =
                    trace::ListingValueText(listing, *signal, trigger);
        return cells;
    }

    platform::FakeClock clock;
    platform::PollingWaitHelper waiter{clock};
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    std::shared_ptr<sim::SimBoard> board;
    analyzer::AnalyzerLink link{profile, messages, clock, waiter};
    signals::SignalCatalogs catalogs;
    trace::TraceUpload upload{link, messages, clock, waiter};
    trace::TraceDocContext context;
    std::unique_ptr<trace::CVantorDoc> doc;
    testsupport::TempFolder folder{"wizard-e2e"};
};

TEST_F(TraceWizardEndToEnd, TheTriggerSampleIsTheMemoryWriteAsked) {
    char address[17];
    std::snprintf(address, sizeof address, "%X", static_cast<unsigned>(sim::SimPciTraffic::kDoorbellAddress));
    Capture(address, folder / "wizard.tra");
    const auto cells = TriggerCells();
    EXPECT_EQ(cells.at("COMMAND"), "Mem Wr");
    EXPECT_EQ(cells.at("ADDRESS32"), "80001000");
}

// "A to B" asks the board's comparators for an address above A and below B: the only memory write the
// traffic makes between 80000FFF and 80001001 is the doorbell's. The dry run of the same setup over the
// saved capture fires at the captured trigger sample.
TEST_F(TraceWizardEndToEnd, AnAddressRangeTriggersInsideTheRangeAndTheDryRunAgrees) {
    static_assert(sim::SimPciTraffic::kDoorbellAddress == 0x80001000);
    const auto out = folder / "range.tra";
    Capture("80000FFF to 80001001", out);
    const auto cells = TriggerCells();
    EXPECT_EQ(cells.at("COMMAND"), "Mem Wr");
    EXPECT_EQ(cells.at("ADDRESS32"), "80001000");

    trace::TraceDocContext fileContext = context;
    fileContext.link = nullptr;
    fileContext.analyzerUpload = nullptr;
    trace::CVantorDoc file(fileContext, false);
    ASSERT_TRUE(trace::TraceDataFile::Read(file, out, messages));
    ASSERT_GE(file.Marker(0), 0);
    EXPECT_EQ(trace::TraceDryRun::Of(file, file.Setup()).trigger, file.Marker(0));
    EXPECT_EQ(trace::TraceDryRun::Of(*doc, doc->Setup()).trigger, doc->Marker(0));
}

} // namespace
