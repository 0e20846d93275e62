// A capture started from the trace window against the simulated board: the setup goes out, the
// counters and the state picture follow the capture, the bus cycles arrive in the listing, and the
// window saves the trace that a new window opens back the same.

#include "TraceUiFixture.h"

#include "app/ConnectSequence.h"
#include "link/AnalyzerLink.h"
#include "platform/PollingWaitHelper.h"
#include "platform/ProfileKeys.h"
#include "platform/RealClock.h"
#include "records/SampleRecord.h"
#include "sim/SimBoard.h"
#include "sim/SimCapture.h"
#include "sim/SimPortFactory.h"
#include "trace/ListingValue.h"
#include "trace/StateListing.h"
#include "trace/TraceBlocks.h"
#include "trace/TraceSetupFile.h"
#include "trace/ui/CTraceSetupDialog.h"
#include "trace/ui/CTraceStatusWindow.h"
#include "trace/ui/TraceWindows.h"

#include "display/ui/WaveformPane.h"

#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace traceui {
namespace {

// The simulated board's serial line behind a gate. Armed with an allowance, the line hands over that
// many more bytes and then nothing, as a stalled line would, until the gate opens: a test can look at
// an upload halfway through without racing it.
class GatedPortFactory : public analyzer::PortFactory {
public:
    explicit GatedPortFactory(analyzer::PortFactory& inner) : inner(inner) {}

    void Arm(std::size_t allowance) {
        std::lock_guard guard(lock);
        armed = true;
        left = allowance;
    }
    void Open() {
        {
            std::lock_guard guard(lock);
            armed = false;
        }
        opened.notify_all();
    }
    // A read is waiting at the closed gate.
    bool Holding() const {
        std::lock_guard guard(lock);
        return holding;
    }

    std::unique_ptr<analyzer::SerialPort> OpenSerialPort(const std::string& name) override {
        std::unique_ptr<analyzer::SerialPort> port = inner.OpenSerialPort(name);
        return port ? std::make_unique<Port>(std::move(port), *this) : nullptr;
    }
    UsbOpenResult OpenUsbDevice(platform::MessageSink& messages) override {
        return inner.OpenUsbDevice(messages);
    }

private:
    class Port : public analyzer::SerialPort {
    public:
        Port(std::unique_ptr<analyzer::SerialPort> inner, GatedPortFactory& gate)
            : inner(std::move(inner)), gate(gate) {}
        const std::string& Name() const override { return inner->Name(); }
        bool ReadState(int& error) override { return inner->ReadState(error); }
        bool ApplySettings(std::uint32_t rate, int& error) override {
            return inner->ApplySettings(rate, error);
        }
        bool ApplyTimeouts(int& error) override { return inner->ApplyTimeouts(error); }
        bool SetRate(std::uint32_t rate, int& error) override { return inner->SetRate(rate, error); }
        bool Write(const std::uint8_t* data, std::size_t count, int& error) override {
            return inner->Write(data, count, error);
        }
        void Close() override { inner->Close(); }
        int Read(std::uint8_t* buffer, std::size_t max, int& error) override {
            std::unique_lock guard(gate.lock);
            if (gate.armed && gate.left == 0) {
                // Nothing arrives for as long as a read waits, or until the gate opens.
                gate.holding = true;
                gate.opened.wait_for(guard, std::chrono::milliseconds(100), [&] { return !gate.armed; });
                gate.holding = false;
                if (gate.armed)
                    return 0;
            }
            const std::size_t allowed = gate.armed ? std::min(max, gate.left) : max;
            guard.unlock();
            const int n = inner->Read(buffer, allowed, error);
            guard.lock();
            if (gate.armed && n > 0)
                gate.left -= std::min(gate.left, static_cast<std::size_t>(n));
            return n;
        }

    private:
        std::unique_ptr<analyzer::SerialPort> inner;
        GatedPortFactory& gate;
    };

