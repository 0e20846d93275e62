/*
 * Drives one capture from setup to saved file in a single blocking call, by polling the link, the
 * upload and the save in turn. The upload object carries the state the phases share: whether the
 * capture is active, whether it failed, its counts and the blocks loaded so far. The document
 * takes the capture over only once it has ended without failure, and saving starts only when the
 * upload is complete. Progress lines go to the callback, while failures found here go to the
 * message sink and end the run with false.
 */
#include "trace/TraceCaptureRun.h"

#include "link/AnalyzerLink.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/WaitHelper.h"
#include "trace/CVantorDoc.h"
#include "trace/SaveTraceModel.h"
#include "trace/TraceSetupTransfer.h"
#include "trace/TraceUpload.h"

namespace trace {

namespace {

constexpr int kStatusPeriodMs = 200;
constexpr int kSaveTickMs = 500;

} // namespace

TraceCaptureRun::TraceCaptureRun(analyzer::AnalyzerLink& link, TraceUpload& upload, CVantorDoc& doc,
                                 platform::Clock& clock, platform::WaitHelper& waiter,
                                 platform::MessageSink& messages,
                                 std::function<void(const std::string&)> progress)
    : link(link), upload(upload), doc(doc), clock(clock), waiter(waiter), messages(messages),
      progress(std::move(progress)) {}

bool TraceCaptureRun::Run(const std::filesystem::path& out, int timeoutSeconds) {
    if (!SendTraceSetup(link, messages, doc.Setup(), doc.Setup().EventCount())) {
        messages.Show("The trace setup was not sent: no capture was started and nothing was saved.");
        return false;
    }
    upload.StartCapture();
    doc.BeginCapture();

    const std::int64_t started = clock.NowMs();
    std::string last;
    while (upload.IsCaptureActive()) {
        const analyzer::CaptureStatus status = link.GetCaptureStatus();
        // The low three bits hold the level counted from zero and bit 5 the trigger flag: a state
        // of 0x22 prints as level L3, triggered.
        const std::string line = platform::Format(
            "capturing: level L%d, %u before trigger, %u after trigger%s", (status.captureState & 7) + 1,
            status.samplesBeforeTrigger, status.samplesAfterTrigger,
            (status.captureState & 0x20) != 0 ? ", triggered" : "");
        if (line != last)
            progress(last = line);
        // A negative limit means none, and zero stops the capture after the first status. The
        // 64-bit product keeps a large limit from overflowing: 3,000,000 seconds is 3,000,000,000
        // ms, too large for a 32-bit int.
        if (timeoutSeconds >= 0 && clock.NowMs() - started >= std::int64_t{timeoutSeconds} * 1000) {
            progress("time limit reached: stopping the capture");
            upload.StopCapture();
            break;
        }
        clock.SleepMs(kStatusPeriodMs);
    }
    // The stop that ended the capture begins the upload; wait for its counts before taking it over.
    waiter.WaitUntil([&] { return !upload.IsCaptureActive(); }, 100);
    if (upload.CaptureFailed()) {
        messages.Show("The capture ended without its samples: nothing was saved.");
        return false;
    }
    doc.TakeOverCapture();
    progress(platform::Format("captured: %d before trigger, %d after trigger, %d samples", upload.Before(),
                              upload.After(), upload.SampleCount()));
    if (upload.SampleCount() == 0) {
        messages.Show("The capture holds no samples: nothing was saved.");
        return false;
    }

    // No count equals -1, so the first pass reports even when nothing is loaded yet.
    int reported = -1;
    while (upload.IsUploading()) {
        doc.TakeNotices();
        // Whole blocks are counted, so a partly filled last block could push the figure past the
        // total without the cap.
        const int loaded = std::min(upload.SampleCount(), upload.LoadedBlockCount() * kBlockSamples);
        if (loaded != reported)
            progress(
                platform::Format("uploading: %d of %d samples", reported = loaded, upload.SampleCount()));
        clock.SleepMs(kStatusPeriodMs);
    }
    // Picks up notices that arrived after the loop's last call.
    doc.TakeNotices();
    // A trace with holes is not saved over a file that may hold a whole one.
    if (!upload.IsComplete()) {
        messages.Show(platform::Format("The upload ended with %d of %d blocks: nothing was saved.",
                                       upload.LoadedBlockCount(), upload.BlockCount()));
        return false;
    }

    SaveTraceModel save(SaveTraceInput::ForDocument(doc, out, true, true, upload.PowerZoomLoaded()),
                        messages);
    if (!save.Ok())
        return false;
    while (save.IsWriting()) {
        if (save.Tick())
            break;
        clock.SleepMs(kSaveTickMs);
    }
    // The loop also ends when writing stops without success, so only the Done state counts as
    // saved.
    if (save.CurrentState() != SaveTraceModel::State::Done)
        return false;
    progress(platform::Format("saved %d samples to %s", upload.SampleCount(), out.string().c_str()));
    return true;
}

} // namespace trace
