/*
 * Sends a trace setup to the analyzer as three commands in a fixed order: parameters, event
 * patterns, then sequencer levels. Each command gets a block builder from TraceBlocks and goes
 * through one helper that waits for the result and reports a failure. The three results are
 * combined into one answer for the caller.
 */
#include "trace/TraceSetupTransfer.h"

#include "link/AnalyzerLink.h"
#include "link/CommandSet.h"
#include "platform/MessageSink.h"
#include "trace/TraceBlocks.h"
#include "trace/TraceSetup.h"

namespace trace {

namespace {

// Runs the command and shows its failure message when it did not succeed.
bool SendAndWait(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
                 std::unique_ptr<analyzer::LinkCommand> command) {
    // Fetched first, because the move below hands the command over and leaves the pointer empty.
    const char* failure = analyzer::CommandSet::Info(command->command).failureMessage;
    if (link.RunAndWait(std::move(command)) == analyzer::kSuccess)
        return true;
    messages.Show(failure, true);
    return false;
}

} // namespace

bool SendTraceSetup(analyzer::AnalyzerLink& link, platform::MessageSink& messages, const TraceSetup& setup,
                    int eventCount) {
    using analyzer::LinkCommandId;
    auto parameters = link.CreateCommand(LinkCommandId::WriteTraceParameters);
    parameters->param[0] = static_cast<std::uint32_t>(setup.Clock());
    parameters->param[1] = static_cast<std::uint32_t>(setup.TriggerPosition());
    parameters->param[2] = static_cast<std::uint32_t>(setup.PowerZoomClock());
    parameters->buildBlock = TraceBlocks::ParameterBuilder();
    bool sent = SendAndWait(link, messages, std::move(parameters));

    auto events = link.CreateCommand(LinkCommandId::WriteTraceEvents);
    // The count goes into both the command and its block builder, and the two must agree.
    events->param[3] = static_cast<std::uint32_t>(eventCount);
    events->buildBlock = TraceBlocks::EventBuilder(setup.Events(), eventCount);
    // The call runs whatever sent holds, since &= does not short-circuit. A failure sticks: true,
    // false, true ends as false.
    sent &= SendAndWait(link, messages, std::move(events));

    auto levels = link.CreateCommand(LinkCommandId::WriteTraceLevels);
    levels->buildBlock = TraceBlocks::LevelBuilder(setup);
    sent &= SendAndWait(link, messages, std::move(levels));
    return sent;
}

} // namespace trace
