#pragma once

#include "link/UsbDevice.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace sim {

class SimLine;

// The simulated board's packet side: a USB device whose bulk OUT endpoint takes frames and blocks and
// whose bulk IN endpoint gives the data bytes of reads, without acknowledgements.
class SimUsbDevice : public analyzer::UsbDevice {
public:
    static constexpr int kErrorIo = -1;
    static constexpr int kErrorNoDevice = -4;
    static constexpr int kErrorTimeout = -7;

    explicit SimUsbDevice(std::shared_ptr<SimLine> line);

    int ClaimInterface(int interfaceNumber) override;
    int SetAltSetting(int interfaceNumber, int altSetting) override;
    int ClearHalt(std::uint8_t endpoint) override;
    int BulkTransfer(std::uint8_t endpoint, std::uint8_t* data, int length, int& transferred,
                     unsigned timeoutMs) override;
    void Close() override {}

    // Fault injection: the next bulk IN returns one byte fewer than asked.
    void AnswerNextReadShort() { shortRead = true; }
    // The device vanishes: every later transfer fails.
    void Unplug() { unplugged = true; }

    int AltSetting() const { return altSetting; }
    std::vector<std::uint8_t> ClearedHalts() const;

private:
    std::shared_ptr<SimLine> line;
    std::atomic<bool> shortRead{false};
    std::atomic<bool> unplugged{false};
    std::atomic<int> altSetting{0};
    mutable std::mutex lock;
    std::vector<std::uint8_t> clearedHalts;
};

} // namespace sim