    analyzer::PortFactory& inner;
    mutable std::mutex lock;
    std::condition_variable opened;
    bool armed = false;
    bool holding = false;
    std::size_t left = 0;
};

class TraceCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimBoardConfig board = sim::SimBoardConfig::ForModel("Osprey");
        board.bufferSizeK = 1;
        profile.SetString(platform::keys::kSetup, platform::keys::kComPort, "SIM");
        ports = std::make_unique<sim::SimPortFactory>(board);
        ports->Capture().SetSamplesPerSecond(1000);
        gate = std::make_unique<GatedPortFactory>(*ports);
        link = std::make_unique<analyzer::AnalyzerLink>(profile, messages, clock, waiter);
        link->SetPortFactory(gate.get());
        app::ConnectSequence(*link, profile, waiter).Run();
        ASSERT_TRUE(link->IsConnected());
        ASSERT_FALSE(link->IsDemoMode());
        catalogs.BuildCatalogs(link->Capabilities());
        main = std::make_unique<ShellWindow>(profile, messages);
        QObject::connect(&main->Windows(), &platform::ui::WindowManager::PromptChanged,
                         [this](const QString& text) { prompt = text.toStdString(); });
        windows = std::make_unique<trace::ui::TraceWindows>(
            trace::ui::TraceWindowServices{*link, profile, messages, waiter, clock, catalogs}, main->Shell(),
            platform::DataFolders("/nowhere", {}, {}), shell::kTraceDoc);
        folder = std::filesystem::temp_directory_path() / ("tracewin-capture-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        main->window.resize(1000, 700);
        main->window.show();
    }
    void TearDown() override {
        windows.reset();
        main.reset();
        if (link)
            link->Close();
        std::filesystem::remove_all(folder);
    }

    static std::vector<std::string> Listing(trace::CVantorDoc& doc) {
        std::vector<std::string> lines;
        trace::StateListing::Write(doc, [&](const std::string& l) { lines.push_back(l); });
        return lines;
    }

    platform::MemoryProfile profile;
    platform::RecordingMessageSink messages;
    platform::RealClock clock;
    platform::PollingWaitHelper waiter{clock};
    std::unique_ptr<sim::SimPortFactory> ports;
    std::unique_ptr<GatedPortFactory> gate;
    std::unique_ptr<analyzer::AnalyzerLink> link;
    std::string prompt; // what the main status bar would say
    signals::SignalCatalogs catalogs;
    std::unique_ptr<ShellWindow> main;
    std::unique_ptr<trace::ui::TraceWindows> windows;
    std::filesystem::path folder;
};

