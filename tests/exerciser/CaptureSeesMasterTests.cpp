// A capture running while the board is a bus master records the master's cycle: a setup that triggers
// on a memory write to an address only the master writes, the master's write run on the board while
// the capture waits for it, and the trigger sample decoding in the State list as that write.

#include "exerciser/ClockTimer.h"
#include "exerciser/MasterRun.h"
#include "exerciser/PostQueue.h"
#include "link/AnalyzerLink.h"
#include "link/UsbTransport.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/PollingWaitHelper.h"
#include "platform/RecordingMessageSink.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimCapture.h"
#include "sim/SimLine.h"
#include "sim/SimMaster.h"
#include "sim/SimUsbDevice.h"
#include "sim/StandardBoard.h"
#include "support/CallbackFunction.h"
#include "support/TempFolder.h"
#include "trace/CVantorDoc.h"
#include "trace/EventExpression.h"
#include "trace/ListingValue.h"
#include "trace/TraceCaptureRun.h"
#include "trace/TraceUpload.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kAddress = 0x90000010; // the memory card; the generated traffic never goes there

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

// The waits of a capture on a thread that is also a window's: while the capture waits, what the link
// posted for a master run and the run's timer are taken, and `idle` is called (to start the run).
class PumpingWaiter : public platform::WaitHelper {
public:
    PumpingWaiter(platform::FakeClock& clock, exerciser::PostQueue& queue, exerciser::ClockTimer& timer,
                  std::function<void()> idle)
        : clock(clock), queue(queue), timer(timer), idle(std::move(idle)) {}
    bool WaitUntil(const std::function<bool()>& done, int stepMs, int maxSteps) override {
        for (int step = 0; maxSteps < 0 || step < maxSteps; ++step) {
            Pump();
            if (done())
                return true;
            clock.SleepMs(stepMs);
        }
        return done();
    }
    void Pause(int ms) override {
        Pump();
        clock.SleepMs(ms);
    }

private:
    void Pump() {
        idle();
        queue.RunPending();
        timer.FireIfDue();
    }
    platform::FakeClock& clock;
    exerciser::PostQueue& queue;
    exerciser::ClockTimer& timer;
    std::function<void()> idle;
};

TEST(CaptureSeesMaster, TheTriggerSampleIsTheMastersWrite) {
    platform::FakeClock clock;
    platform::PollingWaitHelper waiter{clock};
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Merlin");
    config.bufferSizeK = 1;
    auto board = std::make_shared<sim::SimBoard>(config, &clock);
    sim::EquipStandardBoard(*board);
    auto* master = board->Find<sim::SimMaster>();
    // Once the capture runs (its status is read), the board's master writes the address once.
    bool written = false;
    testsupport::CallbackFunction::Callbacks callbacks;
    callbacks.regions = {{425, 9}};
    callbacks.beforeRead = [&](std::uint32_t, std::uint32_t) {
        if (written || !board->Find<sim::SimCapture>()->Active())
            return;
        written = true;
        sim::ParamMemory& memory = board->Memory();
        const std::uint8_t setup[14] = {0, 2, 0x10, 0, 0, 0x90, 0, 0, 0, 0, 4, 2, 0, 0};
        memory.Write(sim::SimMaster::kSetup, setup, sizeof setup);
        memory.Set(sim::SimMaster::kControl, 2); // Write
        master->Run(analyzer::BoardFunction::ExerciserGo);
    };
    board->Add<testsupport::CallbackFunction>(std::move(callbacks));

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
    trace::TraceSetup& setup = doc.Setup();
    const signals::BusSignal* phase = catalogs.FindBusSignal("ADR/DATA");
    ASSERT_NE(phase, nullptr);
    signals::InsertBusSignal(setup.Events(), nullptr, *phase, 0, 0, 8, 0, signals::kHex, false);
    Want(setup, "ADR/DATA", 0, 1, 1);
    Want(setup, "C/BE", 0, 4, 0x7);
    Want(setup, "AD", 0, 32, kAddress);
    setup.Level(0).ifCondition = trace::ParseExpression("E1");
    setup.Level(0).storeCondition = trace::EventExpression::All();
    setup.Level(0).thenTrigger = 1;
    setup.Level(0).thenGoto = 0;

    testsupport::TempFolder folder;
    trace::TraceCaptureRun run(link, upload, doc, clock, waiter, messages, [](const std::string&) {});
    ASSERT_TRUE(run.Run(folder.Path() / "master.tra", 60)) << ::testing::PrintToString(messages.Messages());
    EXPECT_TRUE(written);
    ASSERT_TRUE(doc.Triggered());
    const std::int32_t trigger = doc.Marker(0);
    const auto listing = doc.MakeListingContext(doc.StateList(), false);
    auto cell = [&](const std::string& title, std::int32_t index) {
        for (const auto& signal : doc.StateList())
            if (signal->EffectiveWidth() > 0 && trace::ListingColumnTitle(*signal) == title)
                return trace::ListingValueText(listing, *signal, index);
        return std::string("no column ") + title;
    };
    EXPECT_EQ(cell("COMMAND", trigger), "Mem Wr");
    EXPECT_EQ(cell("ADDRESS32", trigger), "90000010");
    link.Close();
}

} // namespace

