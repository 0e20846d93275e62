#include "stimulus/StimulusRun.h"

#include "link/AnalyzerLink.h"
#include "link/CommandSet.h"
#include "platform/Clock.h"
#include "platform/MessageSink.h"
#include "stimulus/CStimulusDoc.h"
#include "stimulus/StimulusBlocks.h"

#include <array>

namespace stimulus {

namespace {

constexpr const char* kStatusError = "Error reading stimulus status from analyzer.";

bool SendAndWait(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                 std::unique_ptr<analyzer::LinkCommand> command) {
    const char* failure = analyzer::CommandSet::Info(command->command).failureMessage;
    if (link.RunAndWait(std::move(command)) == analyzer::kSuccess)
        return true;
    messages.Show(failure, true);
    return false;
}

} // namespace

StimulusRun::StimulusRun(analyzer::AnalyzerLink& analyzerLink, platform::MessageSink& sink)
    : link(analyzerLink), messages(sink) {}

bool StimulusRun::Start(const CStimulusDoc& doc) {
    using analyzer::LinkCommandId;
    auto events = link.CreateCommand(LinkCommandId::WriteStimulusEvents);
    events->param[3] = static_cast<std::uint32_t>(doc.EventCount());
    events->buildBlock = StimulusBlocks::EventBuilder(doc.Events(), doc.EventCount());
    SendAndWait(link, messages, std::move(events));

    auto patterns = link.CreateCommand(LinkCommandId::WriteStimulusPatterns);
    patterns->buildBlock = StimulusBlocks::PatternBuilder(doc.Patterns());
    SendAndWait(link, messages, std::move(patterns));

    auto levels = link.CreateCommand(LinkCommandId::WriteStimulusLevels);
    levels->buildBlock = StimulusBlocks::LevelBuilder(doc.Sequencer());
    SendAndWait(link, messages, std::move(levels));

    if (!SendAndWait(link, messages, link.CreateCommand(LinkCommandId::StartStimulus)))
        return false;
    status = 0;
    readFailed = false;
    SetRunning(true);
    return true;
}

bool StimulusRun::Tick() {
    if (!running)
        return false;
    // A read that completes without data counts as ended.
    std::array<std::uint8_t, 1> byte{0};
    auto read = link.CreateCommand(analyzer::LinkCommandId::ReadBlock);
    read->param[0] = kStatusAddress;
    read->param[1] = 1;
    read->destination = byte;
    readFailed = link.RunAndWait(std::move(read)) != analyzer::kSuccess;
    if (readFailed) {
        messages.Show(kStatusError, true);
        Stop();
        return false;
    }
    status = byte[0];
    if ((status & kRunningBit) == 0)
        SetRunning(false);
    return running;
}

void StimulusRun::Stop() {
    SendAndWait(link, messages, link.CreateCommand(analyzer::LinkCommandId::StopStimulus));
    SetRunning(false);
}

void StimulusRun::SetRunning(bool on) {
    if (running == on)
        return;
    running = on;
    if (onState)
        onState(on);
}

std::string StimulusStatusText(std::uint8_t status) {
    const int level = status & 0x0F;
    if (status & StimulusRun::kRunningBit)
        return level < 15 ? "SL" + std::to_string(level + 1) : "STOP";
    return level == 15 ? "STOP" : "idle";
}

int RunStimulusProgram(analyzer::AnalyzerLink& link, platform::MessageSink& messages, const CStimulusDoc& doc,
                       platform::Clock& clock, int timeoutSeconds,
                       const std::function<void(const std::string&)>& progress) {
    StimulusRun run(link, messages);
    if (!run.Start(doc))
        return 1;
    progress("running");
    const std::int64_t deadline = clock.NowMs() + std::int64_t{timeoutSeconds} * 1000;
    std::string shown;
    while (run.Running()) {
        if (clock.NowMs() >= deadline) {
            progress("time limit reached; stopping the stimulus");
            run.Stop();
            return 2;
        }
        clock.SleepMs(StimulusRun::kPollMs);
        if (!run.Tick() && run.ReadFailed())
            return 1;
        const std::string text = StimulusStatusText(run.Status());
        if (text != shown) {
            shown = text;
            progress(text);
        }
    }
    return 0;
}

} // namespace stimulus
