#include "TraceFileBoard.h"

#include "link/BoardModel.h"

#include <vector>

namespace cli {

bool BoardFromOptions(const CliArguments& options, analyzer::BoardCapabilities& board, std::string& error) {
    int modelId = 0;
    if (!GetModel(options, modelId, error))
        return false;
    std::vector<int> modes = analyzer::BusModesOfModel(modelId);
    int busMode = 0;
    if (!options.GetIntOf("--bus", modes.front(), modes, busMode, error)) {
        error += " (";
        for (std::size_t k = 0; k < modes.size(); ++k)
            error += (k ? ", " : "") + std::to_string(modes[k]) + " " + analyzer::BusModeName(modes[k]);
        error += " on the " + analyzer::ModelName(modelId) + ")";
        return false;
    }
    int width = 32;
    if (!options.GetIntOf("--width", 32, {32, 64}, width, error))
        return false;
    board = analyzer::BoardCapabilities(modelId, false, busMode, width == 64 ? 1 : 0);
    return true;
}

} // namespace cli
