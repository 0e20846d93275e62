/*
 * Runs a search inside the analyzer and turns its answer into a sample index. Four commands set up
 * and start the search, then a status block of four bytes is read repeatedly until its top bit
 * clears or the time is up. Positions travel as a distance from the trigger plus a side, both on
 * the way out and on the way back.
 */
#include "trace/AnalyzerSearch.h"

#include "link/AnalyzerLink.h"
#include "link/CommandSet.h"
#include "platform/Clock.h"
#include "platform/MessageSink.h"
#include "trace/TraceBlocks.h"

#include <array>

namespace trace {

namespace {

using analyzer::LinkCommandId;

constexpr std::uint32_t kSearchStatusAddress = 441;
constexpr std::int64_t kSearchTimeoutMs = 6000;

// Runs one command of the search; shows its failure message when it did not succeed.
void Send(analyzer::AnalyzerLink& link, platform::MessageSink& messages,
          std::unique_ptr<analyzer::LinkCommand> command) {
    // Looked up before the move below, after which `command` is empty.
    const char* failure = analyzer::CommandSet::Info(command->command).failureMessage;
    if (link.RunAndWait(std::move(command)) != analyzer::kSuccess)
        messages.Show(failure, true);
}

} // namespace

std::int32_t SearchInAnalyzer(analyzer::AnalyzerLink& link, platform::Clock& clock,
                              platform::MessageSink& messages, const signals::SignalList& pattern,
                              std::int32_t start, std::int32_t before, bool forward) {
    // Computed in 64 bits so that the difference cannot overflow. Start 100 with 250 samples
    // before the trigger is sent as distance 150 and side 0.
    const std::int64_t distance = static_cast<std::int64_t>(start) - before;
    auto sample = link.CreateCommand(LinkCommandId::WriteSearchSample);
    sample->param[0] = static_cast<std::uint32_t>(distance < 0 ? -distance : distance);
    sample->param[1] = start >= before ? 1 : 0;
    Send(link, messages, std::move(sample));
    auto condition = link.CreateCommand(LinkCommandId::WriteSearchCondition);
    condition->buildBlock = TraceBlocks::SearchConditionBuilder(pattern);
    Send(link, messages, std::move(condition));
    auto control = link.CreateCommand(LinkCommandId::WriteSearchControl);
    control->param[0] = forward ? 0 : 1;
    Send(link, messages, std::move(control));
    Send(link, messages, link.CreateCommand(LinkCommandId::StartSearch));

    // A link without a board completes reads without filling them: the zeros then read as a search
    // that ended without a match.
    const std::int64_t started = clock.NowMs();
    // The limit is tested only between reads, so a read that has begun may end after it.
    while (clock.NowMs() - started < kSearchTimeoutMs) {
        std::array<std::uint8_t, 4> status{};
        auto read = link.CreateCommand(LinkCommandId::ReadBlock);
        read->param[0] = kSearchStatusAddress;
        read->param[1] = static_cast<std::uint32_t>(status.size());
        read->destination = status;
        if (link.RunAndWait(std::move(read)) != analyzer::kSuccess) {
            messages.Show("Error getting search status from analyzer.", true);
            return -1;
        }
        if (status[0] >= 128)
            continue;
        if ((status[0] & 1) == 0) {
            messages.Show("No match found.", true);
            return -1;
        }
        // The distance is 24 bits, low byte first: bytes 2C 01 00 give 300. With `before` 1000 the
        // match is sample 1300 when bit 1 is set, else 700.
        const std::int32_t d = status[1] | (status[2] << 8) | (status[3] << 16);
        return (status[0] & 2) != 0 ? before + d : before - d;
    }
    messages.Show("Search timeout occurred.", true);
    return -1;
}

} // namespace trace
