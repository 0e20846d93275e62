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
#include "trace/TraceWizard.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(TraceWizardEndToEnd, TheTriggerSampleIsTheMemoryWriteAsked) {
    platform::FakeClock clock;
    platform::PollingWaitHelper waiter{clock};
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Merlin");
    config.bufferSizeK = 1;
    auto board = std::make_shared<sim::SimBoard>(config, &clock);
    board->Add<sim::SimCapture>();
    auto line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Usb);
    analyzer::AnalyzerLink link(profile, messages, clock, waiter);
    auto transport =
        std::make_unique<analyzer::UsbTransport>(std::make_unique<sim::SimUsbDevice>(line), messages);
    ASSERT_TRUE(transport->Open());
    link.Attach(std::move(transport), 0);
    link.Identify();
    link.WaitIdle();
    link.ReadBusConfig();
    signals::SignalCatalogs catalogs;
    catalogs.BuildCatalogs(link.Capabilities());
    trace::TraceUpload upload(link, messages, clock, waiter);

    trace::TraceDocContext context;
    context.catalogs = &catalogs;
    context.board = link.Capabilities();
    context.messages = &messages;
    context.link = &link;
    context.analyzerUpload = &upload;
    context.clock = &clock;
    context.waiter = &waiter;
    trace::CVantorDoc doc(context, true);

    trace::WizardAnswers answers = trace::DefaultWizardAnswers(context.board);
    char address[17];
    std::snprintf(address, sizeof address, "%X", static_cast<unsigned>(sim::SimPciTraffic::kDoorbellAddress));
    answers.trigger = {trace::WizardCycle::Memory, trace::kWrite, address, ""};
    ASSERT_TRUE(trace::BuildWizardSetup(doc.Setup(), answers, catalogs, context.board, messages));

    testsupport::TempFolder folder("wizard-e2e");
    trace::TraceCaptureRun run(link, upload, doc, clock, waiter, messages, [](const std::string&) {});
    ASSERT_TRUE(run.Run(folder / "wizard.tra", 60)) << ::testing::PrintToString(messages.Messages());
    EXPECT_TRUE(messages.Messages().empty()) << ::testing::PrintToString(messages.Messages());
    ASSERT_TRUE(doc.Triggered());

    const std::int32_t trigger = doc.Marker(0);
    const auto listing = doc.MakeListingContext(doc.StateList(), false);
    std::map<std::string, std::string> cells;
    for (const auto& signal : doc.StateList())
        if (signal->EffectiveWidth() > 0)
            cells[trace::ListingColumnTitle(*signal)] = trace::ListingValueText(listing, *signal, trigger);
    EXPECT_EQ(cells["COMMAND"], "Mem Wr");
    EXPECT_EQ(cells["ADDRESS32"], "80001000");
}

} // namespace
