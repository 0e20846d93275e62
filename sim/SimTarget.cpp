#include "sim/SimTarget.h"

#include "sim/SimBoard.h"
#include "sim/SimWindowDevice.h"

namespace sim {

namespace {

SimWindowDevice::Setup Closed() {
    SimWindowDevice::Setup setup;
    setup.enabled = false;
    return setup;
}

} // namespace

SimTarget::SimTarget(SimBoard& board)
    : board(board),
      window(board.Bus().AddDevice(std::make_unique<SimWindowDevice>(Closed(), board.TargetMemory()))) {}

std::vector<SimRegion> SimTarget::Regions() const {
    return {{kSetup, 12}};
}

void SimTarget::AfterWrite(std::uint32_t address, std::uint32_t count) {
    if (!SimRegion{kSetup, 12}.Overlaps(address, count))
        return;
    const ParamMemory& memory = board.Memory();
    SimWindowDevice::Setup setup;
    for (int i = 0; i < 8; ++i)
        setup.base |= static_cast<std::uint64_t>(memory.At(kSetup + static_cast<std::uint32_t>(i)))
                      << (8 * i);
    const std::uint8_t length = memory.At(kSetup + 8);
    setup.size = length == 0 || length > 24 ? 0 : std::uint64_t{1} << (length - 1);
    const std::uint8_t space = memory.At(kSetup + 9) & 3;
    setup.space = board.BusSetting().caps.IsVmeFamily() ? SimSpace::Memory
                  : space == 1                          ? SimSpace::Io
                  : space == 2                          ? SimSpace::Config
                                                        : SimSpace::Memory;
    const std::uint8_t control = memory.At(kSetup + 10);
    const int response = control >> 2 & 3;
    const std::size_t phase = std::size_t{1} << (control & 3);
    // A retrying target answers every cycle with a retry once before its data; a disconnecting one lets
    // go after one data phase of its width.
    setup.retries = response == 1 ? 1 : 0;
    setup.disconnectAfter = response == 2 ? phase : 0;
    setup.enabled = (memory.At(kSetup + 11) & 0x80) != 0;
    window.Configure(setup);
}

bool SimTarget::Enabled() {
    auto guard = board.Lock();
    return window.Current().enabled;
}

std::uint64_t SimTarget::Base() {
    auto guard = board.Lock();
    return window.Current().base;
}

std::uint64_t SimTarget::Size() {
    auto guard = board.Lock();
    return window.Current().size;
}

} // namespace sim