TEST_F(TraceCaptureTest, CaptureFromTheWindowSaveAndOpenAgain) {
    trace::ui::CChildFrame* frame = windows->NewRealTimeWindow();
    ASSERT_NE(frame, nullptr);
    trace::CVantorDoc& doc = frame->Document();
    EXPECT_TRUE(doc.IsRealTime());
    // Only one real-time document.
    EXPECT_EQ(windows->NewRealTimeWindow(), nullptr);
    EXPECT_TRUE(messages.Contains(
        "A real-time view already exists. Close the real-time view before creating a new one."));
    EXPECT_EQ(frame->StateLabel()->text(), "IDLE");

    profile.SetInt(platform::keys::kDisplay, platform::keys::kShowTraceStatus, 1);
    bool sawActive = false;
    bool sawCounts = false;
    bool sawStatusWindow = false;
    bool sawTriggered = false;
    // The test ticks the view itself, as its 200 ms timer does, so that a busy machine cannot skip the
    // short capture between two ticks.
    frame->View()->StatusTimer()->stop();
    auto tick = [&] {
        frame->View()->StatusTick();
        sawActive = sawActive || frame->StateLabel()->text() == "ACTIVE";
        // The default setup triggers on the first sample: the samples after it count up.
        sawCounts = sawCounts || frame->AfterCounter()->text() != "0000000";
        if (trace::ui::CTraceStatusWindow* status = frame->View()->StatusWindow()) {
            sawStatusWindow = true;
            EXPECT_EQ(status->windowTitle(), "Trace Status");
            EXPECT_EQ(status->Field("Active Level")->text(), "1");
            EXPECT_EQ(status->Field("If")->text(), "All");
            sawTriggered = sawTriggered || status->Triggered();
        }
    };
    // A 25% trigger position: the bar of the board's buffer shows the trigger at a quarter.
    doc.Setup().SetTriggerPosition(2);
    frame->StartButton()->click();
    EXPECT_EQ(frame->PositionBar()->SampleCount(), 1024);
    EXPECT_EQ(frame->PositionBar()->Trigger(), 256);
    ASSERT_TRUE(Pump([&] {
        tick();
        return !doc.CapturePending() && doc.HasCapture() && !windows->AnalyzerUpload().IsUploading() &&
               frame->StateLabel()->text() == "IDLE";
    }));
    EXPECT_TRUE(sawActive);
    EXPECT_TRUE(sawCounts);
    EXPECT_TRUE(sawStatusWindow);
    EXPECT_TRUE(sawTriggered);
    // Closed once the capture ended.
    EXPECT_EQ(frame->View()->StatusWindow(), nullptr);
    ASSERT_TRUE(windows->AnalyzerUpload().IsComplete());
    ASSERT_TRUE(Pump([&] {
        doc.TakeNotices();
        return doc.SampleCount() > 0 && doc.IsLoaded(doc.SampleCount() - 1) && doc.IsLoaded(0);
    }));
    EXPECT_EQ(doc.SampleCount(), windows->AnalyzerUpload().SampleCount());
    const std::int32_t trigger = doc.Marker(trace::CVantorDoc::kTriggerMarker);
    EXPECT_EQ(frame->BeforeCounter()->text().toInt(), trigger);
    EXPECT_EQ(frame->PositionBar()->SampleCount(), doc.SampleCount());

    // The time columns followed the samples as they arrived: every cell of the trace fits its column.
    display::ui::StateListPane* pane = frame->View()->Pane();
    const trace::ListingContext cells = doc.MakeListingContext(doc.StateList(), false);
    for (const signals::SignalDef* column : pane->Columns()) {
        if (trace::ListingColumnTitle(*column) == "VIGILOR")
            continue; // cut with an ellipsis by design
        std::size_t widest = 0;
        for (std::int32_t i = 0; i < doc.SampleCount(); ++i)
            widest = std::max(widest, trace::ListingValueText(cells, *column, i).size());
        EXPECT_LE(static_cast<int>(widest) * pane->CharWidth(), column->EffectiveWidth() - 5)
            << trace::ListingColumnTitle(*column);
    }

    // The listing shows decoded bus cycles.
    const std::vector<std::string> listing = Listing(doc);
    ASSERT_EQ(static_cast<int>(listing.size()), doc.SampleCount() + 1);
    EXPECT_NE(listing[0].find("COMMAND"), std::string::npos);
    bool command = false;
    for (const std::string& line : listing)
        command = command || line.find("Mem") != std::string::npos || line.find("I/O") != std::string::npos ||
                  line.find("Cfg") != std::string::npos;
    EXPECT_TRUE(command) << listing[1];

    const std::filesystem::path file = folder / "capture.tra";
    ASSERT_TRUE(frame->SaveTrace(file.string()));
    trace::ui::CChildFrame* opened = windows->OpenTraceFile(file.string());
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->Document().IsRealTime());
    EXPECT_EQ(opened->windowTitle(), "Trace - capture (Waveform)");
    EXPECT_EQ(opened->StateLabel()->text(), "SAVED");
    EXPECT_EQ(Listing(opened->Document()), listing);
}

