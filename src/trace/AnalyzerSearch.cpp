#include "trace/AnalyzerSearch.h"

#include "link/AnalyzerLink.h"
#include "platform/Clock.h"
#include "platform/MessageSink.h"
#include "platform/WaitHelper.h"

#include <array>
#include <atomic>
#include <memory>

namespace trace {

namespace {

constexpr std::uint32_t kSearchSample = 11;
constexpr std::uint32_t kSearchControl = 12;
constexpr std::uint32_t kSearchCondition = 13;
constexpr std::uint32_t kStartSearch = 14;
constexpr std::uint32_t kReadBlock = 3;
constexpr std::uint32_t kSearchStatusAddress = 441;
constexpr std::int64_t kSearchTimeoutMs = 6000;

// Submits one command and waits for it the way every module does: a busy flag that the completion
// clears, polled every 100 ms. True when the command succeeded.
bool RunCommand(analyzer::AnalyzerLink& link, platform::WaitHelper& waiter, std::uint32_t number,
                std::uint32_t p0, std::uint32_t p1, void* data) {
    auto busy = std::make_shared<std::atomic<bool>>(true);
    auto failed = std::make_shared<std::atomic<bool>>(false);
    auto command =
        link.CreateCommand(number, nullptr, [busy, failed](std::unique_ptr<analyzer::LinkCommand> done) {
            failed->store(done->status != analyzer::kSuccess);
            busy->store(false);
        });
    command->param[0] = p0;
    command->param[1] = p1;
    command->data = data;
    link.Submit(std::move(command));
    waiter.WaitUntil([&] { return !busy->load(); }, 100);
    return !busy->load() && !failed->load();
}

} // namespace

std::int32_t SearchInAnalyzer(analyzer::AnalyzerLink& link, platform::WaitHelper& waiter,
                              platform::Clock& clock, platform::MessageSink& messages,
                              const signals::SignalList& pattern, std::int32_t start, std::int32_t before,
                              bool forward) {
    const std::int64_t distance = static_cast<std::int64_t>(start) - before;
    const auto magnitude = static_cast<std::uint32_t>(distance < 0 ? -distance : distance);
    if (!RunCommand(link, waiter, kSearchSample, magnitude, start >= before ? 1 : 0, nullptr))
        messages.Show("Error sending search sample to analyzer.", true);
    // The builder reads the pattern list; it stays valid while the command runs, since we wait for it.
    if (!RunCommand(link, waiter, kSearchCondition, 0, 0, const_cast<signals::SignalList*>(&pattern)))
        messages.Show("Error sending search condition to analyzer.", true);
    if (!RunCommand(link, waiter, kSearchControl, forward ? 0 : 1, 0, nullptr))
        messages.Show("Error sending search control to analyzer.", true);
    if (!RunCommand(link, waiter, kStartSearch, 0, 0, nullptr))
        messages.Show("Error sending start search to analyzer.", true);

    // A link without a board completes reads without filling them: the zeros then read as a search
    // that ended without a match.
    const std::int64_t started = clock.NowMs();
    while (clock.NowMs() - started < kSearchTimeoutMs) {
        std::array<std::uint8_t, 4> status{};
        if (!RunCommand(link, waiter, kReadBlock, kSearchStatusAddress, 4, status.data())) {
            messages.Show("Error getting search status from analyzer.", true);
            return -1;
        }
        if (status[0] >= 128)
            continue;
        if ((status[0] & 1) == 0) {
            messages.Show("No match found.", true);
            return -1;
        }
        const std::int32_t d = status[1] | (status[2] << 8) | (status[3] << 16);
        return (status[0] & 2) != 0 ? before + d : before - d;
    }
    messages.Show("Search timeout occurred.", true);
    return -1;
}

} // namespace trace