namespace {

// The same through the host: a Master window's run (its link commands, the board's master, the bus)
// started while the capture of the same program waits for its trigger.
TEST(CaptureSeesMaster, AHostMasterRunDuringACaptureIsWhatTheCaptureLists) {
    platform::FakeClock clock;
    exerciser::PostQueue queue;
    exerciser::ClockTimer timer(clock);
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Merlin");
    config.bufferSizeK = 1;
    auto board = std::make_shared<sim::SimBoard>(config, &clock);
    sim::EquipStandardBoard(*board);
    std::unique_ptr<exerciser::MasterRun> master;
    exerciser::RunObserver observer;
    analyzer::AnalyzerLink* linkOf = nullptr;
    PumpingWaiter waiter(clock, queue, timer, [&] {
        if (master || !linkOf || !board->Find<sim::SimCapture>()->Active())
            return;
        master = std::make_unique<exerciser::MasterRun>(*linkOf, messages, queue, timer, observer);
        exerciser::MasterCommand write;
        write.command = static_cast<int>(exerciser::MasterOperation::Write);
        write.start = kAddress;
        write.end = kAddress + 3;
        master->Go(write, linkOf->Capabilities());
    });

    auto line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Usb);
    analyzer::AnalyzerLink link(profile, messages, clock, waiter);
    auto transport =
        std::make_unique<analyzer::UsbTransport>(std::make_unique<sim::SimUsbDevice>(line), messages);
    ASSERT_TRUE(transport->Open());
    link.Attach(std::move(transport), 0);
    link.Identify();
    link.WaitIdle();
    link.ReadBusConfig();
    linkOf = &link;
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
    trace::TraceSetup& setup = doc.Setup();
    const signals::BusSignal* phase = catalogs.FindBusSignal("ADR/DATA");
    ASSERT_NE(phase, nullptr);
    signals::InsertBusSignal(setup.Events(), nullptr, *phase, 0, 0, 8, 0, signals::kHex, false);
    Want(setup, "ADR/DATA", 0, 1, 1);
    Want(setup, "C/BE", 0, 4, 0x7);
    Want(setup, "AD", 0, 32, kAddress);
    setup.Level(0).ifCondition = trace::ParseExpression("E1");
    setup.Level(0).storeCondition = trace::EventExpression::All();
    setup.Level(0).thenTrigger = 1;
    setup.Level(0).thenGoto = 0;

    testsupport::TempFolder folder;
    trace::TraceCaptureRun run(link, upload, doc, clock, waiter, messages, [](const std::string&) {});
    ASSERT_TRUE(run.Run(folder.Path() / "host.tra", 60)) << ::testing::PrintToString(messages.Messages());
    ASSERT_TRUE(master);
    EXPECT_EQ(master->Results(), std::vector<std::string>{"Pass"});
    ASSERT_TRUE(doc.Triggered());
    const auto listing = doc.MakeListingContext(doc.StateList(), false);
    int columns = 0;
    for (const auto& signal : doc.StateList()) {
        if (signal->EffectiveWidth() > 0 && trace::ListingColumnTitle(*signal) == "ADDRESS32") {
            EXPECT_EQ(trace::ListingValueText(listing, *signal, doc.Marker(0)), "90000010");
            ++columns;
        }
    }
    EXPECT_EQ(columns, 1);
    master.reset();
    link.Close();
    queue.RunPending();
}

} // namespace