TEST_F(TraceCaptureTest, SetupMayNotChangeWhileTheCaptureRunsAndStopEndsIt) {
    ports->Capture().SetSamplesPerSecond(20); // a capture that runs until it is stopped
    trace::ui::CChildFrame* frame = windows->NewRealTimeWindow();
    ASSERT_NE(frame, nullptr);
    trace::CVantorDoc& doc = frame->Document();
    frame->View()->StatusTimer()->stop();
    frame->StartButton()->click();
    ASSERT_TRUE(windows->AnalyzerUpload().IsCaptureActive());
    {
        const trace::ui::TraceWindowServices services{*link, profile, messages, waiter, clock, catalogs};
        trace::ui::CTraceSetupDialog dialog(doc, services, "");
        dialog.MarkModified();
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(messages.Contains("Setup cannot be modified while trace is in progress."));
    }
    // Stop ends the capture at once and takes over what it holds.
    frame->StopButton()->click();
    EXPECT_FALSE(windows->AnalyzerUpload().IsCaptureActive());
    EXPECT_FALSE(doc.CapturePending());
    ASSERT_TRUE(Pump([&] {
        frame->View()->StatusTick();
        return !windows->AnalyzerUpload().IsUploading() && frame->StateLabel()->text() == "IDLE";
    }));
    EXPECT_EQ(doc.SampleCount(), windows->AnalyzerUpload().SampleCount());
}

// While the samples are read the trace bar shows how many have arrived, and the main status bar says
// what is happening, from the capture to the end of the upload.
TEST_F(TraceCaptureTest, ProgressWhileCapturingAndReading) {
    ports->Capture().SetSamplesPerSecond(20); // runs until it is stopped
    trace::ui::CChildFrame* frame = windows->NewRealTimeWindow();
    ASSERT_NE(frame, nullptr);
    trace::CVantorDoc& doc = frame->Document();
    trace::ui::CTraceView* view = frame->View();
    view->StatusTimer()->stop();
    frame->StartButton()->click();
    ASSERT_TRUE(Pump([&] {
        view->StatusTick();
        return link->GetCaptureStatus().samplesAfterTrigger > 2;
    }));
    EXPECT_EQ(prompt.rfind("Capturing, triggered: ", 0), 0u) << prompt;
    EXPECT_TRUE(frame->ProgressLabel()->text().isEmpty());

    // The buffer fills and the upload begins; the line stalls after the power zoom records and about a
    // third of the samples.
    gate->Arm((511 + 350) * records::kSampleBytes);
    ports->Capture().SetSamplesPerSecond(1e6);
    ASSERT_TRUE(Pump([&] {
        view->StatusTick();
        return gate->Holding() && !windows->AnalyzerUpload().IsCaptureActive();
    }));
    view->StatusTick();
    trace::TraceUpload& upload = windows->AnalyzerUpload();
    ASSERT_TRUE(upload.IsUploading());
    const int loaded = upload.LoadedSampleCount();
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, upload.SampleCount());
    EXPECT_EQ(frame->StateLabel()->text(), "READING");
    EXPECT_EQ(frame->ProgressLabel()->text().toStdString(),
              trace::ReadingProgressText(loaded, upload.SampleCount()));
    EXPECT_EQ(prompt, trace::ReadingPromptText(loaded, upload.SampleCount()));

    gate->Open();
    ASSERT_TRUE(Pump([&] {
        view->StatusTick();
        return !upload.IsUploading() && frame->StateLabel()->text() == "IDLE";
    }));
    EXPECT_TRUE(upload.IsComplete());
    EXPECT_EQ(upload.LoadedSampleCount(), upload.SampleCount());
    EXPECT_EQ(doc.SampleCount(), upload.SampleCount());
    EXPECT_TRUE(frame->ProgressLabel()->text().isEmpty());
    EXPECT_EQ(prompt, "");
    EXPECT_TRUE(messages.Messages().empty()) << messages.Messages().front();
}

