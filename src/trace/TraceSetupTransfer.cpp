#include "trace/TraceSetupTransfer.h"

#include "link/AnalyzerLink.h"
#include "platform/MessageSink.h"
#include "platform/WaitHelper.h"
#include "trace/TraceBlocks.h"
#include "trace/TraceSetup.h"

#include <atomic>
#include <memory>

namespace trace {

namespace {

// The busy and error flags of one command: the completion on the link's worker writes them, the caller
// polls them. Shared so that a completion arriving late never writes into a finished call's frame.
struct CommandFlags {
    std::atomic<bool> busy{true};
    std::atomic<bool> error{false};
};

// Submits the command, waits for its completion, and shows `failure` when it did not succeed.
bool SendAndWait(analyzer::AnalyzerLink& link, platform::WaitHelper& waiter, platform::MessageSink& messages,
                 std::unique_ptr<analyzer::LinkCommand> command, const char* failure) {
    auto flags = std::make_shared<CommandFlags>();
    command->callback = [flags](std::unique_ptr<analyzer::LinkCommand> done) {
        flags->error.store(done->status != analyzer::kSuccess);
        done.reset();
        flags->busy.store(false);
    };
    link.Submit(std::move(command));
    waiter.WaitUntil([&flags] { return !flags->busy.load(); }, 100);
    if (!flags->error.load())
        return true;
    messages.Show(failure, true);
    return false;
}

} // namespace

bool SendTraceSetup(analyzer::AnalyzerLink& link, platform::WaitHelper& waiter,
                    platform::MessageSink& messages, const TraceSetup& setup, int eventCount, void* owner) {
    auto parameters = link.CreateCommand(TraceBlocks::kParameterCommand, owner);
    parameters->param[0] = static_cast<std::uint32_t>(setup.Clock());
    parameters->param[1] = static_cast<std::uint32_t>(setup.TriggerPosition());
    parameters->param[2] = static_cast<std::uint32_t>(setup.PowerZoomClock());
    bool sent = SendAndWait(link, waiter, messages, std::move(parameters),
                            "Error sending trace parameter data to analyzer.");

    auto events = link.CreateCommand(TraceBlocks::kEventCommand, owner);
    events->data = const_cast<signals::SignalList*>(&setup.Events());
    events->param[3] = static_cast<std::uint32_t>(eventCount);
    sent &= SendAndWait(link, waiter, messages, std::move(events),
                        "Error sending trace event setup data to analyzer.");

    auto levels = link.CreateCommand(TraceBlocks::kLevelCommand, owner);
    levels->data = const_cast<TraceSetup*>(&setup);
    sent &= SendAndWait(link, waiter, messages, std::move(levels),
                        "Error sending trace control setup data to analyzer.");
    return sent;
}

} // namespace trace
