#pragma once

#include <array>
#include <cstdint>

namespace analyzer {

using StatusRecord = std::array<std::uint8_t, 9>;
// Where the board keeps the capture status.
inline constexpr std::uint32_t kCaptureStatusAddress = 425;

// The analyzer's capture status, read from its 9-byte status record at address 425.
struct CaptureStatus {
    std::uint8_t captureState = 0;
    std::uint32_t samplesBeforeTrigger = 0;
    std::uint32_t samplesAfterTrigger = 0;
    std::uint16_t eventOccurrences = 0;

    static CaptureStatus Parse(const StatusRecord& record);
    StatusRecord Encode() const;
};

} // namespace analyzer