// Sets event E1 to want `value` in AD[7:0], as an edit of the event grid does.
void WantAdByte(trace::TraceSetup& setup, std::uint8_t value) {
    for (auto& signal : setup.Events())
        if (signal->baseName == "AD" && signal->bitIndex >= 0 && signal->bitIndex < 8) {
            signal->SetDataBit(0, ((value >> signal->bitIndex) & 1) != 0);
            signal->SetMaskBit(0, true);
        }
}

// What the user set up is what runs: a setup edited in Trace Setup since its file was chosen shows as
// modified in every window of the live trace, and Start sends it as edited instead of reading the file
// again. An unedited setup is read again, so a file another program changed is picked up.
TEST_F(TraceCaptureTest, StartRunsTheSetupAsEditedAndTheListShowsItModified) {
    trace::TraceSetup saved;
    saved.Reset(catalogs, link->Capabilities());
    saved.SetName("DoorbellTest");
    WantAdByte(saved, 0x10);
    const std::filesystem::path file = folder / "doorbell.tsp";
    ASSERT_TRUE(trace::TraceSetupFile::SaveSetupFile(saved, file, messages));
    profile.SetString(platform::keys::kSetup, platform::keys::kLastSetupDir, folder.string());
    ports->Capture().SetSamplesPerSecond(20); // runs until it is stopped

    trace::ui::CChildFrame* state = windows->NewRealTimeWindow();
    ASSERT_NE(state, nullptr);
    trace::CVantorDoc& doc = state->Document();
    windows->askNewTraceWindow = [] { return std::optional<bool>(true); };
    state->ViewSwitchButton()->click();
    trace::ui::CChildFrame* wave = nullptr;
    for (trace::ui::CChildFrame* f : windows->Frames())
        if (f->Kind() == trace::TraceViewKind::Waveform)
            wave = f;
    ASSERT_NE(wave, nullptr);
    for (trace::ui::CChildFrame* f : {state, wave})
        f->View()->StatusTimer()->stop();
    const auto sentEvents = [&] {
        auto guard = ports->Board().Lock();
        return ports->Board().Memory().Read(20, 240);
    };
    const auto both = [&](const std::string& text) {
        EXPECT_EQ(state->SetupList()->currentText().toStdString(), text);
        EXPECT_EQ(wave->SetupList()->currentText().toStdString(), text);
    };

    // Choosing the entry reads the file and sends it.
    ASSERT_EQ(state->SetupList()->count(), 2);
    state->SetupList()->setCurrentIndex(1);
    Q_EMIT state->SetupList()->activated(1);
    both("DoorbellTest");
    EXPECT_EQ(sentEvents(), trace::TraceBlocks::EventBlock(saved.Events(), 8));
    // Looking at the setup (the dialog sizes the grid's columns) is no edit.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<trace::ui::CTraceSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    });
    wave->OpenSetupDialog();
    both("DoorbellTest");

    // An edit in Trace Setup: E1 now wants 0x20.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<trace::ui::CTraceSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        WantAdByte(doc.Setup(), 0x20);
        dialog->MarkModified();
        dialog->accept();
    });
    state->OpenSetupDialog();
    trace::TraceSetup edited = doc.Setup();
    EXPECT_FALSE(edited == saved);
    both("DoorbellTest *");

    // Start runs the edited setup and keeps it.
    wave->StartButton()->click();
    EXPECT_EQ(sentEvents(), trace::TraceBlocks::EventBlock(edited.Events(), 8));
    EXPECT_TRUE(doc.Setup() == edited);
    both("DoorbellTest *");
    wave->StopButton()->click();
    ASSERT_TRUE(Pump([&] {
        wave->View()->StatusTick();
        return !windows->AnalyzerUpload().IsUploading();
    }));

    // Choosing the entry again loads the file; another program then changes it, and Start, with the
    // setup as loaded, reads it again.
    wave->SetupList()->setCurrentIndex(1);
    Q_EMIT wave->SetupList()->activated(1);
    both("DoorbellTest");
    trace::TraceSetup changed = saved;
    WantAdByte(changed, 0x30);
    ASSERT_TRUE(trace::TraceSetupFile::SaveSetupFile(changed, file, messages));
    state->StartButton()->click();
    EXPECT_EQ(sentEvents(), trace::TraceBlocks::EventBlock(changed.Events(), 8));
    both("DoorbellTest");
    state->StopButton()->click();
    ASSERT_TRUE(Pump([&] {
        state->View()->StatusTick();
        return !windows->AnalyzerUpload().IsUploading();
    }));

    // "<New>" resets the setup in both windows; the dialog it opens is cancelled.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<trace::ui::CTraceSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    state->SetupList()->setCurrentIndex(0);
    Q_EMIT state->SetupList()->activated(0);
    both("<New>");
    EXPECT_EQ(doc.SetupFile(), "");
}

