#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

// Where the simulated board puts its answers. The serial side turns an acknowledgement into '*';
// the USB side drops it, since the USB analyzer sends none.
class ReplySink {
public:
    virtual ~ReplySink() = default;
    virtual void Acknowledge(std::uint8_t byte) = 0;
    virtual void Data(const std::uint8_t* data, std::size_t count) = 0;
};

} // namespace sim
