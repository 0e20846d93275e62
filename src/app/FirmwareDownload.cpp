#include "app/FirmwareDownload.h"

#include "app/IntelHexWalker.h"
#include "link/AnalyzerLink.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "platform/UiDispatcher.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

namespace app {

// One download. Shared with the completions and posted steps still under way, so that it outlives a
// dialog that closed in the middle. The walker is used by one step at a time: the first on the
// user-interface thread, each later one from the completion of the record before it.
struct FirmwareDownload::Run {
    analyzer::AnalyzerLink* link;
    platform::UiDispatcher* ui;
    platform::MessageSink* messages;
    Listener listener;
    std::string path;
    IntelHexWalker walker;
    std::atomic<bool> cancelled{false};
    bool running = true; // user-interface thread only

    Run(std::vector<std::uint8_t> data) : walker(std::move(data)) {}

    void End(bool complete) {
        running = false;
        if (listener.ended)
            listener.ended(complete);
    }
};

namespace {

// Runs `work` on the user-interface thread, unless the download has been cancelled by then.
template <class R, class F> void OnUi(const std::shared_ptr<R>& run, F work) {
    run->ui->Post([run, work = std::move(work)] {
        if (!run->cancelled)
            work();
    });
}

} // namespace

FirmwareDownload::FirmwareDownload(analyzer::AnalyzerLink& link, platform::UiDispatcher& ui,
                                   platform::MessageSink& messages, Listener listener)
    : link(link), ui(ui), messages(messages), listener(std::move(listener)) {}

FirmwareDownload::~FirmwareDownload() {
    Cancel();
}

std::string FirmwarePercentText(std::uint32_t recordNumber, std::uint32_t recordTotal) {
    if (recordTotal == 0)
        return "0%";
    const std::uint64_t percent =
        std::min<std::uint64_t>(100, std::uint64_t{recordNumber} * 100 / recordTotal);
    return std::to_string(percent) + "%";
}

bool FirmwareDownload::Start(const std::string& path) {
    Cancel();
    if (path.find_first_not_of(" \t") == std::string::npos) {
        messages.Show(kNoFirmwareFileMessage);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        messages.Show(platform::Format("Error opening file %s.", path.c_str()));
        return false;
    }
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto run = std::make_shared<Run>(std::move(data));
    run->link = &link;
    run->ui = &ui;
    run->messages = &messages;
    run->listener = listener;
    run->path = path;
    current = run;
    if (run->listener.started)
        run->listener.started(run->walker.RecordTotal());
    HandleNext(run);
    return true;
}

void FirmwareDownload::Cancel() {
    if (current) {
        current->cancelled = true;
        current->running = false;
        current.reset();
    }
}

bool FirmwareDownload::Running() const {
    return current && current->running;
}

void FirmwareDownload::HandleNext(const std::shared_ptr<Run>& run) {
    // Records that send nothing are walked in this loop; a sent record resumes from its completion.
    while (!run->cancelled) {
        const IntelHexWalker::Step step = run->walker.Next();
        const std::uint32_t number = run->walker.RecordNumber();
        if (step.kind == IntelHexWalker::StepKind::Complete) {
            OnUi(run, [run] {
                run->messages->Show("Download complete.");
                run->End(true);
            });
            return;
        }
        if (step.kind == IntelHexWalker::StepKind::Invalid) {
            OnUi(run, [run, number] {
                run->messages->Show(
                    platform::Format("Invalid hex record %u in file %s.", number, run->path.c_str()));
                run->End(false);
            });
            return;
        }
        if (run->listener.progress)
            OnUi(run, [run, number] { run->listener.progress(number); });
        if (step.kind == IntelHexWalker::StepKind::Skip)
            continue;

        auto command = run->link->CreateCommand(
            analyzer::LinkCommandId::LoadFirmwareRecord,
            [run, number](std::unique_ptr<analyzer::LinkCommand> done) {
                if (done->status == analyzer::kSuccess) {
                    HandleNext(run);
                    return;
                }
                OnUi(run, [run, number] {
                    run->messages->Show(
                        platform::Format("Serial connection error sending firmware record %u.", number));
                    run->End(false);
                });
            });
        command->param[0] = step.address;
        command->param[1] = static_cast<std::uint32_t>(step.data->size());
        command->bytes = *step.data;
        // Nothing of the run is touched after this: the completion may already be under way.
        run->link->Submit(std::move(command));
        return;
    }
}

} // namespace app