// A capture stopped before its trigger fired has no trigger: no red T row at the end of the trace,
// and "not triggered" where the times from the trigger would be.
TEST_F(TraceCaptureTest, AStoppedCaptureThatNeverTriggeredShowsNoTrigger) {
    trace::ui::CChildFrame* frame = windows->NewRealTimeWindow();
    ASSERT_NE(frame, nullptr);
    trace::CVantorDoc& doc = frame->Document();
    doc.Setup().Level(0).ifCondition = trace::EventExpression::None(); // never triggers
    frame->View()->StatusTimer()->stop();
    frame->StartButton()->click();
    ASSERT_TRUE(windows->AnalyzerUpload().IsCaptureActive());
    ASSERT_TRUE(Pump([&] {
        frame->View()->StatusTick();
        return link->GetCaptureStatus().samplesBeforeTrigger > 40;
    }));
    frame->StopButton()->click();
    ASSERT_TRUE(Pump([&] {
        frame->View()->StatusTick();
        doc.TakeNotices();
        return !windows->AnalyzerUpload().IsUploading() && frame->StateLabel()->text() == "IDLE" &&
               doc.SampleCount() > 0 && doc.IsLoaded(doc.SampleCount() - 1);
    }));
    EXPECT_FALSE(doc.Triggered());
    EXPECT_EQ(doc.Marker(trace::CVantorDoc::kTriggerMarker), -1);
    EXPECT_EQ(frame->PositionBar()->Trigger(), -1);
    EXPECT_FALSE(frame->View()->CanRun(trace::ui::CTraceView::Command::Trigger));
    EXPECT_EQ(frame->TimeField(1)->text(), "not triggered");
    EXPECT_EQ(frame->TimeField(2)->text(), "not triggered");
    // The counters say what was taken over: every sample before a trigger that never came.
    EXPECT_EQ(frame->BeforeCounter()->text().toStdString(), trace::CounterText(doc.SampleCount()));
    EXPECT_EQ(frame->AfterCounter()->text(), "0000000");

    // The last rows, where the trigger row used to be drawn: no row in the trigger colour, and ACCUM
    // says why.
    trace::ui::CTraceView* view = frame->View();
    view->ScrollTo(doc.SampleCount() - 1);
    display::ui::StateListPane* pane = view->Pane();
    QImage image(pane->size(), QImage::Format_RGB32);
    pane->Render(image);
    const QRgb trigger = QColor(0xFF, 0, 0).rgb(); // the default trigger colour 0x0000FF
    for (int y = 19 + 7; y < image.height(); y += 15)
        EXPECT_NE(image.pixel(2, y), trigger) << y;
    const std::vector<std::string> listing = Listing(doc);
    ASSERT_GT(listing.size(), 1u);
    const std::string& last = listing.back();
    EXPECT_NE(last.find("\tnot triggered"), std::string::npos) << last;
}

