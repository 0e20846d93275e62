/*
 * Maps USB calls onto the line shared with the simulated board: interface 0 is the only one
 * accepted, OUT transfers become host writes and IN transfers host reads. Once unplugged,
 * claiming, settings, halt clearing and transfers all return kErrorNoDevice.
 */
#include "sim/SimUsbDevice.h"

#include "sim/SimLine.h"

namespace sim {

SimUsbDevice::SimUsbDevice(std::shared_ptr<SimLine> line) : line(std::move(line)) {}

int SimUsbDevice::ClaimInterface(int interfaceNumber) {
    return unplugged ? kErrorNoDevice : interfaceNumber == 0 ? 0 : kErrorIo;
}

int SimUsbDevice::SetAltSetting(int interfaceNumber, int setting) {
    if (unplugged || interfaceNumber != 0)
        return unplugged ? kErrorNoDevice : kErrorIo;
    altSetting = setting;
    return 0;
}

int SimUsbDevice::ClearHalt(std::uint8_t endpoint) {
    if (unplugged)
        return kErrorNoDevice;
    std::lock_guard guard(lock);
    clearedHalts.push_back(endpoint);
    return 0;
}

std::vector<std::uint8_t> SimUsbDevice::ClearedHalts() const {
    std::lock_guard guard(lock);
    return clearedHalts;
}

int SimUsbDevice::BulkTransfer(std::uint8_t endpoint, std::uint8_t* data, int length, int& transferred,
                               unsigned timeoutMs) {
    transferred = 0;
    if (unplugged)
        return kErrorNoDevice;
    if (endpoint == analyzer::kUsbOutEndpoint) {
        line->HostWrite(data, static_cast<std::size_t>(length), 0);
        transferred = length;
        return 0;
    }
    if (endpoint != analyzer::kUsbInEndpoint)
        return kErrorIo;
    int n = line->HostRead(data, static_cast<std::size_t>(length), static_cast<std::size_t>(length),
                           static_cast<int>(timeoutMs));
    if (n < 0)
        return kErrorNoDevice;
    transferred = n;
    // The exchange clears the flag, so one request affects one read, even a read that got nothing.
    // With 64 bytes asked and received, transferred becomes 63 while the result stays 0, because n
    // itself is not changed.
    if (shortRead.exchange(false) && transferred > 0)
        --transferred;
    return n < length ? kErrorTimeout : 0;
}

} // namespace sim
