#include "app/ConnectSequence.h"

#include "link/AnalyzerLink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "platform/WaitHelper.h"

namespace app {

void ConnectSequence::Run(const std::function<void()>& afterConnect,
                          const std::function<void()>& afterIdentify) {
    const bool otherRate = link.Open();
    link.Identify();
    if (afterIdentify)
        afterIdentify();
    if (otherRate) {
        const int rate = profile.GetInt(platform::keys::kSetup, platform::keys::kBaudRate,
                                        platform::keys::kDefaultBaudRate);
        link.ChangeBaudRate(static_cast<std::uint32_t>(rate));
    }
    link.WaitIdle();
    // Only a board that has just changed its rate needs time to settle before it is spoken to again;
    // one that answered at the configured rate (or demo mode) goes on at once.
    if (otherRate)
        waiter.Pause(kSettleMs);
    link.LoadBusConfig();
    if (afterConnect)
        afterConnect();
}

} // namespace app