// A capture of the simulated Osprey, which records the power zoom around the trigger, shown as a
// waveform and as a state listing of the same document, with markers shared between them, and in a
// power zoom window.
TEST_F(TraceCaptureTest, CaptureAsWaveformStateListingAndPowerZoom) {
    trace::ui::CChildFrame* wave = windows->NewRealTimeWindow(nullptr, trace::TraceViewKind::Waveform);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->Kind(), trace::TraceViewKind::Waveform);
    ASSERT_TRUE(wave->PowerZoomButton()->isEnabled());
    trace::CVantorDoc& doc = wave->Document();
    const auto OfKind = [&](trace::TraceViewKind kind) -> trace::ui::CChildFrame* {
        for (trace::ui::CChildFrame* f : windows->Frames())
            if (f->Kind() == kind)
                return f;
        return nullptr;
    };
    wave->View()->StatusTimer()->stop();
    wave->StartButton()->click();
    ASSERT_TRUE(Pump([&] {
        wave->View()->StatusTick();
        doc.TakeNotices();
        return !doc.CapturePending() && !windows->AnalyzerUpload().IsUploading() && doc.SampleCount() > 0 &&
               doc.IsLoaded(0) && doc.IsLoaded(doc.SampleCount() - 1) && doc.PowerZoomRecords() != nullptr;
    }));
    display::ui::WaveformPane* pane = wave->View()->Waveform();
    pane->Redraw(false);
    EXPECT_TRUE(pane->TracesDrawn());

    // The view switch opens the listing of the same document beside the waveform.
    windows->askNewTraceWindow = [] { return std::optional<bool>(true); };
    wave->ViewSwitchButton()->click();
    trace::ui::CChildFrame* state = OfKind(trace::TraceViewKind::State);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(&state->Document(), &doc);
    QApplication::processEvents();

    // A marker set in the listing moves the waveform to it, and the other way round.
    wave->View()->ScrollTo(doc.SampleCount() - 1);
    doc.SetMarker(1, 10);
    EXPECT_LE(wave->View()->FirstShownSample(), 10);
    EXPECT_GE(pane->LastVisibleSample(), 10);
    EXPECT_EQ(wave->PositionBar()->Marker(1), 10);
    EXPECT_EQ(state->PositionBar()->Marker(1), 10);
    state->View()->ScrollTo(doc.SampleCount() - 1);
    const std::int32_t target = pane->FirstSample() + 3;
    QTest::mouseClick(pane, Qt::RightButton, Qt::NoModifier,
                      QPoint(static_cast<int>(pane->AxisNow().XOfLine(target)), 60));
    EXPECT_EQ(doc.Marker(2), target);
    EXPECT_LE(state->View()->FirstShownSample(), target);
    EXPECT_GE(state->View()->Pane()->LastVisibleSample(), target);

    // The power zoom window: 511 records around the trigger, drawn, centred on the trigger.
    wave->PowerZoomButton()->click();
    trace::ui::CChildFrame* zoom = OfKind(trace::TraceViewKind::PowerZoom);
    ASSERT_NE(zoom, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(zoom->windowTitle(), "Power Zoom - New");
    EXPECT_EQ(zoom->width(), 560);
    trace::ui::CTraceView* zoomView = zoom->View();
    EXPECT_EQ(zoomView->Source().SampleCount(), 511);
    EXPECT_LE(zoomView->FirstShownSample(), 255);
    EXPECT_GE(zoomView->Waveform()->LastVisibleSample(), 255);
    zoomView->Waveform()->Redraw(false);
    EXPECT_TRUE(zoomView->Waveform()->TracesDrawn());
    // A second press brings the same window forward.
    wave->PowerZoomButton()->click();
    int zooms = 0;
    for (trace::ui::CChildFrame* f : windows->Frames())
        zooms += f->Kind() == trace::TraceViewKind::PowerZoom;
    EXPECT_EQ(zooms, 1);
}

} // namespace
} // namespace traceui
