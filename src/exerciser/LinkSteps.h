#pragma once

#include "link/LinkCommandId.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace analyzer {
class AnalyzerLink;
struct LinkCommand;
} // namespace analyzer
namespace platform {
class UiDispatcher;
}

namespace exerciser {

// The link commands of a run, each handed on to the run's next step when it completes. The step runs on
// the user-interface thread (through the dispatcher) as soon as the command is done, so a run moves at
// the pace of the link and the window stays responsive. Outcomes of commands still in flight when the
// run is cancelled, or when these steps are destroyed (the window closed), are dropped: nothing more
// follows from them.
class LinkSteps {
public:
    using Next = std::function<void(bool ok)>;
    using ReadNext = std::function<void(bool ok, const std::vector<std::uint8_t>& bytes)>;

    LinkSteps(analyzer::AnalyzerLink& link, platform::UiDispatcher& dispatcher);
    ~LinkSteps();
    LinkSteps(const LinkSteps&) = delete;
    LinkSteps& operator=(const LinkSteps&) = delete;

    // A command whose data are `bytes` (a copied block) and whose parameters are p0 and p1.
    void Send(analyzer::LinkCommandId id, std::vector<std::uint8_t> bytes, Next next, std::uint32_t p0 = 0,
              std::uint32_t p1 = 0);
    // A read of `length` bytes into a buffer preset to `fill`: a command that transfers nothing (demo
    // mode) hands on the fill.
    void Read(analyzer::LinkCommandId id, std::uint32_t address, std::uint32_t length, std::uint8_t fill,
              ReadNext next);
    // Drops the outcomes of the commands in flight.
    void Cancel();
    // Commands sent whose outcome has not been handed on (or dropped) yet.
    int InFlight() const { return inFlight; }

private:
    using Completion = std::function<void(std::unique_ptr<analyzer::LinkCommand>)>;
    Completion Deliver(std::function<void(bool)> step);

    analyzer::AnalyzerLink& link;
    platform::UiDispatcher& dispatcher;
    std::shared_ptr<int> life = std::make_shared<int>(0);
    int generation = 0;
    int inFlight = 0;
};

} // namespace exerciser
