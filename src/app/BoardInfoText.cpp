/*
 * Builds the rows from one copy each of the identity and the bus configuration, turning flags into
 * words; unlike BoardInfoFields it has no special case for demo mode.
 */
#include "app/BoardInfoText.h"

#include "link/AnalyzerLink.h"
#include "link/BoardModel.h"
#include "platform/Format.h"

namespace app {

std::vector<std::pair<std::string, std::string>> BoardInfoLines(const analyzer::AnalyzerLink& link) {
    const analyzer::BoardIdentity id = link.GetIdentity();
    const analyzer::BusConfig bus = link.GetBusConfig();
    // Any nonzero width reads as 64 bit, even a value for which BusConfigForm gives index -1.
    return {
        {"Model:", id.modelName},
        {"Serial Number:", std::to_string(id.serialNumber)},
        {"Buffer Size:", platform::Format("%dK", id.bufferSizeK)},
        {"Firmware Version:", id.firmwareVersion},
        {"Hardware Version:", id.hardwareVersion},
        {"Bus Mode:", analyzer::BusModeName(bus.busMode)},
        {"Bus Width:", bus.busWidth ? "64 bit" : "32 bit"},
        {"Bus Voltage:", bus.busVoltage ? "3.3V" : "5.0V"},
        {"Bus Frequency:", platform::Format("%d MHz", bus.busFrequency)},
        {"Master Lock:", bus.masterLock ? "yes" : "no"},
    };
}

} // namespace app
