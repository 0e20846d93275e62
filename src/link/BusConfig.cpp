/*
 * Packs bus configuration fields into the board's two register bytes and unpacks them again. Byte
 * 0 carries a mode code in bits 0-1, width in bit 2, voltage in bit 4 and master lock in bit 7;
 * byte 1 carries the frequency. Several bus modes share one code, so decoding needs the model
 * while encoding does not.
 */
#include "link/BusConfig.h"

#include "link/BoardModel.h"

namespace analyzer {

namespace {

int ModeCode(int busMode) {
    switch (busMode) {
    case kPciX:
    case k2eVme:
    case kPc104:
    case kPc104Plus:
        return 1;
    case k2eSst:
        return 2;
    default:
        return 0;
    }
}

// Code 1 becomes kPciX on kOsprey but k2eVme on kHarrier; models with a single mode ignore the
// code.
int ModeOfCode(int modelId, int code) {
    switch (modelId) {
    case kOsprey:
    case kCondor:
    case kGannet:
        return code == 1 ? kPciX : kPci;
    case kHarrier:
        return code == 1 ? k2eVme : code == 2 ? k2eSst : kVme;
    case kFalcon:
    case kKestrel:
        return kVme;
    case kKite:
        return kVmeP2;
    case kShrike:
        return kVmeP0;
    case kSkua:
        return kVsb;
    default:
        return kPci;
    }
}

} // namespace

// Example: k2eSst with width, voltage and lock all 1 at 66 MHz gives 2 + 4 + 16 + 128 = 0x96, then
// 0x42.
BusConfigRegister EncodeBusConfig(const BusConfig& config) {
    auto flag = [](int value, int bit) { return value ? (1 << bit) : 0; };
    std::uint8_t byte0 = static_cast<std::uint8_t>(ModeCode(config.busMode) | flag(config.busWidth, 2) |
                                                   flag(config.busVoltage, 4) | flag(config.masterLock, 7));
    return {byte0, static_cast<std::uint8_t>(config.busFrequency & 0xFF)};
}

BlockBuilder BusConfigBuilder(const BusConfig& config) {
    // The lambda holds its own copy of the fields, so changing the caller's struct later does not
    // alter the block.
    return [config](const LinkCommand&) {
        const BusConfigRegister reg = EncodeBusConfig(config);
        return std::vector<std::uint8_t>(reg.begin(), reg.end());
    };
}

BusConfig DecodeBusConfig(int modelId, const BusConfigRegister& reg) {
    BusConfig config;
    config.busMode = ModeOfCode(modelId, reg[0] & 0x03);
    config.busWidth = (reg[0] >> 2) & 1;
    config.busVoltage = (reg[0] >> 4) & 1;
    config.masterLock = (reg[0] >> 7) & 1;
    config.busFrequency = reg[1];
    return config;
}

// Models without a case keep the saved mode unchanged.
int CorrectSavedBusMode(int modelId, int savedMode) {
    switch (modelId) {
    case kOsprey:
    case kCondor:
    case kGannet:
        return savedMode == kPci || savedMode == kPciX ? savedMode : kPci;
    case kMerlin:
    case kPetrel:
    case kPlover:
        return kPci;
    case kHarrier:
        return savedMode == kVme || savedMode == k2eVme || savedMode == k2eSst ? savedMode : kVme;
    case kFalcon:
    case kKestrel:
        return kVme;
    case kKite:
        return kVmeP2;
    case kShrike:
        return kVmeP0;
    case kSkua:
        return kVsb;
    default:
        return savedMode;
    }
}

} // namespace analyzer
