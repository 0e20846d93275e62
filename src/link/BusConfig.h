#pragma once

#include "link/LinkCommand.h"

#include <array>
#include <cstdint>

namespace analyzer {

// The five bus configuration fields, handed around together in this order.
struct BusConfig {
    int busMode = 0;
    int busWidth = 0;     // 0 = 32 bit, 1 = 64 bit
    int busVoltage = 0;   // 0 = 5.0 V, 1 = 3.3 V
    int busFrequency = 0; // MHz
    int masterLock = 0;

    bool operator==(const BusConfig&) const = default;
};

using BusConfigRegister = std::array<std::uint8_t, 2>;
// Where the board keeps the register.
inline constexpr std::uint32_t kBusConfigAddress = 18;

// The analyzer's 2-byte bus configuration register for these fields.
BusConfigRegister EncodeBusConfig(const BusConfig& config);
// The fields the register means for the given model.
BusConfig DecodeBusConfig(int modelId, const BusConfigRegister& reg);
// The block builder of the bus configuration write: the register for these fields.
BlockBuilder BusConfigBuilder(const BusConfig& config);
// A bus mode loaded from the settings, corrected to one the identified model can run.
int CorrectSavedBusMode(int modelId, int savedMode);

} // namespace analyzer
