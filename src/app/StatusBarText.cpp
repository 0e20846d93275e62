/*
 * Turns the bus settings and model name into pane texts; without master lock the last one is
 * empty.
 */
#include "app/StatusBarText.h"

#include "link/BoardModel.h"
#include "platform/Format.h"

namespace app {

StatusBarTexts StatusBarTextsFor(const std::string& modelName, const analyzer::BusConfig& bus) {
    return {modelName, analyzer::BusModeName(bus.busMode), platform::Format("%d MHz", bus.busFrequency),
            bus.masterLock ? kMasterLockText : ""};
}

} // namespace app
