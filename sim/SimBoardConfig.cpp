/*
 * Builds a board's starting configuration from its name: the name gives a model id, the id picks
 * the bus register and buffer size, and the other fields keep their defaults.
 */
#include "sim/SimBoardConfig.h"

#include "link/BoardModel.h"

#include <cctype>

namespace sim {

SimBoardConfig SimBoardConfig::ForModel(const std::string& name) {
    std::string upper;
    for (char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int id = analyzer::ModelIdFromName(upper);
    if (id <= analyzer::kDemoMode)
        id = analyzer::kOsprey;

    SimBoardConfig config;
    // Stores the table's spelling, not the caller's.
    config.modelName = analyzer::ModelName(id);
    switch (id) {
    case analyzer::kHarrier:
    case analyzer::kFalcon:
    case analyzer::kKestrel:
    case analyzer::kKite:
    case analyzer::kShrike:
    case analyzer::kSkua:
        // VME-class boards: 5 V, 32 bit, a 16 MHz reference.
        config.busConfig = {0x00, 16};
        config.bufferSizeK = 256;
        break;
    case analyzer::kMerlin:
    case analyzer::kPetrel:
    case analyzer::kPlover:
        config.busConfig = {0x00, 33};
        config.bufferSizeK = 128;
        break;
    default:
        // PCI-X capable boards: 64 bit, 3.3 V, 66 MHz.
        config.busConfig = {0x14, 66};
        // The fallback Osprey lands here too, so it gets 1024 rather than the 512 of a
        // default-constructed config.
        config.bufferSizeK = 1024;
        break;
    }
    return config;
}

} // namespace sim
