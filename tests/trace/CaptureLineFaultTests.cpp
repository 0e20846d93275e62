// A whole capture over a serial line that falls silent or hangs up at each stage: the setup transfer,
// the start, the status poll, the stop and the upload. Every run must end (the link's timeouts and
// retries bound each wait), say what failed, leave the link idle and write nothing over an existing
// trace file. Timeouts pass on a fake clock.

#include "link/AnalyzerLink.h"
#include "link/SerialTransport.h"
#include "platform/FakeClock.h"
#include "platform/MemoryProfile.h"
#include "platform/RecordingMessageSink.h"
#include "platform/WaitHelper.h"
#include "signals/SignalCatalogs.h"
#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "sim/SimLine.h"
#include "sim/SimSerialPort.h"
#include "support/Eventually.h"
#include "support/FaultyPort.h"
#include "support/TempFolder.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceCaptureRun.h"
#include "trace/TraceUpload.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testsupport::FaultyPort;

// Waits on the fake clock a whole step at a time, so that timeouts of seconds pass in a few real
// milliseconds while the link's worker still gets to look between steps.
class StepWaiter : public platform::WaitHelper {
public:
    explicit StepWaiter(platform::FakeClock& clock) : clock(clock) {}
    bool WaitUntil(const std::function<bool()>& done, int stepMs, int maxSteps) override {
        for (int step = 0; maxSteps < 0 || step < maxSteps; ++step) {
            if (done())
                return true;
            clock.SleepMs(stepMs);
        }
        return done();
    }
    void Pause(int ms) override { clock.SleepMs(ms); }

private:
    platform::FakeClock& clock;
};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CaptureLineFaultTest : public ::testing::Test {
protected:
    // A Merlin board with a 1 K buffer on a serial line that has `fault` after `trigger`'s write.
    void Connect(FaultyPort::Fault fault, FaultyPort::Trigger trigger) {
        sim::SimBoardConfig config = sim::SimBoardConfig::ForModel("Merlin");
        config.bufferSizeK = 1;
        board = std::make_shared<sim::SimBoard>(config, &clock);
        capture = &board->Add<sim::SimCapture>();
        line = std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Serial);
        auto inner = std::make_unique<sim::SimSerialPort>(line);
        int error = 0;
        inner->SetRate(config.rate, error);
        auto port = std::make_unique<FaultyPort>(std::move(inner), fault, std::move(trigger));
        faulty = port.get();
        link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, waiter);
        link->Attach(std::make_unique<analyzer::SerialTransport>(std::move(port), messages), config.rate);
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

    // Runs a capture that stores every sample and triggers at once, into `out`.
    bool Capture(const std::filesystem::path& out) {
        trace::TraceDocContext context;
        context.catalogs = &catalogs;
        context.board = link->Capabilities();
        context.messages = &messages;
        context.link = link.get();
        context.analyzerUpload = upload.get();
        context.clock = &clock;
        context.waiter = &waiter;
        trace::CVantorDoc doc(context, true);
        trace::TraceCaptureRun run(*link, *upload, doc, clock, waiter, messages, [](const std::string&) {});
        return run.Run(out, 60);
    }

    platform::FakeClock clock;
    StepWaiter waiter{clock};
    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    std::shared_ptr<sim::SimBoard> board;
    sim::SimCapture* capture = nullptr;
    std::shared_ptr<sim::SimLine> line;
    FaultyPort* faulty = nullptr;
    std::unique_ptr<analyzer::AnalyzerLink> link;
    signals::SignalCatalogs catalogs;
    std::unique_ptr<trace::TraceUpload> upload;
    testsupport::TempFolder folder{"capture-faults"};
};

// The board functions each stage sends: block writes (the setup's three), the capture's start, block
// reads (the identification and bus configuration are the first two, the status reads follow), the
// stop, and the sample reads.
TEST_F(CaptureLineFaultTest, ALineThatFailsAtAnyStageEndsTheCaptureWithItsMessageAndWritesNothing) {
    using F = analyzer::BoardFunction;
    const auto on = [](F function, int occurrence = 1) {
        return [=] { return FaultyPort::OnFunction(function, occurrence); };
    };
    const auto sampleRead = [] {
        return [](const std::uint8_t* d, std::size_t n) {
            return n == 2 && d[0] == analyzer::Code(analyzer::FrameOpcode::Execute) &&
                   (d[1] == analyzer::Code(F::ReadSamplesBeforeTrigger) ||
                    d[1] == analyzer::Code(F::ReadSamplesFromTrigger));
        };
    };
    const struct {
        const char* stage;
        std::function<FaultyPort::Trigger()> trigger;
        const char* message;
    } stages[] = {
        {"setup parameters", on(F::WriteBlock, 1), "Error sending trace parameter data to analyzer."},
        {"setup levels", on(F::WriteBlock, 3), "Error sending trace control setup data to analyzer."},
        {"start", on(F::StartCapture), "Error sending start capture command to analyzer."},
        {"status poll", on(F::ReadBlock, 4), "Error reading trace status from analyzer."},
        {"stop", on(F::StopCapture), "Error reading trace status from analyzer."},
        {"upload", sampleRead, "Error reading trace data for sample index "},
    };
    for (const auto fault : {FaultyPort::Fault::Silent, FaultyPort::Fault::HangUp}) {
        for (const auto& stage : stages) {
            const std::string name =
                std::string(stage.stage) + (fault == FaultyPort::Fault::Silent ? ", silent" : ", hung up");
            messages.Clear();
            Connect(fault, stage.trigger());
            const std::filesystem::path out = folder / "kept.tra";
            std::ofstream(out, std::ios::binary) << "the previous trace";

            EXPECT_FALSE(Capture(out)) << name;
            EXPECT_TRUE(faulty->Faulted()) << name;
            bool told = false;
            for (const std::string& text : messages.Messages())
                told = told || text.rfind(stage.message, 0) == 0;
            EXPECT_TRUE(told) << name << ": " << ::testing::PrintToString(messages.Messages());
            EXPECT_TRUE(ReadText(out) == "the previous trace") << name << ": overwritten";
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << name;
            // No read is left queued behind the failure, each to run into its own timeouts.
            EXPECT_TRUE(testsupport::Eventually([&] { return link->IsIdle(); }, 2000)) << name;
            if (std::string(stage.stage).rfind("setup", 0) == 0) {
                const std::vector<F> functions = board->Functions();
                EXPECT_EQ(std::count(functions.begin(), functions.end(), F::StartCapture), 0)
                    << name << ": started";
            }
            TearDown();
        }
    }
}

TEST_F(CaptureLineFaultTest, WithoutAFaultTheCaptureIsSaved) {
    Connect(FaultyPort::Fault::HangUp, {});
    const std::filesystem::path out = folder / "whole.tra";
    ASSERT_TRUE(Capture(out)) << ::testing::PrintToString(messages.Messages());
    EXPECT_NE(ReadText(out).find("\"End of Trace Data\""), std::string::npos);
}

} // namespace
