#pragma once

#include "link/BoardCapabilities.h"

#include <cstdint>
#include <string>
#include <vector>

namespace exerciser {

// The transaction a master run generates; the value is the index in the full command list.
enum class MasterOperation : int { Read, Write, Verify, Test, Compare, SplitCompletion };
enum class MasterDataType : int { Value, File, Target };

// The command a Master window holds. Choice fields are the index of the selected entry (-1 for none);
// their texts are those of the lists below and are what the master file stores. Values are held with
// their field's width and shown as value fields.
struct MasterCommand {
    int command = 0; // MasterOperation
    std::string repeat = "1";
    int addressSpace = 0;
    std::uint64_t addressModifier = 0x0D;
    int addressSize = 2;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    int dataSize = 2;
    int dataCycle = 0;
    int dataType = 0; // MasterDataType
    std::uint64_t dataValue = 0;
    std::string dataFile;
    std::uint64_t tag = 0;
    std::uint64_t busNumber = 0;
    std::uint64_t deviceNumber = 0;
    std::uint64_t functionNumber = 0;
    std::uint32_t busRequestLevel = 1; // one bit per level 0..3

    bool Selected(MasterOperation op) const { return command == static_cast<int>(op); }
    MasterDataType DataType() const { return static_cast<MasterDataType>(dataType); }
    bool operator==(const MasterCommand&) const = default;
};

// The bit widths of the value fields.
inline constexpr int kAddressModifierBits = 6;
inline constexpr int kTagBits = 5;
inline constexpr int kBusNumberBits = 8;
inline constexpr int kDeviceNumberBits = 5;
inline constexpr int kFunctionNumberBits = 3;

// The choice lists, by the board's bus kind where they depend on it. The board is asked afresh each
// time: the window, a run and the file all call these with the capabilities of the moment.
struct MasterChoices {
    // The command entries offered: "Split Completion" only in PCI-X mode.
    static std::vector<std::string> Commands(const analyzer::BoardCapabilities& board);
    // Every command text, offered or not; the index is the MasterOperation.
    static const std::vector<std::string>& AllCommands();
    // "Sys", "I/O", "Alt" on the VSB bus; "Memory", "I/O", "Config" on every other.
    static const std::vector<std::string>& AddressSpaces(const analyzer::BoardCapabilities& board);
    static const std::vector<std::string>& Sizes();
    static const std::vector<std::string>& Cycles();
    static const std::vector<std::string>& DataTypes();

    // The index of `text` in `list`, or 0 when it is none of them.
    static int IndexOf(const std::vector<std::string>& list, const std::string& text);
    // The entry at `index`, or the empty text without a selection.
    static std::string TextOf(const std::vector<std::string>& list, int index);
};

// The Master Options dialog's list: the lowest level whose bit is set among bits 0..3, or -1.
int BusRequestSelection(std::uint32_t mask);
// OK in that dialog: 1 << selection, or the old mask without a selection.
std::uint32_t BusRequestMask(int selection, std::uint32_t oldMask);

} // namespace exerciser
