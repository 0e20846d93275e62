#include "performance/PerformanceRun.h"

#include "link/AnalyzerLink.h"
#include "link/CommandSet.h"
#include "performance/CPerformanceDoc.h"
#include "performance/PerformanceBlock.h"
#include "platform/Event.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace performance {

namespace {

using analyzer::LinkCommandId;

std::int32_t LittleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

} // namespace

PerformanceRun::PerformanceRun(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                               platform::Clock& clock, CPerformanceDoc& doc)
    : link(link), messages(messages), doc(doc), timer(clock) {}

PerformanceRun::~PerformanceRun() {
    if (!running.exchange(false))
        return;
    timer.Stop();
    // The window is going: the stop goes out, and its failure is still reported, but nobody waits.
    Send(LinkCommandId::StopPerformance, false);
}

void PerformanceRun::Start() {
    Stop();
    lineLost = false;
    doc.Results().ClearResults();
    // The readings about to arrive are the document's until they are saved: closing asks first.
    doc.SetModified(true);
    buffer.fill(0);
    if (onStarting)
        onStarting();

    const PerformanceSetup& setup = doc.Setup();
    auto command = link.CreateCommand(LinkCommandId::WritePerformanceSetup);
    command->param[0] = static_cast<std::uint32_t>(setup.chartKind);
    command->buildBlock = PerformanceBlock::Builder(setup.items);
    if (link.RunAndWait(std::move(command)) != analyzer::kSuccess)
        messages.Show(analyzer::CommandSet::Info(LinkCommandId::WritePerformanceSetup).failureMessage);
    Send(LinkCommandId::StartPerformance, true);

    bool started = false;
    try {
        started = timer.Start(std::max(1, setup.updateInterval), [this] { Tick(); });
    } catch (const std::system_error& error) {
        messages.Show(platform::Format("Error starting timer, err %d", error.code().value()));
        return;
    }
    if (!started) {
        messages.Show(platform::Format("Error starting timer, err %d", 0));
        return;
    }
    running = true;
    if (onRunningChanged)
        onRunningChanged(true);
}

void PerformanceRun::Stop() {
    if (!running.exchange(false))
        return;
    timer.Stop();
    Send(LinkCommandId::StopPerformance, true);
    if (onRunningChanged)
        onRunningChanged(false);
}

void PerformanceRun::Send(LinkCommandId id, bool wait) {
    const std::string failure = analyzer::CommandSet::Info(id).failureMessage;
    if (wait) {
        if (link.RunAndWait(link.CreateCommand(id)) != analyzer::kSuccess)
            messages.Show(failure);
        return;
    }
    // The run may be gone when the answer comes; the program's message sink is not.
    link.Submit(
        link.CreateCommand(id, [&sink = messages, failure](std::unique_ptr<analyzer::LinkCommand> done) {
            if (done->status != analyzer::kSuccess)
                sink.Show(failure);
        }));
}

void PerformanceRun::Tick() {
    if (lineLost)
        return;
    // The tick waits for its read on the completion itself rather than by polling, so that a reading a
    // millisecond keeps its pace.
    struct Read {
        std::array<std::uint8_t, kReadingBytes> bytes{};
        platform::Event done;
        int status = analyzer::kPending;
    };
    auto read = std::make_shared<Read>();
    const bool board = link.IsConnected();
    auto command =
        link.CreateCommand(LinkCommandId::ReadBlock, [read](std::unique_ptr<analyzer::LinkCommand> done) {
            read->status = done->status;
            read->done.Set();
        });
    command->param[0] = kReadingAddress;
    command->param[1] = kReadingBytes;
    command->destination = read->bytes;
    link.Submit(std::move(command));
    read->done.Wait();
    if (read->status != analyzer::kSuccess) {
        // A vanished board is told once; the ticks after it read nothing more.
        if (link.LineGone() && lineLost.exchange(true))
            return;
        messages.Show("Error reading performance data from analyzer.");
        return;
    }
    if (board) {
        for (std::size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = LittleEndian32(read->bytes.data() + 4 * i);
    } else {
        for (std::int32_t& value : buffer)
            value = std::max(0, value + (20 * NextRandom()) / 32767 - 10);
    }
    doc.Results().AppendReading(buffer);
    if (onReading)
        onReading(doc.Results().ResultCount() - 1, buffer);
}

int PerformanceRun::NextRandom() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

} // namespace performance
