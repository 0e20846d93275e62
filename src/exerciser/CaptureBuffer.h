#pragma once

#include <cstdint>
#include <vector>

namespace exerciser {

// The read data of one read run, kept for the data view: 200000 bytes at most. A transfer that does not
// fit whole is dropped, and the run goes on.
class CaptureBuffer {
public:
    static constexpr std::uint32_t kCapacity = 200000;

    // Starts a new capture (the storage is allocated once per run).
    void Start();
    // Appends the transfer's bytes when they fit; false when they were dropped.
    bool Append(const std::uint8_t* bytes, std::uint32_t count);

    const std::uint8_t* Data() const { return bytes.data(); }
    std::uint32_t Length() const { return length; }
    bool Started() const { return !bytes.empty(); }

private:
    std::vector<std::uint8_t> bytes;
    std::uint32_t length = 0;
};

} // namespace exerciser
