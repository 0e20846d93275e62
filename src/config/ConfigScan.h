#pragma once

#include "config/ConfigDeviceRecord.h"

#include <cstdint>
#include <memory>

namespace analyzer {
class AnalyzerLink;
struct LinkCommand;
} // namespace analyzer
namespace platform {
class Clock;
class MessageSink;
class WaitHelper;
} // namespace platform

namespace config {

// Which device the analyzer looks for: the control byte written before the scan starts.
enum class ScanControl : std::uint8_t { First = 1, Next = 2, Previous = 4 };

// What one scan ended with. `statusByte` is the last scan status read (bits 1..3 the function number).
struct ScanOutcome {
    bool found = false;
    std::uint8_t statusByte = 0;
};

// The configuration scan: writes the control, starts the scan, polls the scan status every 100 ms
// until the analyzer is done (giving up after 10 whole seconds), and reads the 72-byte device record
// into `record`. Every failure is reported with its message and leaves the record as it was.
class ConfigScan {
public:
    static constexpr std::uint32_t kControlAddress = 850;
    static constexpr std::uint32_t kStatusAddress = 851;
    static constexpr std::uint32_t kRecordAddress = 852;
    static constexpr std::uint8_t kBusy = 0x80;
    static constexpr std::uint8_t kFound = 0x01;
    static constexpr int kTimeoutSeconds = 10;

    ConfigScan(analyzer::AnalyzerLink& link, platform::Clock& clock, platform::WaitHelper& waiter,
               platform::MessageSink& messages);

    ScanOutcome Run(ScanControl control, ConfigDeviceRecord& record);

private:
    bool Send(std::unique_ptr<analyzer::LinkCommand> command);
    bool Read(std::uint32_t address, std::uint8_t* into, std::size_t count);

    analyzer::AnalyzerLink& link;
    platform::Clock& clock;
    platform::WaitHelper& waiter;
    platform::MessageSink& messages;
};

// The function number a found device's scan status carries.
inline int FunctionOf(std::uint8_t statusByte) {
    return (statusByte >> 1) & 7;
}

// The device the windows show without an analyzer: a network controller at the first location.
ConfigDeviceRecord::Raw DemoDeviceRecord();

} // namespace config
