#include "exerciser/LinkSteps.h"

#include "link/AnalyzerLink.h"
#include "platform/UiDispatcher.h"

namespace exerciser {

LinkSteps::LinkSteps(analyzer::AnalyzerLink& link, platform::UiDispatcher& dispatcher)
    : link(link), dispatcher(dispatcher) {}

LinkSteps::~LinkSteps() = default;

// The completion runs on a link thread, where `this` may already be gone: only the dispatcher (which
// outlives every run) and the weak life are touched there. The posted step runs on the user-interface
// thread, where these steps are destroyed, and checks the life first.
LinkSteps::Completion LinkSteps::Deliver(std::function<void(bool)> step) {
    ++inFlight;
    return [d = &dispatcher, alive = std::weak_ptr<int>(life), self = this, sentIn = generation,
            step = std::move(step)](std::unique_ptr<analyzer::LinkCommand> done) {
        const bool ok = done->status == analyzer::kSuccess;
        d->Post([alive, self, sentIn, step, ok] {
            if (!alive.lock())
                return;
            --self->inFlight;
            if (sentIn == self->generation)
                step(ok);
        });
    };
}

void LinkSteps::Send(analyzer::LinkCommandId id, std::vector<std::uint8_t> bytes, Next next, std::uint32_t p0,
                     std::uint32_t p1) {
    auto command = link.CreateCommand(id, Deliver(std::move(next)));
    command->param[0] = p0;
    command->param[1] = p1;
    command->bytes = std::move(bytes);
    link.Submit(std::move(command));
}

void LinkSteps::Read(analyzer::LinkCommandId id, std::uint32_t address, std::uint32_t length,
                     std::uint8_t fill, ReadNext next) {
    // The buffer belongs to the command's completion, so it outlives the read even when the run does not.
    auto buffer = std::make_shared<std::vector<std::uint8_t>>(length, fill);
    auto command =
        link.CreateCommand(id, Deliver([buffer, next = std::move(next)](bool ok) { next(ok, *buffer); }));
    command->param[0] = address;
    command->param[1] = length;
    command->destination = *buffer;
    link.Submit(std::move(command));
}

void LinkSteps::Cancel() {
    ++generation;
}

} // namespace exerciser
