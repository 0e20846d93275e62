#include "exerciser/MasterCommand.h"

namespace exerciser {

const std::vector<std::string>& MasterChoices::AllCommands() {
    static const std::vector<std::string> all{"Read", "Write",   "Verify",
                                              "Test", "Compare", "Split Completion"};
    return all;
}

std::vector<std::string> MasterChoices::Commands(const analyzer::BoardCapabilities& board) {
    std::vector<std::string> offered = AllCommands();
    if (!board.IsPciXMode())
        offered.pop_back();
    return offered;
}

const std::vector<std::string>& MasterChoices::AddressSpaces(const analyzer::BoardCapabilities& board) {
    static const std::vector<std::string> vsb{"Sys", "I/O", "Alt"};
    static const std::vector<std::string> other{"Memory", "I/O", "Config"};
    return board.IsVsb() ? vsb : other;
}

const std::vector<std::string>& MasterChoices::Sizes() {
    static const std::vector<std::string> sizes{"8 bit", "16 bit", "32 bit", "64 bit"};
    return sizes;
}

const std::vector<std::string>& MasterChoices::Cycles() {
    static const std::vector<std::string> cycles{"Single", "Burst"};
    return cycles;
}

const std::vector<std::string>& MasterChoices::DataTypes() {
    static const std::vector<std::string> types{"Value", "File", "Target"};
    return types;
}

int MasterChoices::IndexOf(const std::vector<std::string>& list, const std::string& text) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == text)
            return static_cast<int>(i);
    return 0;
}

std::string MasterChoices::TextOf(const std::vector<std::string>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : "";
}

int BusRequestSelection(std::uint32_t mask) {
    for (int level = 0; level < 4; ++level)
        if (mask & (1u << level))
            return level;
    return -1;
}

std::uint32_t BusRequestMask(int selection, std::uint32_t oldMask) {
    return selection >= 0 && selection < 4 ? 1u << selection : oldMask;
}

} // namespace exerciser
