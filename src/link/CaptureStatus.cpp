/*
 * Converts the capture status between its 9-byte record and its fields, low byte first. Parse and
 * Encode share one layout: state in byte 0, the two 24-bit sample counts in bytes 1-3 and 4-6,
 * occurrences in bytes 7-8.
 */
#include "link/CaptureStatus.h"

namespace analyzer {

CaptureStatus CaptureStatus::Parse(const StatusRecord& r) {
    CaptureStatus status;
    status.captureState = r[0];
    // Bytes 0x10, 0x27, 0x00 give 0x2710 = 10000.
    status.samplesBeforeTrigger = static_cast<std::uint32_t>(r[1] | r[2] << 8 | r[3] << 16);
    status.samplesAfterTrigger = static_cast<std::uint32_t>(r[4] | r[5] << 8 | r[6] << 16);
    status.eventOccurrences = static_cast<std::uint16_t>(r[7] | r[8] << 8);
    return status;
}

// Bits above the low 24 of a sample count are not sent.
StatusRecord CaptureStatus::Encode() const {
    auto byte = [](std::uint32_t value, int shift) {
        return static_cast<std::uint8_t>(value >> shift & 0xFF);
    };
    return {captureState,
            byte(samplesBeforeTrigger, 0),
            byte(samplesBeforeTrigger, 8),
            byte(samplesBeforeTrigger, 16),
            byte(samplesAfterTrigger, 0),
            byte(samplesAfterTrigger, 8),
            byte(samplesAfterTrigger, 16),
            byte(eventOccurrences, 0),
            byte(eventOccurrences, 8)};
}

} // namespace analyzer
