// A stimulus program and a trace capture on one simulated board at the same time: the capture's samples
// show the pattern the program drives, for exactly the level's duration, and the program ends at STOP.

#include "StimulusFixture.h"

#include "link/AnalyzerLink.h"
#include "link/UsbTransport.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "records/SampleRecord.h"
#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "sim/SimLine.h"
#include "sim/SimStimulus.h"
#include "sim/SimUsbDevice.h"
#include "stimulus/StimulusRun.h"
#include "support/TempFolder.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceCaptureRun.h"
#include "trace/TraceUpload.h"

namespace {

constexpr std::uint32_t kDriven = 0xA5C3F00Fu;
constexpr int kDuration = 7;

class StimulusEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Merlin");
        config.bufferSizeK = 1;
        board = std::make_shared<sim::SimBoard>(config, &clock);
        board->Add<sim::SimCapture>();
        simulated = &board->Add<sim::SimStimulus>();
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
    }
    void TearDown() override {
        upload.reset();
        link.reset();
    }

    // AD[31:0] of a sample record.
    std::uint32_t Ad(const std::uint8_t* record) const {
        const signals::BusSignal* ad = catalogs.FindBusSignal("AD");
        return static_cast<std::uint32_t>(records::GetSampleBits(record, ad->sampleBit, 32));
    }

    platform::FakeClock clock;
    platform::PollingWaitHelper waiter{clock};
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    std::shared_ptr<sim::SimBoard> board;
    sim::SimStimulus* simulated = nullptr;
    std::shared_ptr<sim::SimLine> line;
    std::unique_ptr<analyzer::AnalyzerLink> link;
    signals::SignalCatalogs catalogs;
    std::unique_ptr<trace::TraceUpload> upload;
    testsupport::TempFolder folder{"stimulus-e2e"};
};

TEST_F(StimulusEndToEnd, TheCaptureShowsTheDrivenPatternForTheLevelsDuration) {
    // SL1 lets 20 clocks pass, then drives S4 (AD[31:0]) for the duration and stops.
    stimulus::CStimulusDoc program(catalogs, link->Capabilities());
    stimulustest::Want(program.Patterns(), 3, "AD", 0, 32, kDriven);
    program.SetOccurs(0, 20);
    program.SetStimulusNumber(0, 4);
    program.SetThenAction(0, {stimulus::kStopLevel, kDuration, 1});
    stimulus::StimulusRun run(*link, messages);
    ASSERT_TRUE(run.Start(program));

    // The capture runs the bus; the stimulus follows its clocks.
    trace::TraceDocContext context;
    context.catalogs = &catalogs;
    context.board = link->Capabilities();
    context.messages = &messages;
    context.link = link.get();
    context.analyzerUpload = upload.get();
    context.clock = &clock;
    context.waiter = &waiter;
    trace::CVantorDoc doc(context, true);
    doc.Setup().Reset(catalogs, context.board);
    trace::TraceCaptureRun capture(*link, *upload, doc, clock, waiter, messages, [](const std::string&) {});
    ASSERT_TRUE(capture.Run(folder / "driven.tra", 60)) << ::testing::PrintToString(messages.Messages());

    ASSERT_GT(doc.SampleCount(), 40);
    std::vector<int> driven;
    for (int i = 0; i < doc.SampleCount(); ++i)
        if (Ad(doc.Sample(i)) == kDriven)
            driven.push_back(i);
    ASSERT_EQ(static_cast<int>(driven.size()), kDuration);
    EXPECT_EQ(driven.back() - driven.front(), kDuration - 1);
    // Around the driven clocks the generated traffic goes on.
    EXPECT_NE(Ad(doc.Sample(driven.back() + 1)), kDriven);

    EXPECT_FALSE(run.Tick());
    EXPECT_EQ(stimulus::StimulusStatusText(run.Status()), "STOP");
    EXPECT_FALSE(simulated->Running());
    EXPECT_TRUE(messages.Messages().empty()) << ::testing::PrintToString(messages.Messages());
}

} // namespace
