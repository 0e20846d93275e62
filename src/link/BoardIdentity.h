#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace analyzer {

using BoardRecord = std::array<std::uint8_t, 18>;
// Where the board keeps its record.
inline constexpr std::uint32_t kBoardRecordAddress = 0;

// Who the attached board is, as read from its 18-byte board record.
struct BoardIdentity {
    std::string modelName; // the record's name and variant, "Osprey-2"
    int modelId = 0;
    int bufferSizeK = 0;
    int serialNumber = 0;
    std::string firmwareVersion; // "4.8"
    std::string hardwareVersion;

    // Fills the identity from a board record. A name that matches no model keeps the previous id.
    void Parse(const BoardRecord& record);
    // The identity of demo mode.
    void SetDemoMode();
};

// A board record with these contents, as a board holds it at address 0.
BoardRecord MakeBoardRecord(const std::string& name, int variant, int bufferSizeK, int firmwareTimes10,
                            int hardwareTimes10, int serialNumber);

} // namespace analyzer
