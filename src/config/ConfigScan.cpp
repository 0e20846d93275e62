#include "config/ConfigScan.h"

#include "link/AnalyzerLink.h"
#include "link/CommandSet.h"
#include "platform/Clock.h"
#include "platform/MessageSink.h"
#include "platform/WaitHelper.h"

#include <span>

namespace config {

using analyzer::LinkCommandId;

ConfigScan::ConfigScan(analyzer::AnalyzerLink& link, platform::Clock& clock, platform::WaitHelper& waiter,
                       platform::MessageSink& messages)
    : link(link), clock(clock), waiter(waiter), messages(messages) {}

bool ConfigScan::Send(std::unique_ptr<analyzer::LinkCommand> command) {
    const char* failure = analyzer::CommandSet::Info(command->command).failureMessage;
    if (link.RunAndWait(std::move(command)) == analyzer::kSuccess)
        return true;
    messages.Show(failure, true);
    return false;
}

bool ConfigScan::Read(std::uint32_t address, std::uint8_t* into, std::size_t count) {
    auto read = link.CreateCommand(LinkCommandId::ReadBlock);
    read->param[0] = address;
    read->param[1] = static_cast<std::uint32_t>(count);
    read->destination = std::span<std::uint8_t>(into, count);
    return link.RunAndWait(std::move(read)) == analyzer::kSuccess;
}

ScanOutcome ConfigScan::Run(ScanControl control, ConfigDeviceRecord& record) {
    auto write = link.CreateCommand(LinkCommandId::WriteConfigScanControl);
    write->param[0] = static_cast<std::uint32_t>(control);
    Send(std::move(write));
    Send(link.CreateCommand(LinkCommandId::StartConfigScan));

    ScanOutcome outcome;
    const std::int64_t started = clock.NowSeconds();
    for (;;) {
        std::uint8_t status = 0;
        if (!Read(kStatusAddress, &status, 1)) {
            messages.Show("Error reading configuration scan status from analyzer.", true);
            messages.Show("No device found.", false);
            return outcome;
        }
        outcome.statusByte = status;
        if ((status & kBusy) == 0)
            break;
        waiter.Pause(100);
        // Whole seconds: the wait ends between 10 and 11 seconds after the start.
        if (clock.NowSeconds() - started > kTimeoutSeconds) {
            messages.Show("Timeout while waiting for configuration scan to complete.", false);
            return outcome;
        }
    }
    if ((outcome.statusByte & kFound) == 0) {
        messages.Show("No device found.", false);
        return outcome;
    }
    ConfigDeviceRecord::Raw raw{};
    if (!Read(kRecordAddress, raw.data(), raw.size())) {
        messages.Show("Error reading configuration data from analyzer.", true);
        return outcome;
    }
    record.Set(raw);
    outcome.found = true;
    return outcome;
}

ConfigDeviceRecord::Raw DemoDeviceRecord() {
    // Vendor 1317, device 0985, a network controller with its memory and I/O windows enabled, found at
    // configuration address 0x80000000.
    ConfigDeviceRecord::Raw raw{0x17, 0x13, 0x85, 0x09, 0x07, 0x01, 0x90, 0x02, 0x11, 0x00, 0x00, 0x02,
                                0x08, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x01, 0x10, 0x00, 0x00};
    raw[0x2C] = 0x17, raw[0x2D] = 0x13, raw[0x2E] = 0x85, raw[0x2F] = 0x09;
    raw[0x34] = 0x40;
    raw[0x3C] = 0x0B, raw[0x3D] = 0x01;
    raw[64 + 3] = 0x80;
    return raw;
}

} // namespace config
